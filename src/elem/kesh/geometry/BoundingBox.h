// Axis-aligned boxes: the everyday one, a pair tested together, and one of 16-bit coordinates.
#pragma once

#include "elem/kesh/math/Mat4f.h"

#include <array>
#include <cfloat>
#include <cstdint>

namespace kesh {

/// How boxes number their corners: counter-clockwise round the bottom from the minimum, then round the top.
inline constexpr std::array<Vec3f, 8> kCornerSigns = {
    {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}};

/// Every test counts the faces as inside. A new box is empty, so that the first point added defines it.
struct BoundingBox {
    Vec3f min{FLT_MAX, FLT_MAX, FLT_MAX};
    Vec3f max{-FLT_MAX, -FLT_MAX, -FLT_MAX};

    constexpr BoundingBox() = default;
    constexpr BoundingBox(const Vec3f& min, const Vec3f& max) : min(min), max(max) {}

    /// The box with these two opposite corners, in any order.
    static constexpr BoundingBox spanning(const Vec3f& a, const Vec3f& b) {
        return {componentMin(a, b), componentMax(a, b)};
    }
    static constexpr BoundingBox around(const Vec3f& center, const Vec3f& halfSize) {
        return {center - halfSize, center + halfSize};
    }
    static constexpr BoundingBox around(const Vec3f& center, float radius) {
        return around(center, {radius, radius, radius});
    }

    constexpr void clear() { *this = {}; }
    constexpr bool isEmpty() const { return min.x > max.x; }
    constexpr Vec3f center() const { return (min + max) * 0.5f; }
    constexpr Vec3f size() const { return max - min; }
    constexpr Vec3f halfSize() const { return size() * 0.5f; }
    constexpr bool operator==(const BoundingBox&) const = default;

    constexpr void addPoint(const Vec3f& p) { addBox({p, p}); }
    constexpr void addBox(const BoundingBox& box) { setUnion(*this, box); }
    constexpr void setUnion(const BoundingBox& a, const BoundingBox& b) {
        *this = {componentMin(a.min, b.min), componentMax(a.max, b.max)};
    }
    /// A negative factor leaves the minimum and the maximum swapped.
    constexpr BoundingBox& operator*=(float factor) { return *this = {min * factor, max * factor}; }
    [[nodiscard]] constexpr BoundingBox translated(const Vec3f& offset) const { return {min + offset, max + offset}; }
    /// Larger by the margin on every side.
    [[nodiscard]] constexpr BoundingBox grown(float margin) const {
        return {min - Vec3f::one * margin, max + Vec3f::one * margin};
    }
    /// The bounds of the eight transformed corners. An empty box stays empty.
    [[nodiscard]] BoundingBox calculateTransformedBox(const Mat4f& matrix) const;

    constexpr bool contains(const Vec3f& p) const { return contains(BoundingBox(p, p)); }
    constexpr bool contains(const BoundingBox& box) const {
        return min.x <= box.min.x && box.max.x <= max.x && min.y <= box.min.y && box.max.y <= max.y &&
               min.z <= box.min.z && box.max.z <= max.z;
    }
    constexpr bool overlaps(const BoundingBox& box) const {
        return min.x <= box.max.x && box.min.x <= max.x && min.y <= box.max.y && box.min.y <= max.y &&
               min.z <= box.max.z && box.min.z <= max.z;
    }
    /// On success `nearest`, if given, gets the point of the box nearest to the centre.
    constexpr bool overlapsSphere(const Vec3f& center, float radius, Vec3f* nearest = nullptr) const {
        const Vec3f clamped = clampPoint(center);
        const bool touches = distanceSquared(clamped, center) <= radius * radius;
        if (touches && nearest)
            *nearest = clamped;
        return touches;
    }

    /// The point of the box nearest to p.
    constexpr Vec3f clampPoint(const Vec3f& p) const { return componentMax(componentMin(p, max), min); }
    float distanceToPoint(const Vec3f& p) const { return distance(p, clampPoint(p)); }
    constexpr Vec3f farthestCorner(const Vec3f& direction) const {
        return {direction.x >= 0 ? max.x : min.x, direction.y >= 0 ? max.y : min.y, direction.z >= 0 ? max.z : min.z};
    }
    /// Numbered as in kCornerSigns; any other index gives the centre.
    constexpr Vec3f getCorner(int index) const {
        return static_cast<unsigned>(index) < kCornerSigns.size() ? farthestCorner(kCornerSigns[index]) : center();
    }
    /// Three draws from the default random stream, x first.
    Vec3f randomPoint() const;
};

/// The two children's boxes of a tree node. Tests against it answer with a mask.
struct DualBoundingBox {
    static constexpr unsigned kFirst = 1, kSecond = 2;

    BoundingBox first;
    BoundingBox second;

    constexpr unsigned contains(const Vec3f& p) const {
        return (first.contains(p) ? kFirst : 0) | (second.contains(p) ? kSecond : 0);
    }
    constexpr unsigned overlaps(const BoundingBox& box) const {
        return (first.overlaps(box) ? kFirst : 0) | (second.overlaps(box) ? kSecond : 0);
    }
};

/// A box over four axes.
struct BoundingBox4s {
    using Point = std::array<std::int16_t, 4>;

    Point min{};
    Point max{};

    /// An outcode: bit n when the argument lies wholly below the box on axis n, bit n + 4 when wholly above.
    unsigned outside4s(const BoundingBox4s& box) const;
    unsigned outside4s(const Point& point) const { return outside4s(BoundingBox4s{point, point}); }
};

}  // namespace kesh
