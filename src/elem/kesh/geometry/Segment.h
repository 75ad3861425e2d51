// A segment made ready to be tested against many boxes, as a tree walk does.
#pragma once

#include "elem/kesh/geometry/BoundingBox.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace kesh {

/// The segment from `from` to `to`, with its box and the inverse of its direction worked out once.
struct Segment {
    Segment(const Vec3f& from, const Vec3f& to) : bounds(BoundingBox::spanning(from, to)), from(from) {
        const Vec3f direction = to - from;
        int movingAxes = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const float inverse = 1.0f / direction[axis];
            const bool moves = std::isfinite(inverse);
            inverseDirection[axis] = moves ? inverse : 0.0f;
            stillLeave[axis] = moves ? -FLT_MAX : FLT_MAX;
            movingAxes += moves;
        }
        boundsAreExact = movingAxes < 2;
    }

    /// Whether the segment meets the box, faces counted as inside. The test errs towards yes by a hair (a ten
    /// thousandth of the segment), never towards no, so that it can only leave out boxes that the segment misses.
    bool overlaps(const BoundingBox& box) const {
        return bounds.overlaps(box) && (boundsAreExact || crossesSlabs(box));
    }

    static constexpr float kSlack = 1e-4f;

    /// The slab test, for a box that the segment's own box overlaps.
    bool crossesSlabs(const BoundingBox& box) const {
        const Vec3f toMin = componentProduct(box.min - from, inverseDirection);
        const Vec3f toMax = componentProduct(box.max - from, inverseDirection);
        const Vec3f enters = componentMin(toMin, toMax);
        const Vec3f leaves = componentMax(componentMax(toMin, toMax), stillLeave);
        const float enter = std::max({0.0f, enters.x, enters.y, enters.z});
        const float leave = std::min({1.0f, leaves.x, leaves.y, leaves.z});
        return enter <= leave + kSlack;
    }

    BoundingBox bounds;
    Vec3f from;
    /// Zero on an axis along which the segment does not move.
    Vec3f inverseDirection;
    /// Where the segment does not move along an axis, the slab test leaves that axis to the box test.
    Vec3f stillLeave;
    /// Along one axis or none, a segment fills its own box.
    bool boundsAreExact;
};

}  // namespace kesh
