// A box with a frame of its own.
#pragma once

#include "elem/kesh/geometry/BoundingBox.h"

namespace kesh {

struct OrientedBoundingBox {
    /// As the second radius of a segment's box: the same as the first.
    static constexpr float kSameRadius = -1;

    Mat4f frame;    ///< rows 0 to 2 are the unit axes, row 3 the centre
    Vec3f extents;  ///< half the size along each axis

    constexpr OrientedBoundingBox() = default;
    constexpr OrientedBoundingBox(const Mat4f& frame, const Vec3f& extents) : frame(frame), extents(extents) {}
    constexpr OrientedBoundingBox(const Vec3f& min, const Vec3f& max)
        : frame(Mat4f::fromTranslation((min + max) * 0.5f)), extents((max - min) * 0.5f) {}
    /// A box round the segment from a to b, which becomes its axis 1. Half the segment's length is added to all three
    /// extents, so the box is generous.
    OrientedBoundingBox(const Vec3f& a, const Vec3f& b, float radius, float verticalRadius);

    constexpr Vec3f center() const { return frame.translation(); }

    bool contains(const Vec3f& p) const;
    bool overlaps(const OrientedBoundingBox& other) const;
    bool overlaps(const BoundingBox& box) const;
    /// A mask of DualBoundingBox::kFirst and kSecond.
    unsigned overlaps(const DualBoundingBox& boxes) const;

    /// The index, 0 to 7, is into kCornerSigns.
    constexpr Vec3f getCorner(int index) const {
        return frame.transformPoint(componentProduct(kCornerSigns[index], extents));
    }
    Vec3f randomPoint() const { return frame.transformPoint(BoundingBox(-extents, extents).randomPoint()); }
};

}  // namespace kesh
