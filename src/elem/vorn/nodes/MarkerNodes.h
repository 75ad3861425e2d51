// Locators that make their place known.
#pragma once

#include "elem/kesh/util/Circular.h"
#include "elem/kesh/util/FString.h"
#include "elem/vorn/graph/LocatorNode.h"

namespace vorn {

/// Offers its world position to other nodes.
class WorldLocatorNode : public LocatorNode {
public:
    enum Attr { WorldPosX = LocatorNode::AttrCount, WorldPosY, WorldPosZ, AttrCount };

    void updateNode(unsigned mask) override;
};

/// A point for characters to walk to. It is on the world's puppet list while `walkThisWay` is on.
class PuppetMasterNode : public LocatorNode, public kesh::Circular {
public:
    enum Attr { WalkThisWay = LocatorNode::AttrCount, AttrCount };

    void updateNode(unsigned mask) override;

    /// In world space, as of the node's last update.
    const kesh::Vec3f& getTarget() const { return target; }

private:
    kesh::Vec3f target;
};

/// A named save point. The game sets `active` and `restored` when it starts a level there.
class GameSaveControlNode : public LocatorNode {
public:
    enum Attr { DoSave = LocatorNode::AttrCount, Active, Restored, ClearRestored, AttrCount };

    bool init(const NodeParams* params) override;
    GameSaveControlNode* isGameSaveControlNode() override { return this; }

    /// At most 80 characters.
    const char* getSavePointName() const { return savePointName; }

private:
    kesh::FString<81> savePointName;
};

}  // namespace vorn
