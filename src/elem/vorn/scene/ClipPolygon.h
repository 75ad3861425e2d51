// The convex polygon of a portal, and what is left of it inside a frustum.
#pragma once

#include "elem/kesh/geometry/ClipFrustum.h"
#include "elem/kesh/util/FixedVector.h"

namespace vorn {

struct ClipPolygon : kesh::FixedVector<kesh::Vec3f, 16> {
    /// The distance from `point` to the polygon, or the first distance found that is below `threshold`.
    float minPointPolygon(const kesh::Vec3f& point, float threshold) const;

    /// Adds the planes through `eye` and each edge, facing inwards. `eyeInFront` says that the vertices run
    /// counter-clockwise from there. False when they do not all fit.
    bool addEdgePlanes(const kesh::Vec3f& eye, bool eyeInFront, kesh::ClipFrustum& frustum) const;
};

/// Makes `out` the part of `in` that lies in front of the plane. False when that has too many vertices.
bool clipPolygonToPlane(const kesh::Plane4f& plane, const ClipPolygon& in, ClipPolygon& out);

}  // namespace vorn
