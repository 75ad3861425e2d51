/*
 * Changes a locator's transform and marks the inverse stale, so that a run of changes costs one
 * inversion, at the next getInverse.
 */
#include "elem/vorn/particles/Particle.h"

namespace vorn {

void PLocator::setTransform(const kesh::Mat4f& m) {
    // Already stale, so comparing the matrices would save nothing.
    if (inverseStale) {
        transform = m;
        return;
    }
    if (m == transform)
        return;
    transform = m;
    inverseStale = true;
}

const kesh::Mat4f& PLocator::getInverse() const {
    if (inverseStale) {
        kesh::invert4x4f(&transform.m[0][0], &inverse.m[0][0]);
        inverseStale = false;
    }
    return inverse;
}

void PLocator::worldTranslate(const kesh::Vec3f& v) {
    if (v == kesh::Vec3f{})
        return;
    transform.setTranslation(transform.translation() + v);
    inverseStale = true;
}

void PLocator::localTranslate(const kesh::Vec3f& v) {
    if (v == kesh::Vec3f{})
        return;
    // With scale 2 and translation (10, 0, 0), moving by (1, 0, 0) gives (12, 0, 0), where
    // worldTranslate gives (11, 0, 0).
    transform.setTranslation(transform.transformPointHomog(v).xyz());
    inverseStale = true;
}

void PLocator::worldRotate(const kesh::Quat4f& q) {
    if (q == kesh::Quat4f::identity)
        return;
    // The translation turns too, so the locator swings about the world origin; localRotate leaves
    // it in place.
    transform = transform * q.toMatrix4();
    inverseStale = true;
}

void PLocator::localRotate(const kesh::Quat4f& q) {
    if (q == kesh::Quat4f::identity)
        return;
    transform = q.toMatrix4() * transform;
    inverseStale = true;
}

}  // namespace vorn
