// What the boss behaviours share: level lookups by numbered name, effects at a marker, turning to the player and
// launching their missiles.
#pragma once

#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/math/Quat4f.h"
#include "elem/vorn/graph/EffectHandle.h"

#include <vector>

namespace vorn {
class LocatorNode;
class Node;
}  // namespace vorn

namespace game {

class AIDispatch;
class Critter;

/// The level's shape nodes `format`1, `format`2, ... (a printf format with one int) up to the first missing number,
/// or up to `limit` of them.
std::vector<vorn::Node*> findNumberedNodes(const char* format, int limit = 1000);
/// The same, keeping only locators; a node of another kind ends the list as a missing one does.
std::vector<vorn::LocatorNode*> findNumberedLocators(const char* format, int limit = 1000);
/// The level's locator of that shape name, or null.
vorn::LocatorNode* findShapeLocator(const char* name);

/// The world transform of the body marker, or the critter's own world matrix when its body lacks the marker.
kesh::Mat4f markerOrWorldMatrix(const Critter& critter, const char* marker);
/// Starts a one-shot effect at `origin` in the critter's cell; nothing for a null or empty name.
void startEffectAt(const char* name, const kesh::Mat4f& origin, const Critter& critter);
void startEffectAt(const char* name, const kesh::Vec3f& position, const Critter& critter);

/// The body's animation progress from 0 to 1; 1 without a body.
float animProgress(const Critter& critter);

/// The orientation turned towards `direction` by at most `rate` degrees per second over one tick; `aligned` tells
/// whether it got there.
kesh::Quat4f turnedTowards(const Critter& critter, const kesh::Vec3f& direction, float rate, bool* aligned = nullptr);
/// Turns towards the point and holds the character where it stands (a warp in place) for this tick.
void turnInPlaceTowards(AIDispatch& dispatch, const kesh::Vec3f& point, float rate);

/// Launches the projectile kind of that name from `start`; nothing for a kind that is not in `projectiles`.
void launchMissile(Critter& owner, const char* kind, const kesh::Vec3f& start, const kesh::Vec3f& velocity,
                   const kesh::Vec3f& acceleration, vorn::EffectFlags effectFlags);
/// Throws a bouncing barrel of that projectile kind; nothing for an unknown kind.
void throwBarrel(Critter& owner, const char* kind, const kesh::Vec3f& start, const kesh::Vec3f& velocity,
                 const kesh::Vec3f& acceleration, float spin);

/// A chance of one in `oneIn` hundred: `kesh::rrand(0, 100) < percent`.
bool percentChance(float percent);

}  // namespace game

namespace game {
/// A patrol control without path or walk mission that stands guard until it sees the player, then pushes `attack`.
void pushStandingGuard(AIDispatch* dispatch, void (*attack)(AIDispatch*));
}  // namespace game
