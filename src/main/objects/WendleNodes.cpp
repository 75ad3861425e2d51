/*
 * Registers the game's node factories and implements the node types that add designer attributes
 * to the engine's. Some factories always make the game's class; those for timers, lights, effects
 * and locators first look in the node's record and fall back to the engine's class when the
 * telling attribute is absent. The nodes share one pattern: `init` stores attribute indices, and
 * `updateNode` takes a mask of changed attributes, refreshes cached values from it and runs the
 * engine's update before, after or instead of its own work. Nodes that must act again without an
 * attribute change ask for another pass with `keepUpdating`.
 */
#include "main/objects/WendleNodes.h"

#include "elem/gorel/Light.h"
#include "elem/kesh/memory/VAllocator.h"
#include "elem/kesh/util/BitPacker.h"
#include "elem/records/NodeData.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/particles/PSystem.h"
#include "elem/vorn/particles/ParticleThing.h"
#include "elem/vorn/script/SharedValue.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Sim.h"
#include "main/levels/BaseLevel.h"
#include "main/objects/CustomAttr.h"
#include "main/objects/WendleCameraNode.h"
#include "main/objects/WendleLocatorNodes.h"
#include "main/objects/WendlePlatformNode.h"
#include "main/objects/WendleTeleportNode.h"

#include <cmath>

