/*
 * Owns an effect camera and passes the node's attributes and place on to it. `init` makes and
 * places the camera, and updates then drive it, which relies on `init` having succeeded.
 */
#include "elem/vorn/nodes/CameraNode.h"

#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/world/Sim.h"

namespace vorn {
namespace {

/// Minus 90 degrees about X, which takes +Y to -Z.
constexpr kesh::Quat4f kForwardToDown{-0.70710677f, 0, 0, 0.70710677f};

const BuiltInNodeType<CameraNode> s_type("camera");

}  // namespace

bool CameraNode::init(const NodeParams* params) {
    if (!DagNode::init(params))
        return false;
    camera = kesh::makeAllocated<EffectCamera>(*params->allocator, getGraph()->isEffectGraph() != nullptr);
    if (!camera)
        return false;
    camera->warp(getWorldPosition(), getCameraOrientation(), g_sim->getCell(getCells().first()));
    return true;
}

void CameraNode::updateNode(unsigned mask) {
    driveCamera(*camera, mask);
}

void CameraNode::driveCamera(EffectCamera& target, unsigned mask) {
    target.suppressInterface = isOn(FreezePlayer);
    target.lookAtFocus = isOn(FollowPlayer);
    // The attribute is in radians and the camera takes degrees.
    target.setFOV(kesh::radToDeg(attr(Fov)));
    if (mask & attrBit(Enable))
        target.setActive(isOn(Enable));
    // Unlike the settings above, the place is passed on only when it has changed.
    if (mask & kMoved)
        target.move(getWorldPosition(), getCameraOrientation());
}

void CameraNode::setDynamicCells(const plim::CellSet& cells) {
    // The cells can be set while there is no camera yet.
    if (camera)
        camera->changeRendererCell(cells.first());
}

kesh::Quat4f CameraNode::getCameraOrientation() const {
    // The right factor acts first: the camera's +Y becomes the node's -Z and its +Z the node's +Y,
    // and then the node's own rotation applies.
    return getWorldOrientation() * kForwardToDown;
}

}  // namespace vorn
