/*
 * Moves a barrel one frame at a time under its own gravity, tests each step against solid things,
 * and either bounces it or hands the hit to `onImpact`. `updateTask` drives the motion and books
 * its own next tick, so an early return there books none. `updateEffectOrigin` turns the stored
 * position, the velocity and the accumulated spin into the effect's matrix, so it has to run after
 * the position is stored.
 */
#include "main/objects/BouncingBarrel.h"

#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/Thing.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/items/ItemEffects.h"
#include "main/items/ProjectileData.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr float kFloorProbeDepth = 2.0f;

/// Stands in for the barrel, which is no world thing, as the asker of its collision queries.
class QueryThing : public vorn::Thing {};

}  // namespace

BouncingBarrel::BouncingBarrel(const kesh::Vec3f& position, const plim::CellID& cell, const kesh::Vec3f& velocity,
                               const kesh::Vec3f& target, vorn::Thing* owner, float spinRate)
    : Projectile(position, cell, velocity, target, owner), spinRate(spinRate) {}

BouncingBarrel* makeBouncingBarrel(const kesh::Vec3f& position, const plim::CellID& cell, const kesh::Vec3f& velocity,
                                   const kesh::Vec3f& target, vorn::Thing* owner, float spinRate) {
    return new BouncingBarrel(position, cell, velocity, target, owner, spinRate);
}

void BouncingBarrel::updateTask() {
    if (stopped)
        return;
    const float dt = getScheduler()->getFrameTime();
    // Gravity enters the velocity before the step uses it, and the clamp bounds only the fall: at
    // -19.9 with a frame of 0.05 s the sum is -20.9, which becomes -20.
    velocity.z = std::max(velocity.z - kGravity * dt, -kMaxFallSpeed);
    kesh::Vec3f next = position + velocity * dt;
    if (vorn::Cell* from = vorn::g_sim->getCell(cell)) {
        vorn::Cell* reached = from->getNextCell(position, next);
        cell = reached ? vorn::g_sim->getCellID(reached) : plim::CellID::INVALID;
    }

    const QueryThing asker;
    vorn::SimCollisionResult hit;
    const vorn::ThingTree& tree = *vorn::g_sim->thingTree;
    const bool found = collisionRadius == 0.0f
                           ? tree.collideSegment(&asker, position, next, plim::collision::kSolid, &hit)
                           : tree.collideSphere(&asker, nullptr, next, collisionRadius, plim::collision::kSolid, &hit);
    if (found && hit.hitThing != owner.get()) {
        const bool critter = hit.hitThing && hit.hitThing->isCritter();
        if (critter || hit.normal.z <= kWallNormalZ) {
            onImpact(hit);
            return;
        }
        // Only the vertical speed changes: a fall at -10 leaves at 8. The height is rebuilt from
        // the contact point, so that the rise starts a radius above the ground and not from inside
        // it.
        velocity.z = -velocity.z * kBounce;
        next.z = hit.point.z + collisionRadius + velocity.z * dt;
    }
    position = next;
    updateEffectOrigin();
    scheduleNextTick(*this);
}

void BouncingBarrel::updateEffectOrigin() {
    // Each call adds one frame's turn, even without an effect, so a second call in the same frame
    // would turn the barrel twice as far.
    spinAngle += spinRate * getScheduler()->getFrameTime();
    if (!effect)
        return;
    const kesh::Quat4f facing =
        velocity.lengthSquared() > 0.0f ? vorn::coords::orient(velocity, 0.0f) : kesh::Quat4f::identity;
    // A half-angle quaternion about X: at a spin angle of pi it is (1, 0, 0, 0), half a turn.
    const kesh::Quat4f roll(std::sin(spinAngle / 2), 0.0f, 0.0f, std::cos(spinAngle / 2));
    effect->setEffectOrigin((facing * roll).toMatrix4(position));
}

void BouncingBarrel::createWallHitEffect(kesh::Vec3f) const {
    if (kind)
        createHitEffect(kind->wallHitEffect);
}

void BouncingBarrel::createCritterHitEffect(kesh::Vec3f) const {
    if (kind)
        createHitEffect(kind->critterHitEffect);
}

void BouncingBarrel::createHitEffect(const std::string& name) const {
    const QueryThing asker;
    vorn::SimCollisionResult floor;
    // With no floor within this depth, as high in a throw, the effect starts at the barrel itself.
    const kesh::Vec3f below = position - kesh::Vec3f(0.0f, 0.0f, kFloorProbeDepth);
    const bool onFloor =
        vorn::g_sim->thingTree->collideSegment(&asker, position, below, plim::collision::kSolidWorld, &floor);
    const kesh::Mat4f origin = kesh::Mat4f::fromTranslation(onFloor ? floor.point : position);
    playEffectOnce(name.c_str(), origin, cell, kProjectileEffectFlags);
}

}  // namespace game
