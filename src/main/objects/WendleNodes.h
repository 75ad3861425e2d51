// The game's versions of the simple node types, which read the designers' "vesk" and "wendle" attributes, and the
// registration of all the game's node types.
#pragma once

#include "elem/vorn/nodes/EffectNode.h"
#include "elem/vorn/nodes/LevelSwitchNode.h"
#include "elem/vorn/nodes/LightNode.h"
#include "elem/vorn/nodes/ParticleNodes.h"
#include "elem/vorn/nodes/SharedValueNodes.h"
#include "elem/vorn/nodes/TimedNodes.h"
#include "elem/vorn/nodes/TransformNode.h"

namespace game {

/// Replaces the engine's factories of the node types that the game has versions of. Call it after the engine has
/// registered its own and before the first level graph is made.
void initWendleNodes();

/// A transform that keeps where it was put across saves, so that a pushed object stays where the player left it.
class WendleTransformNode : public vorn::TransformNode {
public:
    /// Moves the node; it recomputes its transform in the next pass.
    void setTranslate(const kesh::Vec3f& translate);

    void save(kesh::BitPacker& packer) override;
    bool restore(kesh::BitUnpacker& unpacker) override;
};

/// With "veskPSystemFixedExtents" on, the system is culled by a half-unit cube about the node, not by its particles.
class WendlePSystemNode : public vorn::PSystemNode {
public:
    bool init(const vorn::NodeParams* params) override;
    void updateNode(unsigned mask) override;

private:
    bool fixedExtents = false;
};

/// Tells the active level of the switch in the pass in which it is triggered.
class WendleLevelSwitchNode : public vorn::LevelSwitchNode {
public:
    void updateNode(unsigned mask) override;
};

/// With "veskLatchUpdateForOneTick" on, the output carries a new input for one pass and then returns to what it was;
/// the shared value keeps the input.
class WendleLatchNode : public vorn::LatchNode {
public:
    bool init(const vorn::NodeParams* params) override;
    void updateNode(unsigned mask) override;
    void sharedValueChanged() override { vorn::LatchNode::sharedValueChanged(); }

private:
    void passForOneTick();

    int updateForOneTickAttr = kNoAttr;
    float lastInput = 0.0f;
    float savedOutput = 0.0f;
    bool restorePending = false;
    bool forceUpdate = false;
};

/// A timer that finishes its cycle and rests at its stop time while the player is farther than its cut-off distance
/// from ("veskTimerX", "veskTimerY", "veskTimerZ").
class WendleTimerNode : public vorn::TimerNode {
public:
    static constexpr float kDefaultCutoffDistSq = 1000000.0f;

    bool init(const vorn::NodeParams* params) override;
    void updateNode(unsigned mask) override;
    bool isIdle() const { return idle; }

private:
    bool atEndOfCycle() const;

    kesh::Vec3f position;
    float cutoffDistSq = kDefaultCutoffDistSq;
    int cutoffAttr = kNoAttr;
    int xAttr = kNoAttr;
    int yAttr = kNoAttr;
    int zAttr = kNoAttr;
    bool idle = false;
};

/// A light whose cone comes from "wendleSpotLightConeAngle" and "wendleSpotLightPenumbraAngle" (radians).
class WendleSpotLightNode : public vorn::LightNode {
public:
    static constexpr float kDefaultPenumbraAngle = 0.08727f;

    bool init(const vorn::NodeParams* params) override;
    void updateNode(unsigned mask) override;

private:
    int coneAttr = kNoAttr;
    int penumbraAttr = kNoAttr;
};

/// An effect node that loads its effect only while the active camera is nearer than "wendleEffectLODDistance".
class WendleLODEffectNode : public vorn::EffectNode {
public:
    static constexpr float kDefaultLodDistSq = 1000000.0f;

    bool init(const vorn::NodeParams* params) override;
    void updateNode(unsigned mask) override;

private:
    kesh::Vec3f worldPosition;
    float lodDistSq = kDefaultLodDistSq;
    int lodAttr = kNoAttr;
};

}  // namespace game
