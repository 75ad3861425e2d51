/*
 * Chooses a level of detail by the distance from the active camera to the node's pivot and shows
 * it through one output per level. `level` may lie between two whole levels during a fade, and
 * then both neighbours are partly visible. Each update measures the distance, finds the target
 * level and moves `level` towards it.
 */
#include "elem/vorn/nodes/LODNode.h"

#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Sim.h"

#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

const BuiltInNodeType<LODNode> s_type("lod");

kesh::DebugOption s_crossfade("lod/Crossfade transitions", 1, 0, 2);

// One level thus takes 1.5 seconds to fade.
constexpr float kLevelsPerSecond = 0.6666667f;
/// A distance that changes by more than this in one update is a camera cut, and nothing fades across a cut.
constexpr float kCutDistance = 5;

}  // namespace

bool LODNode::init(const NodeParams* params) {
    if (!TransformNode::init(params))
        return false;
    for (int i = 0; i < kLevelCount; ++i)
        setOutputAttr(Output + i, 0);
    showLevel(kFarthestLevel);
    return true;
}

void LODNode::updateNode(unsigned mask) {
    // The camera can move without any change to the node's inputs, so the node asks for another
    // update before any of the returns below.
    keepUpdating();
    TransformNode::updateNode(mask);
    if (mask & kMoved)
        centre = getWorldTransform().transformPoint(getRecord<plim::LODNodeData>().rotatePivot);

    const Camera* camera = activeCamera();
    if (!camera)
        return;
    const float distance = kesh::distance(camera->getEyePos(), centre);
    setOutputAttr(CameraDistance, distance);
    const bool cut = std::fabs(distance - lastDistance) > kCutDistance;
    lastDistance = distance;

    const float target = levelAt(distance);
    if (target == level)
        return;
    // Without crossfade a step is a whole level, which is enough to reach any target that gets
    // past the next test.
    const float step = s_crossfade ? g_secondsPerUpdateTick * kLevelsPerSecond : 1;
    // Only neighbouring levels fade into each other: from 2 to 3 goes in steps, while from 1.5 to
    // 3 jumps.
    const bool atOnce = cut || level < target - 1 || level > target + 1;
    showLevel(atOnce ? target : std::clamp(target, level - step, level + step));
}

float LODNode::levelAt(float distance) const {
    const auto& limits = getRecord<plim::LODNodeData>().switchDistances;
    // A limit of 0 means no limit. With limits 10, 20 and 0, a distance of 15 gives level 1 and 50
    // gives level 2; beyond all limits the result is their number.
    const auto reached =
        std::ranges::find_if(limits, [distance](float limit) { return distance <= limit || limit == 0; });
    return static_cast<float>(reached - std::begin(limits));
}

void LODNode::showLevel(float newLevel) {
    const auto outputOf = [](float wholeLevel) { return Output + static_cast<int>(wholeLevel); };
    // Only the two neighbours of the old level can be showing, so clearing them is enough.
    for (const float neighbour : {std::floor(level), std::ceil(level)})
        setOutputAttr(outputOf(neighbour), 0);
    level = newLevel;
    // Level 1.25 gives 0.75 to output 1 and 0.25 to output 2. At a whole level both neighbours are
    // the same, and it gets 1.
    for (const float neighbour : {std::floor(level), std::ceil(level)})
        setOutputAttr(outputOf(neighbour), kesh::saturate(1 - std::fabs(level - neighbour)));
}

}  // namespace vorn
