// Float vectors of two, three and four components. The world is right-handed with +Z up.
#pragma once

#include "elem/kesh/math/Scalar.h"

namespace kesh {

// The arithmetic operators build new vectors; set and the compound assignments then store such a
// result whole.
struct Vec2f {
    float x = 0, y = 0;

    // Only declared here, because the type is still incomplete inside its own body; the definition
    // follows after the structs.
    static const Vec2f zero;

    constexpr Vec2f() = default;
    constexpr Vec2f(float x, float y) : x(x), y(y) {}

    constexpr void set(float x, float y) { *this = {x, y}; }
    // There is no range check: 0 selects x and every other index y, so a loop must stop at 1.
    constexpr float& operator[](int i) { return i == 0 ? x : y; }
    constexpr float operator[](int i) const { return i == 0 ? x : y; }

    // Exact comparison by component, without tolerance: -0 equals 0, and a vector that holds a NaN
    // differs even from itself.
    constexpr bool operator==(const Vec2f&) const = default;
    constexpr Vec2f operator-() const { return {-x, -y}; }
    constexpr Vec2f operator+(const Vec2f& v) const { return {x + v.x, y + v.y}; }
    constexpr Vec2f operator-(const Vec2f& v) const { return {x - v.x, y - v.y}; }
    constexpr Vec2f operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2f operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2f& operator+=(const Vec2f& v) { return *this = *this + v; }
    constexpr Vec2f& operator-=(const Vec2f& v) { return *this = *this - v; }
    // The factor is a copy, so scaling a vector by its own component uses the old value
    // throughout: (2, 3) scaled by its x gives (4, 6).
    constexpr Vec2f& operator*=(float s) { return *this = *this * s; }
    constexpr Vec2f& operator/=(float s) { return *this = *this / s; }

    constexpr float lengthSquared() const { return x * x + y * y; }
    float length() const { return std::sqrt(lengthSquared()); }
    /// The unit vector of the same direction; a zero vector stays zero.
    [[nodiscard]] Vec2f normalized() const { return lengthSquared() == 0 ? *this : *this / length(); }
    void normalize() { *this = normalized(); }
};

struct Vec3f {
    float x = 0, y = 0, z = 0;

    static const Vec3f zero, one, unitX, unitY, unitZ;

    constexpr Vec3f() = default;
    constexpr Vec3f(float x, float y, float z) : x(x), y(y), z(z) {}
    constexpr Vec3f(const Vec2f& xy, float z) : x(xy.x), y(xy.y), z(z) {}

    constexpr void set(float x, float y, float z) { *this = {x, y, z}; }
    // Index 0 is x, 1 is y, and any other value, even a negative one, falls through to z.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr Vec2f xy() const { return {x, y}; }
    /// The part in the ground plane.
    constexpr Vec3f horizontal() const { return {x, y, 0}; }

