/*
 * Turns one raw stick reading into what the player states use: an input past the dead zone,
 * headings in the stick's and the world's frame, a smoothed copy and a damped throttle. The
 * heading change, smoothing and throttle build on the previous call, so it expects one call per
 * tick.
 */
#include "main/player/StickInput.h"

#include "elem/kesh/math/Damper.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/vorn/world/Coords.h"

#include <algorithm>
#include <cmath>

namespace game {

void StickInput::process(const kesh::Vec2f& value, float reference, float dt) {
    magnitude = value.length();
    // Rescaled so that the input starts from 0 at the edge of the zone: with 0.15, a push of 0.575
    // gives 0.5.
    input = magnitude <= deadZone ? 0.0f : (magnitude - deadZone) / (1.0f - deadZone);
    if (releaseLatch && input != 0)
        input = 0;
    else
        releaseLatch = false;

    raw = value;
    localHeading = vorn::coords::heading(raw);
    worldHeading = kesh::wrapAngle(localHeading + reference);
    worldDirection = vorn::coords::orient(worldHeading, 0, 0).transformYAxis().xy();
    headingChange = std::fabs(kesh::wrapAngle(localHeading - previousLocalHeading));
    headingChangeWorld = kesh::wrapAngle(headingChange + reference);
    for (int axis = 0; axis < 2; ++axis) {
        float& component = smoothed[axis];
        kesh::integrate_damper(&component, raw[axis], dt, smoothing * std::fabs(raw[axis] - component));
    }
    const float c = std::cos(reference), s = std::sin(reference);
    cameraVector = {c * raw.x - s * raw.y, s * raw.x + c * raw.y};

    const float target = input >= throttleThreshold ? input : 0.0f;
    kesh::integrate_damper(&throttle, target, dt, target >= throttle ? riseRate : fallRate);
    throttle = std::clamp(throttle, 0.0f, 1.0f);
    // Stored last, since `headingChange` above needs the heading of the call before.
    previousLocalHeading = localHeading;
}

}  // namespace game
