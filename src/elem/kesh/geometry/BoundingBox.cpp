/*
 * Transforms, samples and classifies boxes, each method working from the box's own corners.
 */
#include "elem/kesh/geometry/BoundingBox.h"

#include "elem/kesh/math/Random.h"

namespace kesh {

BoundingBox BoundingBox::calculateTransformedBox(const Mat4f& matrix) const {
    if (isEmpty())
        return {};
    const Vec3f corner = matrix.transformPoint(min);
    BoundingBox swept(corner, corner);
    // Joining the box with itself moved along each transformed edge covers all eight corners from
    // one transformed point.
    for (int axis = 0; axis < 3; ++axis)
        swept.addBox(swept.translated(matrix.row(axis) * size()[axis]));
    return swept;
}

Vec3f BoundingBox::randomPoint() const {
    return {rrand(min.x, max.x), rrand(min.y, max.y), rrand(min.z, max.z)};
}

unsigned BoundingBox4s::outside4s(const BoundingBox4s& box) const {
    unsigned outcode = 0;
    for (std::size_t axis = 0; axis < min.size(); ++axis) {
        // Touching faces set no bit, so 0 means overlap; a box wholly above on axis 2 sets bit 6.
        if (box.max[axis] < min[axis])
            outcode |= 1u << axis;
        if (box.min[axis] > max[axis])
            outcode |= 1u << (axis + min.size());
    }
    return outcode;
}

}  // namespace kesh
