// The exact geometric tests underneath all collision. Every out-pointer may be null, and is written only on a hit.
#pragma once

#include "elem/kesh/geometry/BoundingBox.h"
#include "elem/kesh/geometry/Plane4f.h"

#include <array>

namespace kesh {

/// The front is the side from which the vertices run counter-clockwise.
using Triangle = std::array<Vec3f, 3>;

/// The front's normal, as long as twice the area.
constexpr Vec3f areaNormal(const Triangle& t) {
    return cross(t[1] - t[0], t[2] - t[0]);
}
constexpr Vec3f centroid(const Triangle& t) {
    return (t[0] + t[1] + t[2]) / 3;
}
constexpr BoundingBox boundsOf(const Triangle& t) {
    BoundingBox bounds = BoundingBox::spanning(t[0], t[1]);
    bounds.addPoint(t[2]);
    return bounds;
}
/// The point with barycentric coordinates `uv`: the weights of the second and third vertices.
constexpr Vec3f pointOnTriangle(const Triangle& t, const Vec2f& uv) {
    return t[0] + (t[1] - t[0]) * uv.x + (t[2] - t[0]) * uv.y;
}

struct CollisionResult {
    Vec3f point;
    Vec3f normal;     ///< of unit length, from the obstacle towards the mover
    float time = 0;   ///< a fraction of the motion
    float depth = 0;  ///< of the overlap at the start; 0 for a contact found along the way
};

/// Hits the front only. The hit is at origin + direction * t, and t may be negative: the caller tests its range.
bool collideRayTriangle(const Vec3f& origin, const Vec3f& direction, const Triangle& triangle, float* t,
                        Vec2f* uv = nullptr);
bool intersectRayTriangle_2sided(const Vec3f& origin, const Vec3f& direction, const Triangle& triangle, float* t,
                                 Vec2f* uv = nullptr);

/// The squared distance from a point to a triangle. `uv` locates the nearest point, as for pointOnTriangle.
float min2PointTriangle(const Vec3f& point, const Vec3f& v0, const Vec3f& v1, const Vec3f& v2, Vec2f* uv = nullptr);

/// `roots` gets the line's parameter where it enters and where it leaves.
bool intersectLineSphere(const Vec3f& origin, const Vec3f& direction, const Vec3f& center, float radius, Vec2f* roots);
/// `t` gets the first root that is not negative: where the ray leaves, if it starts inside.
bool intersectRaySphere(const Vec3f& origin, const Vec3f& direction, const Vec3f& center, float radius, float* t);

/// Against the endless cylinder round `axis` through `base`; a line parallel to it misses. `fractions` gets the place
/// of each root along the axis, 0 at the base and 1 at base + axis.
bool intersectLineCylinder(const Vec3f& origin, const Vec3f& direction, const Vec3f& base, const Vec3f& axis,
                           float radius, Vec2f* roots, Vec2f* fractions);
/// Whether the ray enters the cylinder's side between base and base + axis.
bool collideRayCylinderSeg(const Vec3f& origin, const Vec3f& direction, const Vec3f& base, const Vec3f& axis,
                           float radius, float* t, float* fraction);

/// The signed distance of the box's corner that lies farthest behind the plane.
constexpr float getFarthestDistanceFromPlane(const Plane4f& plane, const BoundingBox& box) {
    return plane.signedDistance(box.farthestCorner(-plane.normal));
}
/// -1 when the whole box is behind the plane, +1 when it is all in front, else 0.
constexpr float classifyBoxByPlane(const Plane4f& plane, const BoundingBox& box) {
    if (plane.signedDistance(box.farthestCorner(plane.normal)) < 0)
        return -1;
    return getFarthestDistanceFromPlane(plane, box) > 0 ? 1 : 0;
}

/// The first contact of sphere A, the mover, with sphere B. Spheres that overlap but are parting report nothing.
bool collideMovingSpheres(const Vec3f& fromA, const Vec3f& toA, float radiusA, const Vec3f& fromB, const Vec3f& toB,
                          float radiusB, CollisionResult* result);
/// Whether the spheres overlap at any moment of the motion.
bool intersectMovingSpheres(const Vec3f& fromA, const Vec3f& toA, float radiusA, const Vec3f& fromB, const Vec3f& toB,
                            float radiusB);
/// Two upright capsules, each centred on its position; a half-height includes the cap.
bool collideMovingZCylinders(const Vec3f& fromA, const Vec3f& toA, float radiusA, float halfHeightA, const Vec3f& fromB,
                             const Vec3f& toB, float radiusB, float halfHeightB, CollisionResult* result);

/// The first contact, earlier than `timeLimit`, of a sphere that moves towards the triangle's front.
bool collideMovingSphereTriangle(const Triangle& triangle, const Vec3f& center, float radius, const Vec3f& motion,
                                 float timeLimit, CollisionResult* result);

/// `boundsOverlap` skips the test of the triangle's own box, for a caller that has already made it.
bool collideAABBTriangle(const Triangle& triangle, const BoundingBox& box, bool boundsOverlap);
/// Where the segment enters the box, with the face's normal; if it starts inside, its start and its direction.
/// Time and depth are 0 either way.
bool collideAABBSegment(const Vec3f& from, const Vec3f& to, const BoundingBox& box, CollisionResult* result);

}  // namespace kesh
