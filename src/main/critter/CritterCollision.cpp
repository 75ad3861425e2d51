/*
 * Answers collision queries against a critter and probes the ground beneath it. A moving sphere
 * meets an ellipsoid, a resting one a ball as wide as the diagonal of the bounds, a segment or an
 * upright box the bounds themselves, and a turned box either the skeleton or up to three spheres.
 * `answersQuery` weighs the mask and who is asking, and `markHit` names the critter as the thing
 * hit. `zProbe` goes the other way and asks the thing tree about the world, with critters masked
 * out.
 */
#include "elem/vorn/body/Body.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

namespace collision = plim::collision;

/// What a critter's surface reports itself as.
constexpr std::uint32_t kCritterSurface = collision::kAny | collision::kSolid | collision::kSlippery;
/// Ground that only a corner line of a child's probe finds fails this steep or steeper (just under cos 45 degrees).
constexpr float kSteepestGroundZ = 0.7071f;
/// The corner lines of a child's ground probe stand this share of its radius from the centre.
constexpr float kCornerProbeShare = 0.8f;

void markHit(const Critter* critter, vorn::SimCollisionResult* result) {
    result->groundType = {};
    result->groundType.flags = kCritterSurface;
    result->hitThing = const_cast<Critter*>(critter);
}

/// A sphere, in the box's own frame, against the box.
bool sphereMeetsBox(const kesh::Vec3f& centre, float radius, const kesh::BoundingBox& box,
                    kesh::CollisionResult* result) {
    // Clamping the centre to the box gives the nearest point of the box. A centre inside is its
    // own nearest point, so the distance is 0, the normal falls back to the frame's z axis and the
    // depth is the full radius. With radius 1 and a centre 0.6 off a face, the depth is 0.4.
    const kesh::Vec3f nearest = kesh::componentMin(kesh::componentMax(centre, box.min), box.max);
    const kesh::Vec3f away = centre - nearest;
    const float distance = away.length();
    if (distance > radius)
        return false;
    result->point = nearest;
    result->normal = distance > 0 ? away / distance : kesh::Vec3f::unitZ;
    result->depth = radius - distance;
    result->time = 0;
    return true;
}

}  // namespace

float Critter::getCollisionRadius() const {
    return scale * species->baseCollisionRadius;
}

float Critter::bodyZRadius() const {
    return getCollisionRadius() * species->collisionAspectRatio;
}

// `kSkipCritters` wins over the other bits. With `collidePlayer` off only the active player is
// refused; a query with no asker is still answered.
bool Critter::answersQuery(std::uint32_t mask, const vorn::Thing* asker) const {
    if (!solid || (mask & collision::kSkipCritters) || !(mask & (collision::kSolid | collision::kAny)))
        return false;
    return collidePlayer || !asker || asker != vorn::g_sim->activePlayer;
}

bool Critter::collideMovingSphere(const vorn::MovingSphereCollisionData& sweep,
                                  vorn::SimCollisionResult* result) const {
    const float r = getCollisionRadius();
    if (r == 0 || !answersQuery(sweep.mask, sweep.mover))
        return false;
    // Both ellipsoids become spheres when the vertical axis is scaled by k.
    const float sweptHalfHeight = sweep.verticalRadius > 0 ? sweep.verticalRadius : sweep.radius;
    // Makes the summed half-heights equal to the summed radii. With r 1, aspect 2, swept radius
    // 0.5 and swept half-height 1, k is 1.5 / 3 = 0.5.
    const float k = (r + sweep.radius) / (r * species->collisionAspectRatio + sweptHalfHeight);
    const auto squash = [k](kesh::Vec3f point) {
        point.z *= k;
        return point;
    };
    const kesh::Vec3f centre = squash(getPosition());
    if (!kesh::collideMovingSpheres(squash(sweep.worldStart), squash(sweep.worldEnd), sweep.radius, centre, centre, r,
                                    result))
        return false;
    result->point.z /= k;
    result->depth /= k;
    // Normals scale inversely to points: z of the point is divided by k, so z of the normal is
    // multiplied by it, and the length is then put back to 1.
    result->normal.z *= k;
    result->normal = result->normal.normalized();
    markHit(this, result);
    return true;
}

