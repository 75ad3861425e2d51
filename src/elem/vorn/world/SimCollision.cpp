/*
 * Scales the vertical axis so that an upright ellipsoid can be swept as a sphere, and scales
 * contacts back.
 */
#include "elem/vorn/world/SimCollision.h"

namespace vorn {

void MovingSphereCollisionData::setPath(const kesh::Vec3f& from, const kesh::Vec3f& to, float heightRatio) {
    verticalScale = heightRatio;
    inverseVerticalScale = 1.0f / heightRatio;
    worldStart = from;
    worldEnd = to;
    // With a `heightRatio` of 2, a world height of 10 becomes 5; a ratio of 0 would divide by
    // zero.
    sphereStart = {from.xy(), from.z * inverseVerticalScale};
    sphereEnd = {to.xy(), to.z * inverseVerticalScale};
}

kesh::DualMat4f MovingSphereCollisionData::worldToSphere() const {
    kesh::DualMat4f frames;
    frames.forward.diagonal(1.0f, 1.0f, inverseVerticalScale, 1.0f);
    frames.inverse.diagonal(1.0f, 1.0f, verticalScale, 1.0f);
    return frames;
}

void MovingSphereCollisionData::contactToWorld(plim::PlimCollisionResult* contact) const {
    contact->point.z *= verticalScale;
    // A normal scales inversely to points, which costs it its unit length.
    contact->normal.z *= inverseVerticalScale;
    contact->normal.normalize();
}

}  // namespace vorn
