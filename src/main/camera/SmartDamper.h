// The easing that cameras and characters share. It acts once a call, however much time has passed.
#pragma once

#include "elem/kesh/math/Damper.h"
#include "elem/kesh/math/Vec.h"

namespace game {

/// Moves `value` by `rate` times its distance from `target`, never past it. A very small gap closes at once.
inline void smartDamper(float& value, float target, float rate) {
    constexpr float kSnapDistance = 0.001f;
    const float gap = std::fabs(value - target);
    if (gap < kSnapDistance)
        value = target;
    else
        kesh::integrate_damper(&value, target, rate * gap, 1);
}

inline void smartDamper(kesh::Vec3f& value, const kesh::Vec3f& target, float rate) {
    for (int axis = 0; axis < 3; ++axis)
        smartDamper(value[axis], target[axis], rate);
}

}  // namespace game
