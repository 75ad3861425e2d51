/*
 * Flies a ball that bounces off what it hits, then fades out and destroys itself once its bounces
 * are spent. Each tick handles the fade, then the bopper's muzzle, and then the ordinary
 * projectile step, which the base class carries out. An impact deals damage, uses up a bounce and
 * turns the flight through the same reflection as the muzzle. Both kinds of contact reach that
 * reflection as a collision result holding a point and a normal.
 */
#include "main/enemies/YarnBall.h"

#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/nodes/TransformNode.h"
#include "elem/vorn/scene/Renderable.h"
#include "main/ai/AIMission.h"
#include "main/critter/Critter.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/items/Invention.h"
#include "main/items/InventionData.h"
#include "main/items/ItemEffects.h"
#include "main/items/ProjectileData.h"
#include "main/player/ActionTester.h"

#include <algorithm>

namespace game {

namespace {

// Gives the fallback for a zero vector, which has no direction and would otherwise be divided by
// zero.
kesh::Vec3f unitOr(const kesh::Vec3f& v, const kesh::Vec3f& fallback) {
    const float length = v.length();
    return length > 0 ? v / length : fallback;
}

}  // namespace

YarnBall::YarnBall(const kesh::Vec3f& position, const plim::CellID& cell, const kesh::Vec3f& velocity,
                   const kesh::Vec3f& acceleration, vorn::Thing* owner)
    : Projectile(position, cell, velocity, acceleration, owner) {}

void YarnBall::init(ProjectileData* ballKind, vorn::EffectFlags effectFlags, int lifetime) {
    initWithEffectHandle(nullptr, ballKind, effectFlags, lifetime);
    if (ballKind) {
        const vorn::ConfigTable& config = ballKind->config;
        fadeTime = config.getFloat("fadeTime", 0.5f);
        elasticity = config.getFloat("elasticity", 0.5f);
        // The count is read as a float and cut to a whole number, so 2.9 means 2 bounces. With 0
        // the ball starts to fade on its first tick.
        bouncesLeft = static_cast<int>(config.getFloat("numBounces", 1.0f));
        hurtOnFade = config.getBool("hurtOnFade", true);
    }
    // Set after the table is read, so that the fade starts from the configured time.
    fadeTimer = fadeTime;
}

float YarnBall::halfSize() const {
    return kind ? kind->size * 0.5f : 0.0f;
}

void YarnBall::updateTask() {
    const float dt = getScheduler()->getFrameTime();
    // The ball goes on flying while it fades. With a fadeTime of 0.5 s and ticks of 0.25 s, the
    // alpha is 1, then 0.5, and the third tick destroys the ball and skips the rest of the update.
    if (bouncesLeft <= 0) {
        if (fadeTimer <= 0) {
            destroy();
            return;
        }
        for (vorn::Renderable* renderable : renderables)
            renderable->setLODAlpha(fadeTime > 0 ? fadeTimer / fadeTime : 0);
        fadeTimer -= dt;
    }
    vorn::SimCollisionResult muzzle;
    if (findBopperMuzzleCollison(&muzzle)) {
        // The bopper returns the ball at full speed and uses up no bounce. The controlled child
        // becomes its owner, so onImpact sends later hits as Shot rather than EnemyProjectile.
        makeBallBounce(muzzle, 1.0f);
        owner = AIMission::controlledChild();
    }
    Projectile::updateTask();
}

// The impact leaves the ball where it was before this tick's step, and the bounce measures what is left of the step
// from there.
void YarnBall::onImpact(const vorn::SimCollisionResult& result) {
    vorn::Thing* hit = result.hitThing;
    // Tested before the count goes down, so the last counted bounce still hurts. With one bounce
    // and hurtOnFade off, the first impact does damage and the second does none.
    if (hit && (bouncesLeft > 0 || hurtOnFade)) {
        const vorn::Thing* sender = owner.get();
        const DamageType type = sender && !isPlayableChild(sender) ? DamageType::EnemyProjectile : DamageType::Shot;
        hit->onMessage(WendleDamageMessage(nullptr, result.point, damage, type, hit->getPos() - result.point));
    }
    // The effects take the velocity of arrival, so they must come before makeBallBounce changes
    // it.
    if (hit && hit->isCritter())
        createCritterHitEffect(velocity);
    else
        createWallHitEffect(velocity);
    if (bouncesLeft > 0)
        --bouncesLeft;
    makeBallBounce(result, elasticity);
    updateEffectOrigin();
    scheduleNextTick(*this);
}

void YarnBall::makeBallBounce(const vorn::SimCollisionResult& contact, float bounce) {
    const float speed = velocity.length();
    // A ball at rest keeps its zero vector here. Its remaining step is then zero or less, so the
    // function returns before the division by speed further down.
    const kesh::Vec3f u = speed != 0 ? velocity / speed : velocity;
    const kesh::Vec3f n = contact.normal;
    const kesh::Vec3f from = position;
    const kesh::Vec3f reflected = u - n * (2 * kesh::dot(u, n));
    velocity = reflected * speed * bounce;
    // The centre rests half a size off the surface, so that the ball touches it without sinking
    // in.
    const kesh::Vec3f p = contact.point + n * halfSize();
    // What is left of the tick's step after reaching the contact. At speed 10 with a 0.1 s tick
    // the step is 1; if 0.4 went on the way there, 0.6 remains, and a bounce of 0.5 turns it into
    // 0.3 along the reflected way.
    const float rest = speed * getScheduler()->getFrameTime() - (from - p).length();
    if (rest <= 0) {
        position = p;
        return;
    }
    kesh::Vec3f m = acceleration * (rest / speed) + reflected * rest * bounce;
    // Acceleration can turn the remaining move into the surface. Taking out the part along the
    // normal lets the ball slide instead.
    if (kesh::dot(unitOr(m, m), n) < 0)
        m -= n * (kesh::dot(m, n) / kesh::dot(n, n));
    position = p + m;
}

bool YarnBall::findBopperMuzzleCollison(vorn::SimCollisionResult* result) const {
    const Critter* child = AIMission::controlledChild();
    const Invention* bopper = child && child->isHolding("bopper") ? child->getHeldThing() : nullptr;
    const vorn::TransformNode* marker =
        bopper && bopper->getEffect() ? bopper->getEffect()->getInputTransform("m_marker") : nullptr;
    if (!marker)
        return false;
    const float radius = InventionData::getInventionData().bopper.bopperRadius;
    const kesh::Vec3f muzzle = marker->getWorldTransform().translation();

    const float dt = getScheduler()->getFrameTime();
    const kesh::Vec3f p0 = position;
    // Predicts this tick's straight step, with the acceleration added to the velocity first.
    const kesh::Vec3f p1 = p0 + (velocity + acceleration * dt) * dt;
    const float length = (p1 - p0).length();
    if (length == 0)
        return false;
    const kesh::Vec3f along = (p1 - p0) / length;

    kesh::Mat4f origin;
    bopper->getEffectOrigin(&origin);
    const kesh::Vec3f axis = unitOr(muzzle - origin.translation(), kesh::Vec3f::zero);
    // The muzzle is treated as a disc facing along the axis. Zero means that the flight runs
    // parallel to the disc, or that the axis has no length, so there is no crossing to find.
    const float facing = kesh::dot(along, axis);
    if (facing == 0)
        return false;
    const kesh::Vec3f crossing = p0 + along * (kesh::dot(muzzle - p0, axis) / facing);
    // Lets the crossing lie up to half a size beyond either end of the step. With a half size of
    // 0.25 and a step of 0.5 the reach is 0.75, which accepts crossings from 0.25 behind the start
    // to 0.25 past the end.
    const float reach = halfSize() + length;
    if ((crossing - p0).length() > reach || (crossing - p1).length() > reach)
        return false;
    const float offCentre = (crossing - muzzle).length();
    if (offCentre > halfSize() + radius)
        return false;
    // Past the muzzle's radius the ball has met the rim and is knocked outwards; within it the
    // ball goes back along the axis. Only the normal and the point are filled in, which is what
    // makeBallBounce reads.
    result->normal = offCentre > radius ? (crossing - muzzle) / offCentre : axis;
    result->point = crossing;
    return true;
}

// Keeps the bare pointer, which updateTask uses on each fading tick, so a renderable must be
// deregistered before it goes away.
void YarnBall::registerEffectRenderable(vorn::Renderable* renderable) {
    renderables.push_back(renderable);
}

void YarnBall::deregisterEffectRenderable(vorn::Renderable* renderable) {
    // A renderable that is not in the list is ignored.
    auto found = std::find(renderables.begin(), renderables.end(), renderable);
    if (found != renderables.end())
        renderables.erase(found);
}

}  // namespace game
