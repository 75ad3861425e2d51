/*
 * Places cameras in the world, converts points to and from their space, and enters them in the
 * simulation's camera stack while they are active. EffectCamera takes its position from move, and
 * its orientation either from there or, when it looks at the focus, from update.
 */
#include "elem/vorn/world/Camera.h"

#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"

namespace vorn {
namespace {

/// Nearer than this to its focus, a camera cannot tell which way to look.
constexpr float kMinLookDistanceSquared = 0.01f;

kesh::Vec3f targetPointOf(const Thing& thing) {
    CameraTargetInfo info;
    thing.getCameraTargetInfo(&info);
    return info.point;
}

}  // namespace

Camera::Camera() {
    setFeatures(feature::kCamera);
}

Camera::~Camera() {
    Camera::deactivate();
}

kesh::Vec3f Camera::worldToLocal(const kesh::Vec3f& point) const {
    // The conjugate undoes the rotation only for a unit quaternion. The steps run in the reverse
    // order of localToWorld.
    return getOrient().conjugate().transform(point - getPos());
}

kesh::Vec3f Camera::localToWorld(const kesh::Vec3f& point) const {
    return getOrient().transform(point) + getPos();
}

void Camera::getListenerPosition(kesh::Vec3f* pos, kesh::Quat4f* orient) const {
    // With a focus, sound is heard from the focus's target point but still turned the way the
    // camera faces.
    const Thing* focus = getFocus();
    *orient = getOrient();
    *pos = focus ? targetPointOf(*focus) : getEyePos();
}

void Camera::activate() {
    g_sim->cameraStack->activateCamera(this);
    active = true;
}

void Camera::deactivate() {
    if (!active)
        return;
    g_sim->cameraStack->deactivateCamera(this);
    active = false;
}

void Camera::setActive(bool on) {
    if (on)
        activate();
    else
        deactivate();
}

void Camera::warp(const kesh::Vec3f& pos, const kesh::Quat4f& orient, Cell* newCell) {
    warpCellPosition(pos, newCell);
    position = pos;
    orientation = orient;
    // Comes last because the bounds are built around the cell position.
    updateBounds();
}

void Camera::updateBounds() {
    setBooBounds(kesh::BoundingBox::around(getCellPosition(), NEAR_PLANE_RADIUS));
}

Thing* EffectCamera::getFocus() const {
    return lookAtFocus ? g_sim->playerFocus : nullptr;
}

void EffectCamera::update(float /*dt*/) {
    // Set before the early return, so it takes effect without a focus too.
    g_sim->signals.suppressGUI = suppressInterface;
    if (!lookAtFocus || !g_sim->playerFocus)
        return;
    const kesh::Vec3f toFocus = targetPointOf(*g_sim->playerFocus) - getCellPosition();
    // The limit is squared, so the distance is 0.1; closer than that the last orientation stays.
    if (toFocus.lengthSquared() > kMinLookDistanceSquared)
        orientation = coords::orient(toFocus, 0.0f);
}

void EffectCamera::move(const kesh::Vec3f& pos, const kesh::Quat4f& orient) {
    if (warpMoves)
        warpCellPosition(pos, getCell());
    else
        moveCellPosition(pos);
    position = pos;
    // When looking at the focus, the given orientation is ignored and update works it out.
    if (!lookAtFocus)
        orientation = orient;
    updateBounds();
}

void EffectCamera::changeRendererCell(plim::CellID id) {
    setThingCell(g_sim->getCell(id));
}

}  // namespace vorn
