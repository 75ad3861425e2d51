// Questions that characters, the AI and bosses ask of the world: whom a blow reaches, what a line meets, where to
// appear.
#pragma once

#include "elem/kesh/geometry/BoundingBox.h"
#include "elem/kesh/math/Mat4f.h"
#include "elem/vorn/world/Features.h"

namespace vorn {
class Thing;
}

namespace game {

struct WendleDamageMessage;

/// An oriented box: `box` lies in a space of its own, which `frames.forward` takes to the world.
struct DamageShape {
    kesh::DualMat4f frames;
    kesh::BoundingBox box;
};

/// Sends every thing that the shape touches, but the sender, the blow, at the point where the shape meets it (world
/// space). A character's blow does not reach a character behind a wall.
void damageWorld(DamageShape* shape, const WendleDamageMessage& message);

/// The first thing, in the order of the thing tree and not of distance, that the segment hits with `collisionMask` and
/// that has one of `featureMask`; never `ignore`. Null when there is none.
vorn::Thing* searchSegmentForFeature(const kesh::Vec3f& from, const kesh::Vec3f& to, unsigned int collisionMask,
                                     unsigned int featureMask, const vorn::Thing* ignore);

/// One of the level's locators `prefix`1 to `prefix``count`, at random among those farther than `minDistance` from
/// `point`; a missing one stands at the origin. The origin when none qualifies.
kesh::Vec3f getRandomLocatorNodePos(const char* prefix, int count, float minDistance, kesh::Vec3f point);

}  // namespace game
