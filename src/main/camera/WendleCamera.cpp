#include "main/camera/WendleCamera.h"

#include "elem/kesh/math/Scalar.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "main/framework/GameController.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

/// Nearer than this to its target, a camera cannot tell which way to look.
constexpr float kMinLookDistanceSquared = 0.01f;

/// The stick's tilt on one axis as an angle, or 0 inside the dead zone.
float stickAngle(float tilt) {
    return std::abs(tilt) > WendleCamera::kStickDeadZone ? tilt * WendleCamera::kStickTurn : 0.0f;
}

}  // namespace

void WendleCamera::update(float dt) {
    vorn::g_sim->signals.suppressGUI = suppressGUI();
    if (lookAtFocus)
        updateFollowPlayer(dt);
    if (readController)
        turnWithStick(dt);
}

void WendleCamera::activate() {
    vorn::EffectCamera::activate();
    if (lookAtFocus)
        updateFollowPlayer(0.0f);
}

void WendleCamera::updateFollowPlayer(float /*dt*/) {
    const vorn::Thing* focus = getFocus();
    if (!focus)
        return;
    vorn::CameraTargetInfo info;
    focus->getCameraTargetInfo(&info);
    const kesh::Vec3f toTarget = info.point + offset - position;
    if (toTarget.lengthSquared() > kMinLookDistanceSquared)
        orientation = vorn::coords::orient(toTarget.normalized(), 0.0f);
}

void WendleCamera::turnWithStick(float dt) {
    const kesh::Vec2f stick = getGameController().cStick;
    const float pitchTarget = stickAngle(stick.y);
    const float yawStep = -stickAngle(stick.x);
    if (pitchTarget == 0.0f && yawStep == 0.0f)
        return;
    // The yaw goal runs ahead of the heading while the stick is held; the pitch goal is where the stick points.
    const float heading = kesh::wrapAngle(vorn::coords::heading(orientation) + yawStep);
    const kesh::Quat4f goal = vorn::coords::orient(heading, pitchTarget, 0.0f);
    const kesh::Vec3f forward = softMove(orientation.transformYAxis(), goal.transformYAxis(), dt, kStickTurnSpeed);
    orientation = vorn::coords::orient(forward, 0.0f);
}

kesh::Vec3f WendleCamera::softMove(const kesh::Vec3f& from, const kesh::Vec3f& to, float dt, float speed) {
    const kesh::Vec3f gap = to - from;
    const float distance = gap.length();
    const float step = std::min(distance * dt * speed, distance);
    if (!(step > 0.0f))
        return from;
    return from + gap * (step / distance);
}

}  // namespace game
