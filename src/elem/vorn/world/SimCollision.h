// What goes into and comes out of collision queries against the things of the world.
#pragma once

#include "elem/kesh/math/Mat4f.h"
#include "elem/records/CollisionResult.h"

#include <cstdint>

namespace vorn {

class Thing;

struct SimCollisionResult : plim::PlimCollisionResult {
    const Thing* asker = nullptr;  ///< on whose behalf the query runs
    Thing* hitThing = nullptr;
    kesh::Vec3f contactVelocity;  ///< of the surface at the contact; set by sweeps only
};

/// The sweep of an upright ellipsoid. In sphere space, the world's vertical axis is scaled to make it a sphere.
struct MovingSphereCollisionData {
    /// Sets the vertical scale and the path in both spaces. `heightRatio` is the vertical radius over `radius`.
    void setPath(const kesh::Vec3f& from, const kesh::Vec3f& to, float heightRatio = 1.0f);
    /// From world space to sphere space, and back.
    kesh::DualMat4f worldToSphere() const;
    /// Takes the point and the normal of a contact found in sphere space into world space.
    void contactToWorld(plim::PlimCollisionResult* contact) const;

    const Thing* mover = nullptr;
    float carry = 0.0f;  ///< non-zero has moving platforms carry the start along with their last motion
    float radius = 0.0f;
    float verticalRadius = 0.0f;        ///< for the game's own tests
    float verticalScale = 1.0f;         ///< sphere space to world space
    float inverseVerticalScale = 1.0f;  ///< world space to sphere space
    std::uint32_t mask = 0;
    kesh::Vec3f worldStart;
    kesh::Vec3f worldEnd;
    kesh::Vec3f sphereStart;
    kesh::Vec3f sphereEnd;
};

}  // namespace vorn