    constexpr bool operator==(const Vec3f&) const = default;
    constexpr Vec3f operator-() const { return {-x, -y, -z}; }
    constexpr Vec3f operator+(const Vec3f& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr Vec3f operator-(const Vec3f& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr Vec3f operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3f operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3f& operator+=(const Vec3f& v) { return *this = *this + v; }
    constexpr Vec3f& operator-=(const Vec3f& v) { return *this = *this - v; }
    constexpr Vec3f& operator*=(float s) { return *this = *this * s; }
    constexpr Vec3f& operator/=(float s) { return *this = *this / s; }

    constexpr float lengthSquared() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(lengthSquared()); }
    /// The unit vector of the same direction; a zero vector stays zero.
    [[nodiscard]] Vec3f normalized() const { return lengthSquared() == 0 ? *this : *this / length(); }
    void normalize() { *this = normalized(); }
};

// Has no length or normalized of its own; dot of a vector with itself gives the squared length
// over all four components.
struct Vec4f {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vec4f() = default;
    constexpr Vec4f(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    constexpr Vec4f(const Vec3f& xyz, float w) : x(xyz.x), y(xyz.y), z(xyz.z), w(w) {}

    constexpr void set(float x, float y, float z, float w) { *this = {x, y, z, w}; }
    // Splitting at 2 first settles any index in two tests. Out of range, a negative index gives y
    // and one above 3 gives w.
    constexpr float& operator[](int i) { return i < 2 ? (i == 0 ? x : y) : (i == 2 ? z : w); }
    constexpr float operator[](int i) const { return i < 2 ? (i == 0 ? x : y) : (i == 2 ? z : w); }
    constexpr Vec3f xyz() const { return {x, y, z}; }

    constexpr bool operator==(const Vec4f&) const = default;
    constexpr Vec4f operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vec4f operator+(const Vec4f& v) const { return {x + v.x, y + v.y, z + v.z, w + v.w}; }
    constexpr Vec4f operator-(const Vec4f& v) const { return {x - v.x, y - v.y, z - v.z, w - v.w}; }
    constexpr Vec4f operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vec4f operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr Vec4f& operator+=(const Vec4f& v) { return *this = *this + v; }
    constexpr Vec4f& operator-=(const Vec4f& v) { return *this = *this - v; }
    constexpr Vec4f& operator*=(float s) { return *this = *this * s; }
    constexpr Vec4f& operator/=(float s) { return *this = *this / s; }
};

// A header that many sources include may define these because they are inline, and constexpr fixes
// the values at compile time, so other static initialisers can rely on them.
inline constexpr Vec2f Vec2f::zero{0, 0};
inline constexpr Vec3f Vec3f::zero{0, 0, 0};
inline constexpr Vec3f Vec3f::one{1, 1, 1};
inline constexpr Vec3f Vec3f::unitX{1, 0, 0};
inline constexpr Vec3f Vec3f::unitY{0, 1, 0};
inline constexpr Vec3f Vec3f::unitZ{0, 0, 1};

constexpr Vec2f operator*(float s, const Vec2f& v) {
    return v * s;
}
constexpr Vec3f operator*(float s, const Vec3f& v) {
    return v * s;
}
constexpr Vec4f operator*(float s, const Vec4f& v) {
    return v * s;
}

constexpr float dot(const Vec2f& a, const Vec2f& b) {
    return a.x * b.x + a.y * b.y;
}
constexpr float dot(const Vec3f& a, const Vec3f& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr float dot(const Vec4f& a, const Vec4f& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

/// Positive when `b` lies counter-clockwise of `a`.
constexpr float cross(const Vec2f& a, const Vec2f& b) {
    // (1, 0) and (0, 1) give 1 * 1 - 0 * 0 = 1; swapped, they give -1.
    return a.x * b.y - a.y * b.x;
}
// Perpendicular to both by the right-hand rule: unitX and unitY give unitZ, and the other order
// gives its opposite. Parallel vectors give zero, up to rounding.
constexpr Vec3f cross(const Vec3f& a, const Vec3f& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

constexpr float distanceSquared(const Vec2f& a, const Vec2f& b) {
    return (a - b).lengthSquared();
}
constexpr float distanceSquared(const Vec3f& a, const Vec3f& b) {
    return (a - b).lengthSquared();
}
inline float distance(const Vec2f& a, const Vec2f& b) {
    return (a - b).length();
}
inline float distance(const Vec3f& a, const Vec3f& b) {
    return (a - b).length();
}

// The weight is not clamped: from (0, 0) to (8, 4), 0.25 gives (2, 1) and 2 gives (16, 8), beyond
// b. At 1, rounding can leave the result slightly off b.
constexpr Vec2f lerp(float t, const Vec2f& a, const Vec2f& b) {
    return a + (b - a) * t;
}
constexpr Vec3f lerp(float t, const Vec3f& a, const Vec3f& b) {
    return a + (b - a) * t;
}
constexpr Vec4f lerp(float t, const Vec4f& a, const Vec4f& b) {
    return a + (b - a) * t;
}

constexpr Vec2f componentProduct(const Vec2f& a, const Vec2f& b) {
    return {a.x * b.x, a.y * b.y};
}
constexpr Vec3f componentProduct(const Vec3f& a, const Vec3f& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
// Chooses for each axis on its own, so the result can be neither input: (1, 5, 2) and (3, 4, 2)
// give (1, 4, 2). Where a comparison involves a NaN, a's component is kept.
constexpr Vec3f componentMin(const Vec3f& a, const Vec3f& b) {
    return {b.x < a.x ? b.x : a.x, b.y < a.y ? b.y : a.y, b.z < a.z ? b.z : a.z};
}
constexpr Vec3f componentMax(const Vec3f& a, const Vec3f& b) {
    return {b.x > a.x ? b.x : a.x, b.y > a.y ? b.y : a.y, b.z > a.z ? b.z : a.z};
}
inline Vec3f componentAbs(const Vec3f& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

/// Some vector perpendicular to `v`, not normalised.
inline Vec3f orthogonalVector(const Vec3f& v) {
    const Vec3f size = componentAbs(v);
    // Each candidate drops one component and swaps the other two with one sign changed, so its dot
    // product with v cancels. The one dropped is a smallest in magnitude, which keeps the result
    // from vanishing unless v is zero: (1, 3, 2) drops x and gives (0, 2, -3).
    if (size.x < size.y)
        return size.z > size.x ? Vec3f(0, v.z, -v.y) : Vec3f(v.y, -v.x, 0);
    // Here y is no larger than x. (3, 1, 2) drops y and gives (-2, 0, 3), whose dot product with v
    // is -6 + 6 = 0.
    return size.z > size.y ? Vec3f(-v.z, 0, v.x) : Vec3f(v.y, -v.x, 0);
}

}  // namespace kesh
