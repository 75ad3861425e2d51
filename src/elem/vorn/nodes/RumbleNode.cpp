/*
 * Passes the attributes to the rumble handle on every update, whatever the mask says.
 * `RumbleScale` multiplies both motors and both shake directions, but not the distances.
 */
#include "elem/vorn/nodes/RumbleNode.h"

#include "elem/vorn/graph/NodeRegistry.h"

namespace vorn {
namespace {

const BuiltInNodeType<RumbleNode> s_type("rumble");

}  // namespace

void RumbleNode::updateNode(unsigned) {
    const float scale = attr(RumbleScale);
    rumble.setControllerRumble(attr(BigRumble) * scale, attr(LittleRumble) * scale);
    rumble.setCameraShake(attr(ShakeVertical) * scale, attr(ShakeHorizontal) * scale);
    if (isOn(DistanceAttenuation))
        rumble.setDistanceAttenuation(getWorldPosition(), attr(InnerDistance), attr(OuterDistance));
    else
        rumble.clearDistanceAttenuation();
}

}  // namespace vorn