bool Critter::collideSphere(const kesh::Vec3f& centre, float radius, std::uint32_t mask,
                            vorn::SimCollisionResult* result) const {
    if (!answersQuery(mask, result ? result->asker : nullptr))
        return false;
    // Half the diagonal of the bounds: a box of 3 by 4 by 12 gives 6.5.
    const float ownRadius = getBooBounds().size().length() * 0.5f;
    const kesh::Vec3f away = centre - getPosition();
    const float distance = away.length();
    if (distance >= ownRadius + radius)
        return false;
    result->normal = distance > 0 ? away / distance : kesh::Vec3f::unitZ;
    result->point = getPosition() + result->normal * ownRadius;
    result->depth = ownRadius + radius - distance;
    result->time = 0;
    markHit(this, result);
    return true;
}

bool Critter::collideSegment(const kesh::Vec3f& from, const kesh::Vec3f& to, std::uint32_t mask,
                             vorn::SimCollisionResult* result) const {
    // The mask rules of `answersQuery` without the asker, so `collidePlayer` makes no difference
    // to a segment.
    if (!solid || (mask & collision::kSkipCritters) || !(mask & (collision::kSolid | collision::kAny)))
        return false;
    if (!kesh::collideAABBSegment(from, to, getBooBounds(), result))
        return false;
    markHit(this, result);
    return true;
}

bool Critter::collideBox(const kesh::BoundingBox& box, std::uint32_t mask, vorn::SimCollisionResult* result) const {
    if (!answersQuery(mask, result ? result->asker : nullptr) || !box.overlaps(getBooBounds()))
        return false;
    result->point = getPosition();
    result->normal = box.center() - getPosition();
    markHit(this, result);
    return true;
}

bool Critter::collideBox(const kesh::BoundingBox& box, const kesh::DualMat4f& frames, std::uint32_t /*mask*/,
                         plim::PlimCollisionResult* result) const {
    if (species->useSkeletonCollision)
        return body && body->collideBox(getWorldMatrixNoScale(), scale, box, frames, result);
    const float r = getCollisionRadius();
    const kesh::Vec3f centre = frames.inverse.transformPoint(getPosition());
    bool hit = sphereMeetsBox(centre, r, box, result);
    const float aspect = species->collisionAspectRatio;
    if (!hit && aspect > 1) {
        // Two more spheres, above and below, make up the height. With r 1 and aspect 2 they stand
        // 1 from the centre and reach 2, which equals `bodyZRadius`. An aspect of 1 or less needs
        // only the middle one.
        const kesh::Vec3f up = frames.inverse.transformVector(kesh::Vec3f::unitZ) * ((aspect - 1) * r);
        hit = sphereMeetsBox(centre + up, r, box, result) || sphereMeetsBox(centre - up, r, box, result);
    }
    if (hit) {
        result->point = frames.forward.transformPoint(result->point);
        result->normal = frames.forward.transformVector(result->normal);
        result->groundType = {};
        result->groundType.flags = kCritterSurface;
    }
    return hit;
}

bool Critter::zProbe(const kesh::Vec3f& from, const kesh::Vec3f& to, std::uint32_t mask,
                     vorn::SimCollisionResult* result) const {
    // Keeps critters, the probing one included, from being found as ground.
    const std::uint32_t probeMask = mask | collision::kSkipCritters;
    vorn::ThingTree& tree = *vorn::g_sim->thingTree;
    // Ground struck by the centre line is ground, however steep.
    if (tree.collideSegment(this, from, to, probeMask, result))
        return result->hitThing != nullptr;
    *result = {};
    if (!isChild())
        return false;
    // A child standing over the edge of a ledge is held by it, unless that edge is a slope too steep to stand on.
    const float d = species->baseCollisionRadius * kCornerProbeShare;
    bool found = false;
    // `d` is the offset along x and along y: a base radius of 0.5 gives 0.4 each way, about 0.57
    // from the centre line.
    for (const kesh::Vec3f corner : {kesh::Vec3f{d, d, 0}, {d, -d, 0}, {-d, d, 0}, {-d, -d, 0}}) {
        vorn::SimCollisionResult probe;
        probe.asker = this;
        // The smallest time wins, which on a downward probe is the highest ground. Only the
        // winner's slope is judged at the end, even if another corner found flatter ground.
        if (tree.collideSegment(this, from + corner, to + corner, probeMask, &probe) &&
            (!found || probe.time < result->time)) {
            *result = probe;
            found = true;
        }
    }
    if (!found)
        return false;
    // Puts the point back on the centre line, at the height of the corner's hit. On a probe from z
    // 10 to z 6, a time of 0.25 gives z 9.
    result->point = from + (to - from) * result->time;
    return result->normal.z > kSteepestGroundZ && result->hitThing;
}

}  // namespace game
