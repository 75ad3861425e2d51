// Rotation quaternions, their interpolations and their 32-bit packed form.
#pragma once

#include "elem/kesh/math/Mat4f.h"

#include <cstdint>

namespace kesh {

/// A unit quaternion is a rotation; q and -q are the same one. In `a * b` the right operand acts first, the
/// opposite of matrices. A new quaternion is the identity.
struct Quat4f {
    float x = 0, y = 0, z = 0, w = 1;

    static const Quat4f identity;

    constexpr Quat4f() = default;
    constexpr Quat4f(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    constexpr Quat4f(const Vec3f& xyz, float w) : x(xyz.x), y(xyz.y), z(xyz.z), w(w) {}
    constexpr explicit Quat4f(const Vec4f& v) : x(v.x), y(v.y), z(v.z), w(v.w) {}

    static Quat4f fromAxisAngle(const Vec3f& unitAxis, float angle) {
        return {unitAxis * std::sin(angle / 2), std::cos(angle / 2)};
    }
    /// The rotation in the 3x3 part, which must not be scaled.
    static Quat4f fromMatrix(const Mat4f& matrix);
    /// The same for a uniformly scaled matrix.
    static Quat4f fromMatrixUScale(const Mat4f& matrix);
    void setFromMatrix(const Mat4f& matrix) { *this = fromMatrix(matrix); }
    void setFromMatrixUScale(const Mat4f& matrix) { *this = fromMatrixUScale(matrix); }

    constexpr Vec3f xyz() const { return {x, y, z}; }
    constexpr Vec4f xyzw() const { return {x, y, z, w}; }
    constexpr float lengthSquared() const { return dot(xyzw(), xyzw()); }
    /// A zero quaternion stays zero.
    [[nodiscard]] Quat4f normalized() const {
        return lengthSquared() == 0 ? *this : Quat4f(xyzw() / std::sqrt(lengthSquared()));
    }
    void normalize() { *this = normalized(); }
    /// The opposite rotation, for a unit quaternion.
    [[nodiscard]] constexpr Quat4f conjugate() const { return {-xyz(), w}; }
    [[nodiscard]] constexpr Quat4f inverse() const { return Quat4f(conjugate().xyzw() / lengthSquared()); }

    /// Where the rotation takes each axis: a thing's right, forward and up.
    constexpr Vec3f transformXAxis() const {
        return {1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)};
    }
    constexpr Vec3f transformYAxis() const {
        return {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)};
    }
    constexpr Vec3f transformZAxis() const {
        return {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)};
    }
    constexpr Vec3f transformAxis(int axis) const {
        return axis == 0 ? transformXAxis() : (axis == 1 ? transformYAxis() : transformZAxis());
    }
    constexpr Vec3f transform(const Vec3f& v) const {
        return transformXAxis() * v.x + transformYAxis() * v.y + transformZAxis() * v.z;
    }

    /// Writes the 3x3 part only.
    constexpr void toMatrix3(Mat4f* matrix) const {
        matrix->setRow(0, transformXAxis());
        matrix->setRow(1, transformYAxis());
        matrix->setRow(2, transformZAxis());
    }
    constexpr Mat4f toMatrix4(const Vec3f& translation = {}) const {
        return Mat4f::fromAxes(transformXAxis(), transformYAxis(), transformZAxis(), translation);
    }

    /// The rotation about the same axis by `t` times the angle, taken the short way round.
    [[nodiscard]] Quat4f powf(float t) const;
    /// Limits the angle of the rotation.
    void setMaxRotation(float maxAngle);

    constexpr bool operator==(const Quat4f&) const = default;
    constexpr Quat4f operator-() const { return {-x, -y, -z, -w}; }
    constexpr Quat4f operator*(const Quat4f& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    constexpr Quat4f& operator*=(const Quat4f& b) { return *this = *this * b; }
};

inline constexpr Quat4f Quat4f::identity{};

constexpr float dot(const Quat4f& a, const Quat4f& b) {
    return dot(a.xyzw(), b.xyzw());
}

/// The smallest rotation that turns one unit vector onto another: a half turn for opposite vectors, and the identity
/// when `to` is zero.
Quat4f shortestArc(const Vec3f& from, const Vec3f& to);

/// Normalised linear interpolation, the short way round. The result has w >= 0.
Quat4f lerp(float t, const Quat4f& a, const Quat4f& b);
/// Interpolation at constant angular speed, the short way round. Gives `b` when the two are nearly the same rotation.
Quat4f slerp(float t, const Quat4f& a, const Quat4f& b);
/// Interpolates the swing of a local axis (0 to 2, or any vector) and the twist about it apart.
Quat4f xlerp(float t, const Quat4f& a, const Quat4f& b, int axis);
Quat4f xlerp(float t, const Quat4f& a, const Quat4f& b, const Vec3f& axis);

/// The angle from one orientation to the other, in [0, 2 pi]: not folded to the short way.
float angleDistance(const Quat4f& a, const Quat4f& b);

/// Two bits name the largest component; the other three follow as 10-bit fractions of it.
std::uint32_t packQuaternion(const Quat4f& q);
/// The result has w >= 0.
Quat4f unpackQuaternion(std::uint32_t packed);

}  // namespace kesh
