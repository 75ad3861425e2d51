// The set of clipping planes that portal traversal narrows and the box tree is queried with.
#pragma once

#include "elem/kesh/geometry/BoundingBox.h"
#include "elem/kesh/geometry/Plane4f.h"

#include <array>
#include <span>

namespace kesh {

/// All normals point inwards. A frustum without planes holds everything.
struct ClipFrustum {
    static constexpr int kMaxPlanes = 16;

    std::array<Plane4f, kMaxPlanes> planes;
    int planeCount = 0;

    /// Returns false, and adds nothing, when the frustum is full.
    constexpr bool addPlane(const Plane4f& plane) {
        if (planeCount == kMaxPlanes)
            return false;
        planes[planeCount++] = plane;
        return true;
    }
    constexpr std::span<const Plane4f> usedPlanes() const { return std::span(planes).first(planeCount); }

    /// False when the box lies wholly behind one plane. A box just off a corner of the frustum can answer true.
    constexpr bool overlaps(const BoundingBox& box) const {
        for (const Plane4f& plane : usedPlanes()) {
            if (plane.signedDistance(box.farthestCorner(plane.normal)) < 0)
                return false;
        }
        return true;
    }
    /// Whether the whole box is inside.
    constexpr bool inFront(const BoundingBox& box) const {
        for (const Plane4f& plane : usedPlanes()) {
            if (plane.signedDistance(box.farthestCorner(-plane.normal)) < 0)
                return false;
        }
        return true;
    }
};

}  // namespace kesh
