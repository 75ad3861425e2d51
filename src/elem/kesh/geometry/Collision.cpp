// Tests between shapes that stand still. Those with a moving sphere are in SweptCollision.cpp.
#include "elem/kesh/geometry/Collision.h"

#include <algorithm>

namespace kesh {
namespace {

/// Below this a determinant or a squared length counts as nothing.
constexpr float kDegenerate = 1e-6f;

// Lets callers pass null for a result they do not want.
template <class T>
void store(T* destination, const T& value) {
    if (destination)
        *destination = value;
}

/// Möller and Trumbore's test, with the division left until the hit is certain.
bool rayHitsTriangle(const Vec3f& origin, const Vec3f& direction, const Triangle& triangle, bool twoSided, float* t,
                     Vec2f* uv) {
    const Vec3f edge1 = triangle[1] - triangle[0];
    const Vec3f edge2 = triangle[2] - triangle[0];
    const Vec3f p = cross(direction, edge2);
    const float signedDeterminant = dot(edge1, p);
    // When both sides count, flipping the determinant and the offset changes the sign of u, v and
    // t together, so one set of comparisons serves. One-sided, a negative determinant fails the
    // next test, which leaves only rays running against cross(edge1, edge2).
    const float side = twoSided && signedDeterminant < 0 ? -1 : 1;
    const float determinant = signedDeterminant * side;
    if (determinant <= kDegenerate)
        return false;
    const Vec3f offset = (origin - triangle[0]) * side;
    // u and v are still scaled by the determinant: with a determinant of 4, a u of 1 and a v of 2
    // pass, and are stored as 0.25 and 0.5.
    const float u = dot(offset, p);
    if (u < 0 || u > determinant)
        return false;
    const Vec3f q = cross(offset, edge1);
    const float v = dot(direction, q);
    if (v < 0 || u + v > determinant)
        return false;
    store(t, dot(edge2, q) / determinant);
    store(uv, Vec2f(u, v) / determinant);
    return true;
}

/// Solves |offset + direction * t| = radius, smaller root first. The direction must not be zero.
bool rootsAtDistance(const Vec3f& offset, const Vec3f& direction, float radius, Vec2f* roots) {
    // Halving the linear coefficient drops the usual factors of 2 and 4. For offset (-5, 0, 0),
    // direction (2, 0, 0) and radius 1, a is 4, halfB is -10 and the discriminant is 100 - 4 * 24
    // = 4, so the roots are 2 and 3. A grazing line gives two equal roots.
    const float a = direction.lengthSquared();
    const float halfB = dot(direction, offset);
    const float discriminant = halfB * halfB - a * (offset.lengthSquared() - radius * radius);
    if (discriminant < 0)
        return false;
    const float root = std::sqrt(discriminant);
    store(roots, Vec2f(-halfB - root, -halfB + root) / a);
    return true;
}

/// Whether the shadows, on an axis, of a triangle and of a box about the origin are apart.
bool apartAlong(const Vec3f& axis, const Triangle& triangle, const Vec3f& halfSize) {
    const auto [low, high] = std::minmax({dot(axis, triangle[0]), dot(axis, triangle[1]), dot(axis, triangle[2])});
    // The box reaches this far to either side of the origin. Touching is not apart, and a zero
    // axis, as parallel edges give, makes every term 0 and so separates nothing.
    const float radius = dot(componentAbs(axis), halfSize);
    return low > radius || high < -radius;
}

}  // namespace

bool collideRayTriangle(const Vec3f& origin, const Vec3f& direction, const Triangle& triangle, float* t, Vec2f* uv) {
    return rayHitsTriangle(origin, direction, triangle, false, t, uv);
}

bool intersectRayTriangle_2sided(const Vec3f& origin, const Vec3f& direction, const Triangle& triangle, float* t,
                                 Vec2f* uv) {
    return rayHitsTriangle(origin, direction, triangle, true, t, uv);
}

float min2PointTriangle(const Vec3f& point, const Vec3f& v0, const Vec3f& v1, const Vec3f& v2, Vec2f* uv) {
    const Vec3f edge1 = v1 - v0;
    const Vec3f edge2 = v2 - v0;
    const Vec3f offset = point - v0;
    // Measuring from the nearest point itself keeps the precision that a large triangle's quadratic would lose.
    const auto distanceSquaredAt = [&](const Vec2f& at) {
        return distanceSquared(edge1 * at.x + edge2 * at.y, offset);
    };

    const Vec3f normal = cross(edge1, edge2);
    const float determinant = normal.lengthSquared();
    // These are the uv of the point's projection times the determinant; its height above the plane
    // drops out. A triangle collapsed to a line has determinant 0 and fails the strict comparison,
    // so it goes on to the edges without being divided by that 0.
    const Vec2f scaled(dot(cross(offset, edge2), normal), dot(cross(edge1, offset), normal));
    if (scaled.x >= 0 && scaled.y >= 0 && scaled.x + scaled.y < determinant) {
        store(uv, scaled / determinant);
        return distanceSquaredAt(scaled / determinant);
    }

    const auto fractionAlong = [](const Vec3f& edge, const Vec3f& to) {
        return saturate(dot(edge, to) / edge.lengthSquared());
    };
    // The third edge runs from v1 to v2, so a fraction of 0.25 along it is (0.75, 0.25) in uv.
    const float alongThird = fractionAlong(v2 - v1, point - v1);
    const Vec2f nearest = std::ranges::min({Vec2f(fractionAlong(edge1, offset), 0),
                                            Vec2f(0, fractionAlong(edge2, offset)), Vec2f(1 - alongThird, alongThird)},
                                           {}, distanceSquaredAt);
    store(uv, nearest);
    return distanceSquaredAt(nearest);
}

bool intersectLineSphere(const Vec3f& origin, const Vec3f& direction, const Vec3f& center, float radius, Vec2f* roots) {
    return 2 * direction.lengthSquared() >= kDegenerate && rootsAtDistance(origin - center, direction, radius, roots);
}

bool intersectRaySphere(const Vec3f& origin, const Vec3f& direction, const Vec3f& center, float radius, float* t) {
    Vec2f roots;
    if (!intersectLineSphere(origin, direction, center, radius, &roots) || roots.y < 0)
        return false;
    // Roots of (-1, 3) mean that the ray starts inside, so t is where it leaves, 3.
    store(t, roots.x >= 0 ? roots.x : roots.y);
    return true;
}

bool intersectLineCylinder(const Vec3f& origin, const Vec3f& direction, const Vec3f& base, const Vec3f& axis,
                           float radius, Vec2f* roots, Vec2f* fractions) {
    const Vec3f offset = origin - base;
    // Fractions count along the axis, 0 at the base and 1 at its far end. Taking the axis' share
    // out of offset and direction leaves a circle to solve. A start of 0.5, a rate of 0.25 and
    // roots 1 and 3 give fractions 0.75 and 1.25.
    const float startFraction = dot(axis, offset) / axis.lengthSquared();
    const float fractionRate = dot(axis, direction) / axis.lengthSquared();
    const Vec3f across = direction - axis * fractionRate;
    // The limit scales with the direction's length. A line parallel to the axis is refused, even
    // one inside the cylinder.
    const bool crossesAxis = across.lengthSquared() > square(kDegenerate) * direction.lengthSquared();
    Vec2f found;
    if (!crossesAxis || !rootsAtDistance(offset - axis * startFraction, across, radius, &found))
        return false;
    store(roots, found);
    store(fractions, found * fractionRate + Vec2f(startFraction, startFraction));
    return true;
}

bool collideRayCylinderSeg(const Vec3f& origin, const Vec3f& direction, const Vec3f& base, const Vec3f& axis,
                           float radius, float* t, float* fraction) {
    Vec2f roots, fractions;
    if (!intersectLineCylinder(origin, direction, base, axis, radius, &roots, &fractions))
        return false;
    // Only the entry through the curved side counts: a ray that starts inside, or first meets the
    // endless cylinder beyond either end, misses.
    if (roots.x < 0 || fractions.x < 0 || fractions.x > 1)
        return false;
    store(t, roots.x);
    store(fraction, fractions.x);
    return true;
}

bool collideAABBTriangle(const Triangle& triangle, const BoundingBox& box, bool boundsOverlap) {
    if (!boundsOverlap && !box.overlaps(boundsOf(triangle)))
        return false;
    const Vec3f center = box.center();
    const Vec3f halfSize = box.halfSize();
    const Triangle local = {triangle[0] - center, triangle[1] - center, triangle[2] - center};
    // One axis along which the shadows are apart proves a miss. The bounds test covered the box's
    // own three, so a caller passing boundsOverlap must have made it; the edges crossed with those
    // axes give nine more, and the triangle's normal is the last.
    for (const Vec3f& e : {local[1] - local[0], local[2] - local[1], local[0] - local[2]}) {
        if (apartAlong({0, e.z, -e.y}, local, halfSize) || apartAlong({-e.z, 0, e.x}, local, halfSize) ||
            apartAlong({e.y, -e.x, 0}, local, halfSize))
            return false;
    }
    return !apartAlong(areaNormal(local), local, halfSize);
}

bool collideAABBSegment(const Vec3f& from, const Vec3f& to, const BoundingBox& box, CollisionResult* result) {
    if (box.contains(from)) {
        store(result, {from, (to - from).normalized()});
        return true;
    }
    float earliest = FLT_MAX;
    for (const float side : {-1.0f, 1.0f}) {
        for (int axis = 0; axis < 3; ++axis) {
            const float face = side < 0 ? box.min[axis] : box.max[axis];
            // A segment parallel to the face divides by zero, and the infinity or NaN fails the
            // negated test below. From x = -3 to 5 with a face at -1, t is 2 / 8 = 0.25.
            const float t = (face - from[axis]) / (to[axis] - from[axis]);
            if (!(t >= 0 && t <= 1 && t < earliest))
                continue;
            CollisionResult crossing{lerp(t, from, to), {}};
            // Rounding in lerp could leave the point just off the face, and contains would then
            // refuse it.
            crossing.point[axis] = face;
            crossing.normal[axis] = side;
            if (box.contains(crossing.point)) {
                earliest = t;
                store(result, crossing);
            }
        }
    }
    return earliest <= 1;
}

}  // namespace kesh
