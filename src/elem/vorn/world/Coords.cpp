/*
 * Builds orientations from angles or directions and reads the roll back out. The forms that take
 * directions lead back to the one that takes three angles: a direction becomes heading and pitch,
 * and a wanted up axis is then met by tilting the unrolled result.
 */
#include "elem/vorn/world/Coords.h"

namespace vorn::coords {

using kesh::Quat4f;
using kesh::Vec3f;

Quat4f orient(float heading, float pitch, float roll) {
    return Quat4f::fromAxisAngle(Vec3f::unitZ, heading) * Quat4f::fromAxisAngle(Vec3f::unitX, pitch) *
           Quat4f::fromAxisAngle(Vec3f::unitY, roll);
}

Quat4f orient(const Vec3f& direction, float roll) {
    return orient(heading(direction), pitch(direction), roll);
}

Quat4f orient(const Vec3f& forward, const Vec3f& up) {
    const float lengthSquared = forward.lengthSquared();
    if (lengthSquared == 0)
        return orient(Vec3f::unitY, up);
    const Quat4f unrolled = orient(forward, 0.0f);
    // Takes out of `up` its part along `forward`; dividing by the squared length lets `forward`
    // have any length. With forward (0, 2, 0) and up (0, 1, 1) the factor is 2 / 4, which leaves
    // (0, 0, 1).
    const Vec3f across = up - forward * (dot(up, forward) / lengthSquared);
    // When the two are parallel only rounding is left of `up`, and that points anywhere.
    constexpr float kParallelSine = 1e-6f;
    // Measured against the length of `up`, so its scale does not matter. A zero `up` also passes
    // the test and gives the unrolled orientation.
    return across.lengthSquared() <= kesh::square(kParallelSine) * up.lengthSquared() ? unrolled
                                                                                      : orient(unrolled, across);
}

Quat4f orient(const Quat4f& orientation, const Vec3f& up) {
    return kesh::shortestArc(orientation.transformZAxis().normalized(), up.normalized()) * orientation;
}

float roll(const Quat4f& q) {
    const Vec3f up = q.transformZAxis();
    return std::atan2(-up.x, up.z);
}

Vec3f forwardAxis(float heading, float pitch) {
    return {-std::sin(heading) * std::cos(pitch), std::cos(heading) * std::cos(pitch), std::sin(pitch)};
}

}  // namespace vorn::coords
