#pragma once

#include "elem/kesh/geometry/BoundingBox.h"
#include "elem/kesh/math/Color.h"

namespace game {

/// The shape with which a character moves through the world: a box carried above the feet on a stick, so that ledges
/// lower than the stick do not block it. `position` is the character's, in world space.
struct Popsicle {
    void getPopsicleBounds(const kesh::Vec3f& position, kesh::BoundingBox& bounds) const;
    /// From the top of the box to the foot of the stick.
    void getStickSegment(const kesh::Vec3f& position, kesh::Vec3f& top, kesh::Vec3f& bottom) const;
    void debugDraw(const kesh::Vec3f& position, const kesh::Color4f& color) const;

    kesh::Vec3f centre;  ///< of the box, from the position
    kesh::Vec3f size;    ///< the box's full extents
    float stickLength = 0;
};

}  // namespace game
