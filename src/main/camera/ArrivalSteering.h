// Steering that brings a moving value to rest on a target: full speed far off, slowing inside a distance.
#pragma once

#include "elem/kesh/math/Vec.h"

#include <algorithm>

namespace game {

/// The acceleration, at most `maxAccel`, that turns `velocity` into the arrival velocity within `time`. The arrival
/// velocity points at the target at `maxSpeed`, scaled down in proportion inside `slowDist`.
inline kesh::Vec3f arrivalAccel(const kesh::Vec3f& target, const kesh::Vec3f& position, const kesh::Vec3f& velocity,
                                float slowDist, float maxSpeed, float maxAccel, float time) {
    const kesh::Vec3f gap = target - position;
    const float distance = gap.length();
    const float speed = std::min(maxSpeed * distance / slowDist, maxSpeed);
    const kesh::Vec3f desired = speed > 0.0f ? gap * (speed / distance) : kesh::Vec3f::zero;
    const kesh::Vec3f accel = (desired - velocity) / time;
    const float length = accel.length();
    return length > maxAccel ? accel * (maxAccel / length) : accel;
}

/// The same along one axis.
inline float arrivalAccel(float target, float position, float velocity, float slowDist, float maxSpeed,
                          float maxAccel, float time) {
    const float desired = std::clamp(maxSpeed * (target - position) / slowDist, -maxSpeed, maxSpeed);
    return std::clamp((desired - velocity) / time, -maxAccel, maxAccel);
}

}  // namespace game
