/*
 * Measures a convex polygon against a point, extrudes its edges into frustum planes and clips it
 * by one plane at a time. Clipping by several planes means feeding each result into the next call,
 * with `in` and `out` as different polygons, because `out` is emptied before `in` is read.
 */
#include "elem/vorn/scene/ClipPolygon.h"

#include "elem/kesh/geometry/Collision.h"

#include <algorithm>
#include <limits>

namespace vorn {
namespace {

/// A vertex this near to a plane counts as lying on it.
constexpr float kOnPlane = 0.001f;

}  // namespace

float ClipPolygon::minPointPolygon(const kesh::Vec3f& point, float threshold) const {
    float nearest = std::numeric_limits<float>::max();
    // The polygon is taken as a fan of triangles around its first vertex. With fewer than three
    // vertices there is none, and the largest float is returned.
    for (std::size_t i = 2; i < size() && nearest >= threshold; ++i)
        nearest = std::min(nearest, std::sqrt(kesh::min2PointTriangle(point, front(), (*this)[i - 1], (*this)[i])));
    return nearest;
}

bool ClipPolygon::addEdgePlanes(const kesh::Vec3f& eye, bool eyeInFront, kesh::ClipFrustum& frustum) const {
    for (std::size_t i = 0; i < size(); ++i) {
        const kesh::Plane4f side = kesh::Plane4f::fromTriangle(eye, (*this)[i], (*this)[(i + 1) % size()]);
        if (!frustum.addPlane(eyeInFront ? -side : side))
            return false;
    }
    return true;
}

bool clipPolygonToPlane(const kesh::Plane4f& plane, const ClipPolygon& in, ClipPolygon& out) {
    out.clear();
    if (in.empty())
        return true;

    // Starting from the last vertex handles the closing edge first.
    kesh::Vec3f from = in.back();
    float fromDistance = plane.signedDistance(from);
    for (const kesh::Vec3f& to : in) {
        const float toDistance = plane.signedDistance(to);
        if (fromDistance > -kOnPlane && !out.push_back(from))
            return false;
        // An edge is cut only when its ends lie clearly on opposite sides. With distances 0.0005
        // and -1 the start was already kept, and a cut would add almost the same vertex again.
        const bool crosses =
            std::min(fromDistance, toDistance) < -kOnPlane && std::max(fromDistance, toDistance) > kOnPlane;
        if (crosses && !out.push_back(plane.getLineIntersection(from, to)))
            return false;
        from = to;
        fromDistance = toDistance;
    }
    return true;
}

}  // namespace vorn
