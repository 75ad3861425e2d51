/*
 * Tests oriented boxes against points, axis-aligned boxes and each other, and builds such a box
 * round a segment. The box tests express one box in the other's frame and have BoxPair look for an
 * axis on which the two shadows are apart; if none is found, the boxes overlap. The face axes are
 * tried first, being cheaper than the nine pairs of edges.
 */
#include "elem/kesh/geometry/OrientedBoundingBox.h"

#include <algorithm>

namespace kesh {
namespace {

/// Two boxes seen from the first, which is thereby axis-aligned about the origin. They are apart exactly when their
/// shadows on a face normal, or on the cross product of two edges, are apart.
class BoxPair {
public:
    // The frame is kept by reference, so the caller's matrix must outlive the pair. The member
    // `reach` is built from the member `frame`, which must therefore stay declared before it.
    BoxPair(const Vec3f& firstExtents, const Mat4f& secondFrame, const Vec3f& secondExtents)
        : a(firstExtents), b(secondExtents), frame(secondFrame), offset(secondFrame.translation()),
          reach(Mat4f::fromAxes(componentAbs(frame.row(0)), componentAbs(frame.row(1)), componentAbs(frame.row(2)))) {}

    // Tries the first box's three axes, then the second's. Along an axis a box reaches as far as
    // the sum of its extents, each weighted by the absolute cosine between its own axis and that
    // one.
    bool apartAlongAFace() const {
        return exceeds(offset, a + reach.transformVector(b)) ||
               exceeds(frame.transformVectorTranspose(offset), b + reach.transformVectorTranspose(a));
    }

    // Each pass settles three edge pairs at once: the components of cross(row, offset) are the
    // offset's projections on that edge crossed with x, y and z. Distances and radii carry the
    // same unnormalised length, so no square root is needed.
    bool apartAcrossTwoEdges() const {
        for (int edge = 0; edge < 3; ++edge) {
            const int next = (edge + 1) % 3;
            const int previous = (edge + 2) % 3;
            const Vec3f r = reach.row(edge);
            const Vec3f firstRadii(a.y * r.z + a.z * r.y, a.z * r.x + a.x * r.z, a.x * r.y + a.y * r.x);
            const Vec3f secondRadii = reach.row(previous) * b[next] + reach.row(next) * b[previous];
            if (exceeds(cross(frame.row(edge), offset), firstRadii + secondRadii))
                return true;
        }
        return false;
    }

    bool hasParallelAxes() const {
        // Reached when two axes are within about 0.08 degrees of each other.
        constexpr float kParallelCosine = 0.999999f;
        const Vec3f largest = componentMax(reach.row(0), componentMax(reach.row(1), reach.row(2)));
        return std::max({largest.x, largest.y, largest.z}) > kParallelCosine;
    }

private:
    static bool exceeds(const Vec3f& distances, const Vec3f& radii) {
        return std::fabs(distances.x) > radii.x || std::fabs(distances.y) > radii.y || std::fabs(distances.z) > radii.z;
    }

    Vec3f a, b;
    const Mat4f& frame;
    Vec3f offset;
    Mat4f reach;  ///< the second box's axes without their signs
};

}  // namespace

OrientedBoundingBox::OrientedBoundingBox(const Vec3f& a, const Vec3f& b, float radius, float verticalRadius) {
    constexpr float kSteepSine = 0.9f;
    const Vec3f along = (b - a).normalized();
    // A steep segment takes y as its helper, because z crossed with a nearly vertical direction
    // would leave almost nothing to normalise.
    const Vec3f up = std::fabs(along.z) <= kSteepSine ? Vec3f::unitZ : Vec3f::unitY;
    const Vec3f side = cross(up, along).normalized();
    frame = Mat4f::fromAxes(side, along, cross(side, along), (a + b) * 0.5f);
    // A segment of length 4 with radii 1 and 0.5 gets the extents 3, 3 and 2.5.
    extents = Vec3f(radius, radius, verticalRadius == kSameRadius ? radius : verticalRadius) +
              Vec3f::one * (distance(a, b) / 2);
}

bool OrientedBoundingBox::contains(const Vec3f& p) const {
    // The axes are perpendicular unit vectors, so the transpose undoes the rotation.
    return BoundingBox(-extents, extents).contains(frame.transformVectorTranspose(p - center()));
}

bool OrientedBoundingBox::overlaps(const OrientedBoundingBox& other) const {
    const auto toLocal = [this](const Vec3f& v) { return frame.transformVectorTranspose(v); };
    const Mat4f relative = Mat4f::fromAxes(toLocal(other.frame.row(0)), toLocal(other.frame.row(1)),
                                           toLocal(other.frame.row(2)), toLocal(other.center() - center()));
    const BoxPair pair(extents, relative, other.extents);
    // With parallel axes the faces settle the matter, and the cross products would be mostly rounding.
    return !pair.apartAlongAFace() && (pair.hasParallelAxes() || !pair.apartAcrossTwoEdges());
}

bool OrientedBoundingBox::overlaps(const BoundingBox& box) const {
    if (box.isEmpty())
        return false;
    // The axis-aligned box acts as the first of the pair, so the frame's axes serve unchanged and
    // just the centre is shifted.
    Mat4f relative = frame;
    relative.setTranslation(center() - box.center());
    const BoxPair pair(box.halfSize(), relative, extents);
    return !pair.apartAlongAFace() && !pair.apartAcrossTwoEdges();
}

unsigned OrientedBoundingBox::overlaps(const DualBoundingBox& boxes) const {
    const auto touches = [this](const BoundingBox& box) {
        return !box.isEmpty() && overlaps(OrientedBoundingBox(box.min, box.max));
    };
    return (touches(boxes.first) ? DualBoundingBox::kFirst : 0) |
           (touches(boxes.second) ? DualBoundingBox::kSecond : 0);
}

}  // namespace kesh
