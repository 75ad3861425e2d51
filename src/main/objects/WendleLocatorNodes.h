// Locators that the followers of the party heed: places to avoid, to look at and to take refuge in.
#pragma once

#include "elem/kesh/util/Circular.h"
#include "elem/vorn/graph/LocatorNode.h"

namespace game {

/// A marker with a radius and a switch, both from custom attributes. Until the first pass in which those change it
/// is off, with radius 0.
class WendleLocatorNode : public vorn::LocatorNode, public kesh::Circular {
public:
    bool init(const vorn::NodeParams* params) override;
    void updateNode(unsigned mask) override;

    float getDistance() const { return distance; }
    bool isEnabled() const { return enabled; }

protected:
    WendleLocatorNode(const char* distanceName, const char* enabledName)
        : distanceName(distanceName), enabledName(enabledName) {}

private:
    const char* distanceName;
    const char* enabledName;
    float distance = 0.0f;
    bool enabled = false;
    int distanceAttr = kNoAttr;
    int enabledAttr = kNoAttr;
};

/// A place where a follower should not stand.
class WendleAIAvoidNode : public WendleLocatorNode {
public:
    WendleAIAvoidNode() : WendleLocatorNode("wendleAIAvoidDistance", "wendleAIAvoidEnabled") { s_list.pushBack(*this); }

    /// Every avoid node of every graph, in the order made.
    static inline kesh::CircularList<WendleAIAvoidNode> s_list;
};

/// Something that followers nearby turn to look at.
class WendleAILookAtMeNode : public WendleLocatorNode {
public:
    WendleAILookAtMeNode() : WendleLocatorNode("wendleAILookAtMeDistance", "wendleAILookAtMeEnabled") {
        s_list.pushBack(*this);
    }

    static inline kesh::CircularList<WendleAILookAtMeNode> s_list;
};

/// A place where followers are safe.
class WendleAISafeSpotNode : public WendleLocatorNode {
public:
    WendleAISafeSpotNode() : WendleLocatorNode("wendleAISafeSpotDistance", "wendleAISafeSpotEnabled") {
        s_list.pushBack(*this);
    }

    static inline kesh::CircularList<WendleAISafeSpotNode> s_list;
};

}  // namespace game