namespace game {
namespace {

// Ignores the record; the parameter is there so that the function fits the factory signature.
template <class T>
vorn::Node* make(const plim::NodeData*, kesh::VAllocator& allocator) {
    return kesh::newObj<T>(allocator);
}

/// Whether the node's record lists a custom numeric attribute of that name.
bool hasCustom(const plim::NodeData* data, const char* name) {
    return data && data->findCustomNumericAttr(name) >= 0;
}

// The class has to be picked from the record, because the node that would answer attribute lookups
// does not exist yet. Without a record the engine's timer is made.
vorn::Node* makeTimerNode(const plim::NodeData* data, kesh::VAllocator& allocator) {
    if (hasCustom(data, "veskTimerX"))
        return make<WendleTimerNode>(data, allocator);
    return make<vorn::TimerNode>(data, allocator);
}

vorn::Node* makeLightNode(const plim::NodeData* data, kesh::VAllocator& allocator) {
    if (hasCustom(data, "wendleSpotLightConeAngle"))
        return make<WendleSpotLightNode>(data, allocator);
    return make<vorn::LightNode>(data, allocator);
}

vorn::Node* makeEffectNode(const plim::NodeData* data, kesh::VAllocator& allocator) {
    if (hasCustom(data, "wendleEffectLODDistance"))
        return make<WendleLODEffectNode>(data, allocator);
    return make<vorn::EffectNode>(data, allocator);
}

// The first match wins, so a record that lists both the avoid and the look-at distance makes an
// avoid node, which joins that list alone.
vorn::Node* makeLocatorNode(const plim::NodeData* data, kesh::VAllocator& allocator) {
    if (hasCustom(data, "wendleAIAvoidDistance"))
        return make<WendleAIAvoidNode>(data, allocator);
    if (hasCustom(data, "wendleAILookAtMeDistance"))
        return make<WendleAILookAtMeNode>(data, allocator);
    if (hasCustom(data, "wendleAISafeSpotDistance"))
        return make<WendleAISafeSpotNode>(data, allocator);
    return make<vorn::LocatorNode>(data, allocator);
}

}  // namespace

void initWendleNodes() {
    using vorn::Node;
    Node::registerNodeFactory("playerLocation", make<WendleTeleportNode>);
    Node::registerNodeFactory("platform", make<WendlePlatformNode>);
    Node::registerNodeFactory("transform", make<WendleTransformNode>);
    Node::registerNodeFactory("pSystem", make<WendlePSystemNode>);
    Node::registerNodeFactory("levelSwitch", make<WendleLevelSwitchNode>);
    Node::registerNodeFactory("camera", make<WendleCameraNode>);
    Node::registerNodeFactory("latch", make<WendleLatchNode>);
    Node::registerNodeFactory("timer", makeTimerNode);
    Node::registerNodeFactory("light", makeLightNode);
    Node::registerNodeFactory("effect", makeEffectNode);
    Node::registerNodeFactory("locator", makeLocatorNode);
}

void WendleTransformNode::setTranslate(const kesh::Vec3f& translate) {
    setOutputVec3(TranslateX, translate);
    markChanged(attrBit(TranslateX));
}

// Writes the attributes from `TranslateX` to `ScaleZ` as floats behind the engine's own data.
// `restore` has to read the same range in the same order, or everything after it in the stream
// shifts.
void WendleTransformNode::save(kesh::BitPacker& packer) {
    vorn::TransformNode::save(packer);
    for (int index = TranslateX; index <= ScaleZ; ++index)
        packer.write(attr(index));
}

bool WendleTransformNode::restore(kesh::BitUnpacker& unpacker) {
    if (!vorn::TransformNode::restore(unpacker))
        return false;
    for (int index = TranslateX; index <= ScaleZ; ++index)
        setOutputAttr(index, unpacker.read<float>());
    return true;
}

bool WendlePSystemNode::init(const vorn::NodeParams* params) {
    fixedExtents = isCustomSwitchOn(*this, "veskPSystemFixedExtents");
    return vorn::PSystemNode::init(params);
}

void WendlePSystemNode::updateNode(unsigned mask) {
    vorn::PSystemNode::updateNode(mask);
    if (!fixedExtents || !(mask & kMoved))
        return;
    // The cube follows the parent's world transform: moved to x = 10 without turning or scaling,
    // it spans 9.75 to 10.25 there.
    constexpr kesh::BoundingBox kCube{{-0.25f, -0.25f, -0.25f}, {0.25f, 0.25f, 0.25f}};
    if (vorn::PSystem* system = getSystem())
        system->setFixedBounds(kCube.calculateTransformedBox(getParentWorldTransform()));
}

void WendleLevelSwitchNode::updateNode(unsigned mask) {
    vorn::LevelSwitchNode::updateNode(mask);
    if (!wasSwitchedOn(mask, Activate))
        return;
    if (BaseLevel* level = BaseLevel::activeLevel())
        level->onLevelSwitchPending(getLevel(), getLocation());
}

bool WendleLatchNode::init(const vorn::NodeParams* params) {
    if (!vorn::LatchNode::init(params))
        return false;
    updateForOneTickAttr = lookupCustomNumericAttr("veskLatchUpdateForOneTick");
    // Takes the starting input as already seen, so that it does not count as a change in the first
    // pass.
    lastInput = attr(Input);
    return true;
}

void WendleLatchNode::updateNode(unsigned mask) {
    // Read anew in each pass, so the node can change between the two behaviours while it runs.
    const bool oneTick = updateForOneTickAttr != kNoAttr && attr(updateForOneTickAttr) > 0.0f;
    if (!oneTick) {
        vorn::LatchNode::updateNode(mask);
        return;
    }
    passForOneTick();
}

// Sends a new input out as a pulse. With Output at 0, Update on and Input going to 5, this pass
// saves 0 and puts out 5, and the next puts back 0.
void WendleLatchNode::passForOneTick() {
    // Comes first for two reasons: the pulse ends even if Update has gone off since, and if Input
    // changes again at once, the value saved below is the resting output and not the last pulse.
    if (restorePending) {
        setOutputAttr(Output, savedOutput);
        restorePending = false;
    }
    if (!isOn(Update)) {
        // Remembers that Update was off, so the first pass with it on again sends the input even
        // when that has not changed.
        forceUpdate = true;
        return;
    }
    if (attr(Input) != lastInput || forceUpdate) {
        lastInput = attr(Input);
        restorePending = true;
        savedOutput = attr(Output);
        setOutputAttr(Output, attr(Input));
        if (vorn::SharedValue* shared = getSharedValue())
            shared->set(attr(Input));
        // The pulse needs a further pass to be taken back.
        keepUpdating();
    }
    forceUpdate = false;
}

bool WendleTimerNode::init(const vorn::NodeParams* params) {
    if (!vorn::TimerNode::init(params))
        return false;
    cutoffAttr = lookupCustomNumericAttr("veskTimerCutoffDist");
    // The second name is a fallback, looked up when the first is absent; with neither, the default
    // cut-off of 1000 units (1000000 squared) stays.
    if (cutoffAttr == kNoAttr)
        cutoffAttr = lookupCustomNumericAttr("veskTimerFarDist");
    xAttr = lookupCustomNumericAttr("veskTimerX");
    yAttr = lookupCustomNumericAttr("veskTimerY");
    zAttr = lookupCustomNumericAttr("veskTimerZ");
    return true;
}

// Within the cut-off, or with no player to measure, this is the engine's timer. Beyond it the
// cycle runs on until `atEndOfCycle`, then the node goes idle and skips the engine's update. With
// a cut-off of 50, a player 60 units away gives 3600 against 2500 and is out of range; exactly 50
// is still within.
void WendleTimerNode::updateNode(unsigned mask) {
    if (mask & customAttrBit(cutoffAttr))
        cutoffDistSq = attr(cutoffAttr) * attr(cutoffAttr);
    if (mask & customAttrBit(xAttr))
        position.x = attr(xAttr);
    if (mask & customAttrBit(yAttr))
        position.y = attr(yAttr);
    if (mask & customAttrBit(zAttr))
        position.z = attr(zAttr);

    const vorn::Thing* player = vorn::g_sim ? vorn::g_sim->playerFocus : nullptr;
    if (!player) {
        vorn::TimerNode::updateNode(mask);
        return;
    }
    if (cutoffDistSq >= kesh::distanceSquared(player->getPos(), position)) {
        idle = false;
        vorn::TimerNode::updateNode(mask);
        return;
    }
    if (!idle) {
        vorn::TimerNode::updateNode(mask);
        if (atEndOfCycle()) {
            idle = true;
            setOutputAttr(CurrentTime, attr(StopTime));
        }
    }
    // The player's moves change none of this node's attributes, so an idle timer keeps asking for
    // passes to measure the distance again.
    if (idle)
        keepUpdating();
}

// True within one step of the stop time, and also in the first two ticks after the start time,
// which catches a cycle that has just wrapped. With a tick of 1/30 s, rate 1 and a cycle from 0 to
// 2, that is from about 1.967 on or up to about 0.067.
bool WendleTimerNode::atEndOfCycle() const {
    const float tick = tickSeconds();
    return attr(StopTime) <= attr(CurrentTime) + attr(Rate) * tick || attr(CurrentTime) <= attr(StartTime) + 2 * tick;
}

bool WendleSpotLightNode::init(const vorn::NodeParams* params) {
    if (!vorn::LightNode::init(params))
        return false;
    coneAttr = lookupCustomNumericAttr("wendleSpotLightConeAngle");
    penumbraAttr = lookupCustomNumericAttr("wendleSpotLightPenumbraAngle");
    return true;
}

void WendleSpotLightNode::updateNode(unsigned mask) {
    vorn::LightNode::updateNode(mask);
    // A change of either angle recomputes both cosines.
    const bool changed = mask & (customAttrBit(coneAttr) | customAttrBit(penumbraAttr));
    gorel::Light* light = getLight();
    if (!changed || !light)
        return;
    const float penumbra = penumbraAttr == kNoAttr ? kDefaultPenumbraAngle : attr(penumbraAttr);
    light->innerSpotCosine = std::cos(attr(coneAttr));
    light->outerSpotCosine = std::cos(penumbra);
}

bool WendleLODEffectNode::init(const vorn::NodeParams* params) {
    if (!vorn::EffectNode::init(params))
        return false;
    lodAttr = lookupCustomNumericAttr("wendleEffectLODDistance");
    return true;
}

void WendleLODEffectNode::updateNode(unsigned mask) {
    if (mask & customAttrBit(lodAttr))
        lodDistSq = attr(lodAttr) * attr(lodAttr);
    // Kept between passes, since the distance test below runs in each pass but the position
    // changes just when the parent moves.
    if (mask & kParentMoved)
        worldPosition = getWorldPosition();
    // The camera can come near without any attribute of this node changing, so the test must run
    // every pass.
    keepUpdating();
    const vorn::Camera* camera =
        vorn::g_sim && vorn::g_sim->cameraStack ? vorn::g_sim->cameraStack->getActiveCamera() : nullptr;
    // Without an active camera the effect counts as far and is not loaded.
    const bool near = camera && lodDistSq > kesh::distanceSquared(camera->getPos(), worldPosition);
    const float load = near ? 1.0f : 0.0f;
    if (attr(LoadEffect) != load) {
        setInputAttr(LoadEffect, load);
        // Adds the bit by hand so that the engine's update below sees the new value in this same
        // pass.
        mask |= attrBit(LoadEffect);
    }
    vorn::EffectNode::updateNode(mask);
}

}  // namespace game
