// Euler angles, the form in which authored rotations arrive and debug tools show them.
#pragma once

#include "elem/kesh/math/Quat4f.h"

#include <cstdint>

namespace kesh {

/// Radians about X, Y and Z. The order in which they apply is not stored: every conversion is told it.
struct Euler {
    /// The axes, first applied first. With any other value every conversion gives no rotation at all.
    enum class RotateOrder : std::uint8_t { XYZ, YZX, ZXY, ZYX, YXZ, XZY };

    float x = 0, y = 0, z = 0;

    constexpr Euler() = default;
    constexpr Euler(float x, float y, float z) : x(x), y(y), z(z) {}
    constexpr explicit Euler(const Vec3f& angles) : x(angles.x), y(angles.y), z(angles.z) {}
    /// The middle angle comes out in [-pi/2, pi/2]; at either end the first angle is 0.
    Euler(const Mat4f& rotation, RotateOrder order);
    Euler(const Quat4f& rotation, RotateOrder order);

    constexpr Vec3f angles() const { return {x, y, z}; }
    constexpr bool operator==(const Euler&) const = default;
};

/// Writes the 3x3 part only, of both matrices of a pair.
void eulerToMatrix3(const Euler& euler, Euler::RotateOrder order, Mat4f* out);
void eulerToMatrix3(const Euler& euler, Euler::RotateOrder order, DualMat4f* out);
Mat4f eulerToMatrix4(const Euler& euler, Euler::RotateOrder order);
void eulerToMatrix4(const Euler& euler, Euler::RotateOrder order, DualMat4f* out);
Quat4f eulerToQuat(const Euler& euler, Euler::RotateOrder order);

/// The second triple that gives the same rotation.
Euler eulerOther(const Euler& euler, Euler::RotateOrder order);
/// The rotation `euler`, written with the angles that lie nearest to `reference`.
Euler eulerClosest(const Euler& reference, const Euler& euler, Euler::RotateOrder order);
/// The largest difference of one angle, taken the short way round.
float eulerDistance(const Euler& a, const Euler& b);
/// Whether two triples are the same rotation, to within `tolerance` radians.
bool equale(const Euler& a, const Euler& b, Euler::RotateOrder order, float tolerance);

}  // namespace kesh
