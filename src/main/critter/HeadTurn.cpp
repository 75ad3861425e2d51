#include "main/critter/HeadTurn.h"

#include "elem/kesh/math/Euler.h"
#include "elem/vorn/world/Coords.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {
namespace {

using kesh::Euler;

/// Pitch and roll in x and y, heading in z.
constexpr Euler::RotateOrder kHeadOrder = Euler::RotateOrder::YXZ;
constexpr float kPi = std::numbers::pi_v<float>;
/// How far the head may leave its animated pose, about each axis.
constexpr kesh::Vec3f kMaxTurn{kPi / 10, kPi / 10, kPi / 5};

float clampToAbsPi(float angle) {
    return std::remainder(angle, 2 * kPi);
}

/// `angle`, kept within `reach` of `reference` the short way round.
float clampToClosestExtrema(float angle, float reference, float reach) {
    const float offset = clampToAbsPi(angle - reference);
    return reference + std::clamp(offset, -reach, reach);
}

kesh::Vec3f anglesOf(const kesh::Quat4f& rotation) {
    const kesh::Vec3f angles = Euler(rotation, kHeadOrder).angles();
    return {clampToAbsPi(angles.x), clampToAbsPi(angles.y), clampToAbsPi(angles.z)};
}

}  // namespace

kesh::Quat4f HeadTurn::update(const kesh::Quat4f& animated, const std::optional<kesh::Vec3f>& direction, float step) {
    if (lookState == State::Idle) {
        lookOrient = animated;
        lookWeight = 0;
        if (!direction)
            return animated;
        lookState = State::Turning;
    }
    // Once on its way back, the head goes all the way back before it turns again.
    if (!direction)
        lookState = State::Returning;

    kesh::Quat4f start = lookOrient;
    kesh::Quat4f goal = lookOrient;
    if (lookState == State::Returning) {
        start = animated;
        step = -step;
    } else if (direction->lengthSquared() > 0) {
        goal = vorn::coords::orient(*direction, 0);
    }

    const kesh::Vec3f from = anglesOf(start);
    const kesh::Vec3f to = anglesOf(goal);
    const kesh::Vec3f pose = anglesOf(animated);
    kesh::Vec3f blended;
    for (int axis = 0; axis < 3; ++axis) {
        const float angle = from[axis] + clampToAbsPi(to[axis] - from[axis]) * lookWeight;
        blended[axis] = clampToClosestExtrema(angle, pose[axis], kMaxTurn[axis]);
    }

    lookWeight = std::clamp(lookWeight + step, 0.0f, 1.0f);
    if (lookWeight == 0)
        lookState = State::Idle;
    else if (lookWeight == 1)
        lookState = State::Holding;

    // The angles come as pitch, roll and heading.
    lookOrient = vorn::coords::orient(blended.z, blended.x, blended.y);
    return lookOrient;
}

}  // namespace game
