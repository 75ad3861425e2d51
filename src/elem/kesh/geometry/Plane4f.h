// Planes.
#pragma once

#include "elem/kesh/math/Vec.h"

namespace kesh {

/// The points p with dot(normal, p) + d = 0. The normal points to the front; distances assume it has unit length.
struct Plane4f {
    Vec3f normal;
    float d = 0;

    constexpr Plane4f() = default;
    constexpr Plane4f(const Vec3f& normal, float d) : normal(normal), d(d) {}
    constexpr Plane4f(float x, float y, float z, float d) : normal(x, y, z), d(d) {}
    constexpr explicit Plane4f(const Vec4f& v) : normal(v.xyz()), d(v.w) {}

    static constexpr Plane4f through(const Vec3f& point, const Vec3f& normal) { return {normal, -dot(normal, point)}; }
    /// The front is the side from which a, b, c run counter-clockwise. Points in a line give a zero normal.
    static Plane4f fromTriangle(const Vec3f& a, const Vec3f& b, const Vec3f& c) {
        return through(a, cross(b - a, c - a).normalized());
    }
    void initFromTriangle(const Vec3f& a, const Vec3f& b, const Vec3f& c) { *this = fromTriangle(a, b, c); }

    constexpr Vec4f xyzw() const { return {normal, d}; }
    /// The same plane facing the other way.
    constexpr Plane4f operator-() const { return {-normal, -d}; }
    constexpr bool operator==(const Plane4f&) const = default;

    /// Positive in front.
    constexpr float signedDistance(const Vec3f& p) const { return dot(normal, p) + d; }
    /// Where the line from a (0) through b (1) meets the plane; not finite when they are parallel.
    constexpr float getLineIntersectionParam(const Vec3f& a, const Vec3f& b) const {
        return (-d - dot(normal, a)) / (dot(normal, b) - dot(normal, a));
    }
    constexpr Vec3f getLineIntersection(const Vec3f& a, const Vec3f& b) const {
        return lerp(getLineIntersectionParam(a, b), a, b);
    }
    /// Moves a point that lies behind the plane onto it.
    constexpr Vec3f clampFront(const Vec3f& p) const {
        const float distance = signedDistance(p);
        return distance >= 0 ? p : p - normal * distance;
    }
};

/// Finds the line common to two planes; its direction is not normalised. Parallel planes give false and write nothing.
bool intersect(const Plane4f& a, const Plane4f& b, Vec3f* point, Vec3f* direction);

}  // namespace kesh
