/*
 * Moves thrown and fired objects one step per scheduler tick and turns hits into damage and
 * effects. The constructor enters each object in a shared list, and initWithEffectHandle schedules
 * the first tick. From then on each tick has to ask for the next one, so a path that returns
 * without scheduling ends the motion. updateTask checks the reasons to end before fly moves
 * anything, and fly hands hits to the virtual onImpact. The derived kinds can postpone their
 * deletion to a later tick.
 */
#include "main/items/Projectile.h"

#include "elem/kesh/memory/StackMem.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/Thing.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/critter/Critter.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/framework/GameFeatures.h"
#include "main/items/ItemEffects.h"
#include "main/items/ProjectileData.h"
#include "main/player/ActionTester.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

namespace {

constexpr float kReflectGravity = 20.0f;
constexpr vorn::FeatureMask kDeadCritter = 0x4;  ///< set on a critter once its owner has counted it dead

std::vector<Projectile*>& liveProjectiles() {
    static std::vector<Projectile*> s_projectiles;
    return s_projectiles;
}

vorn::GameStateVar& trackForceConstant() {
    static vorn::GameStateVar variable("* projectile track force constant", 150.0f);
    return variable;
}

kesh::DebugOption s_debugProjectile("debug projectile", 0, 0, 2);

constexpr float kSlideRebound = 1.22f;
constexpr float kFloorProbeAbove = 2.0f;
constexpr float kFloorProbeBelow = 8.0f;
constexpr float kDefaultStickTicks = 40.0f;

}  // namespace

/// Asks the flight's collision queries, so that no real thing is left out of them.
class DummyThing : public vorn::Thing {};

Projectile* Projectile::make(const kesh::Vec3f& position, const plim::CellID& cell, const kesh::Vec3f& impulse,
                             const kesh::Vec3f& acceleration, vorn::Thing* owner) {
    return new Projectile(position, cell, impulse, acceleration, owner);
}

Projectile::Projectile(const kesh::Vec3f& position, const plim::CellID& cell, const kesh::Vec3f& impulse,
                       const kesh::Vec3f& acceleration, vorn::Thing* owner)
    : kesh::Task(vorn::g_sim->gameScheduler, kPriority), cell(cell), position(position), velocity(impulse),
      acceleration(acceleration), owner(owner),
      trackForceConstant(static_cast<std::uint32_t>(game::trackForceConstant().get())) {
    liveProjectiles().push_back(this);
}

// This also runs for the derived kinds, so every deletion leaves the shared list. Unscheduling
// keeps the scheduler from ticking a deleted object.
Projectile::~Projectile() {
    std::erase(liveProjectiles(), this);
    owner = nullptr;
    effect.reset();
    unschedule();
}

void Projectile::cleanup() {
    // Each delete removes its object from the list through the destructor, which is what ends the
    // loop. Taking the front anew avoids iterating over a vector that shrinks meanwhile.
    while (!liveProjectiles().empty())
        delete liveProjectiles().front();
}

const std::vector<Projectile*>& Projectile::live() {
    return liveProjectiles();
}

int Projectile::liveCount() {
    return static_cast<int>(liveProjectiles().size());
}

kesh::Vec3f Projectile::calcImpulse(kesh::Vec3f from, kesh::Vec3f to, float angle, float gravity) {
    const float g = gravity > 0.0f ? -gravity : gravity;
    const kesh::Vec3f d = to - from;
    const float h = std::sqrt(d.x * d.x + d.y * d.y);
    if (g == 0.0f)
        return {};
    // This is the square of the flight time. For a level target 10 away, at 45 degrees under
    // gravity 20, it is (2 / -20) * (0 - 10) = 1, and the speed becomes 10 / (0.707 * 1), about
    // 14.1. The negated test below also turns away NaN.
    const float drop = (2.0f / g) * (d.z - h * std::tan(angle));
    if (!(drop > 0.0f))
        return {};
    const float speed = h / (std::cos(angle) * std::sqrt(drop));
    if (!std::isfinite(speed))
        return {};
    const kesh::Vec3f direction = vorn::coords::orient(vorn::coords::heading(d), angle, 0.0f).transformYAxis();
    return direction.normalized() * speed;
}

void Projectile::initWithEffectHandle(vorn::EffectHandle* handle, ProjectileData* newKind, vorn::EffectFlags flags,
                                      int lifetime) {
    if (!newKind) {
        // The handle may be the one this object already owns; deleting it here would leave the
        // unique_ptr to free it again.
        if (handle && handle != effect.get()) {
            handle->stop(true);
            delete handle;
        }
        return;
    }
    kind = newKind;
    // The impulse becomes a velocity here, so a kind of mass 2 launched with 30 flies at 15. A
    // second call would divide again.
    velocity = velocity * (1.0f / kind->mass);
    ignoreCollisionTicks = static_cast<int>(kind->config.getFloat("ignoreCollisionTicks", 0.0f));
    collisionRadius = kind->config.getFloat("collisionRadius", 0.0f);
    hasLifetime = lifetime != 0;
    if (hasLifetime)
        expiryTick = getScheduler()->getCurrentFrame() + static_cast<std::uint32_t>(lifetime);

    kesh::Mat4f origin;
    calcMatrix(&origin, {});
    // Resetting a unique_ptr to the pointer it already holds would delete the effect in use. A
    // null handle drops any old effect.
    if (handle != effect.get())
        effect.reset(handle);
    damage = kind->damage;
    scheduleNextTick(*this);
    if (!effect) {
        effect = std::make_unique<vorn::EffectHandle>();
        effect->init(kind->name.c_str(), plim::CellSet::of(cell), flags, this, &origin);
    } else {
        effect->attach(this);
    }
}

void Projectile::updateTask() {
    // Returning without scheduling leaves a stopped projectile inert in the live list until
    // something deletes it.
    if (stopped)
        return;
    // Nothing is left to show or to fly once the flight effect has ended by itself.
    if (!effect || effect->empty()) {
        destroy();
        return;
    }
    if (hasLifetime && getScheduler()->getCurrentFrame() >= expiryTick) {
        onTimeOut();
        return;
    }
    fly();
}

void Projectile::fly() {
    if (tracking) {
        if (!target || target->hasAnyFeature(kDeadCritter)) {
            tracking = false;
        } else {
            // The aim is the position stored when tracking began. With velocity (10, 0, 0) and the
            // target straight along y this is (-10, 10, 0), so a step of 0.1 s gives (9, 1, 0):
            // the path bends gradually.
            acceleration = (targetPosition - position).normalized() * velocity.length() - velocity;
        }
    }
    const float dt = getScheduler()->getFrameTime();
    // The step needs the velocity from before this tick, so it is computed first: rising at 10
    // under -20 for 0.1 s gains 1 - 0.1 = 0.9, and the velocity then drops to 8.
    const kesh::Vec3f next = position + velocity * dt + (acceleration * (0.5f * dt)) * dt;
    velocity += acceleration * dt;

    // A projectile in no cell stays in none.
    if (vorn::Cell* from = vorn::g_sim->getCell(cell)) {
        vorn::Cell* reached = from->getNextCell(position, next);
        cell = reached ? vorn::g_sim->getCellID(reached) : plim::CellID::INVALID;
    }
    if (ignoreTargetTicks != 0)
        --ignoreTargetTicks;
    // Counted down before the test, so a value of 3 skips the hits of two steps and the third can
    // hit.
    if (ignoreCollisionTicks != 0)
        --ignoreCollisionTicks;

    if (ignoreCollisionTicks == 0) {
        const DummyThing placeholder;
        vorn::SimCollisionResult hit;
        const vorn::ThingTree& tree = *vorn::g_sim->thingTree;
        bool found =
            collisionRadius == 0.0f
                ? tree.collideSegment(&placeholder, position, next, plim::collision::kSolid, &hit)
                : tree.collideSphere(&placeholder, nullptr, next, collisionRadius, plim::collision::kSolid, &hit);
        // While homing, whatever is not the target is flown through, and so is the target until
        // its ticks have run out.
        if (found && tracking && (hit.hitThing != target || ignoreTargetTicks != 0))
            found = false;
        if (found && hit.hitThing != owner.get()) {
            // onImpact may delete this object, so nothing of it may be touched after the call.
            onImpact(hit);
            return;
        }
    }
    position = next;
    updateEffectOrigin();
    scheduleNextTick(*this);
}

void Projectile::onImpact(const vorn::SimCollisionResult& result) {
    position = result.point;
    vorn::Thing* hit = result.hitThing;
    // These projectiles vanish on a playable child with neither damage nor hit effect;
    // damageAround spares children near other impact points for the same owner.
    if (ownerIsMaren() && isPlayableChild(hit)) {
        destroy();
        return;
    }
    if (damage != 0)
        damageAround(result.point);
    // A hit without a thing, or on one that is no critter, counts as a wall. A blocking critter
    // sends back a copy, and this projectile is deleted regardless.
    const Critter* critter = hit ? hit->isCritter() : nullptr;
    if (!critter)
        createWallHitEffect(result.normal);
    else if (!critter->blocking)
        createCritterHitEffect(result.normal);
    else
        createReflectEffect(result.normal, hit);
    destroy();
}

bool Projectile::ownerIsMaren() const {
    return owner && owner->hasAnyFeature(feature::kMaren);
}

void Projectile::damageAround(const kesh::Vec3f& point) const {
    const float size = kind ? kind->size : 0.0f;
    vorn::Thing* sender = owner.get();
    // Without an owner the damage counts as a Shot. After a reflection the owner is the reflector,
    // so a shot sent back by an enemy deals EnemyProjectile.
    const DamageType type = sender && !isPlayableChild(sender) ? DamageType::EnemyProjectile : DamageType::Shot;
    kesh::StackArray<vorn::Thing*> things;
    vorn::g_sim->thingTree->find(kesh::BoundingBox::around(point, size), things);
    const bool spareChildren = ownerIsMaren();
    for (vorn::Thing* thing : things) {
        if (thing == sender || (spareChildren && isPlayableChild(thing)))
            continue;
        thing->onMessage(WendleDamageMessage(sender, point, damage, type, thing->getPos() - point));
    }
}

void Projectile::onTimeOut() {
    createWallHitEffect({});
    destroy();
}

void Projectile::stop() {
    if (effect)
        effect->stop(true);
    stopped = true;
}

void Projectile::destroy() {
    stop();
    delete this;
}

void Projectile::updateEffectOrigin() {
    if (!effect)
        return;
    kesh::Mat4f origin;
    calcMatrix(&origin, {});
    effect->setEffectOrigin(origin);
}

void Projectile::calcMatrix(kesh::Mat4f* matrix, kesh::Vec3f direction) const {
    const kesh::Vec3f forward = direction.lengthSquared() > 0.0f ? direction : velocity;
    const kesh::Quat4f orientation =
        forward.lengthSquared() > 0.0f ? vorn::coords::orient(forward, 0.0f) : kesh::Quat4f{0, 0, 0, 1};
    *matrix = orientation.toMatrix4(position);
}

void Projectile::playEffect(const std::string& name, kesh::Vec3f direction) const {
    if (name.empty())
        return;
    kesh::Mat4f origin;
    calcMatrix(&origin, direction);
    playEffectOnce(name.c_str(), origin, cell, kProjectileEffectFlags);
}

void Projectile::createWallHitEffect(kesh::Vec3f direction) const {
    if (kind)
        playEffect(kind->wallHitEffect, direction);
}

void Projectile::createCritterHitEffect(kesh::Vec3f direction) const {
    if (kind)
        playEffect(kind->critterHitEffect, direction);
}

void Projectile::createReflectEffect(kesh::Vec3f normal, vorn::Thing* reflector) const {
    // The copy leaves straight along the normal instead of being mirrored: arriving at speed 12,
    // from whatever angle, gives an impulse of length 12.
    const kesh::Vec3f impulse = normal.lengthSquared() > 0.0f ? normal.normalized() * velocity.length() : normal;
    Projectile* reflected = make(position, cell, impulse, {0, 0, -kReflectGravity}, reflector);
    reflected->initWithEffectHandle(nullptr, kind, vorn::EffectFlag::StopOnRelease, 0);
}

bool Projectile::trackTarget(vorn::Thing* thing, unsigned ticks) {
    if (!thing || !thing->isCritter()) {
        tracking = false;
        return false;
    }
    target = thing;
    tracking = true;
    targetPosition = thing->getPos();
    ignoreTargetTicks = static_cast<int>(ticks);
    return true;
}

bool Projectile::findTarget(float radius) {
    kesh::StackArray<vorn::Thing*> things;
    vorn::g_sim->thingTree->find(kesh::BoundingBox::around(position, radius), things);
    const auto found =
        std::find_if(things.begin(), things.end(), [](vorn::Thing* thing) { return thing->isCritter(); });
    if (found == things.end()) {
        tracking = false;
        return false;
    }
    target = *found;
    tracking = true;
    targetPosition = target->getPos();
    return true;
}

void Projectile::getEffectCells(plim::CellSet* cells) const {
    *cells = plim::CellSet::of(cell);
}

void WhackableProjectile::onEffectOutputChanged(const vorn::EffectIOArray& outputs) {
    // A negative or too large endOutput never matches, and the value must be exactly equal. Once
    // ended, further reports are ignored.
    if (ended || endOutput < 0 || endOutput >= static_cast<int>(outputs.size()) || outputs[endOutput] != endValue)
        return;
    // The effect is still telling us: end now, and leave the deleting to the next tick.
    ended = true;
    unschedule();
    stop();
    scheduleNextTick(*this);
}

void WhackableProjectile::updateTask() {
    // stop has set the stopped flag, on which the base tick would return without deleting, so this
    // check comes first.
    if (ended) {
        delete this;
        return;
    }
    Projectile::updateTask();
}

}  // namespace game

namespace game {

Projectile_Goo::~Projectile_Goo() {
    wallStickEffect.uninit();
    childStickEffect.uninit();
}

void Projectile_Goo::getEffectIOArrayInput(vorn::EffectIOArray* inputs) const {
    (*inputs)[0] = ending ? 1.0f : 0.0f;
}

void Projectile_Goo::onEffectOutputChanged(const vorn::EffectIOArray& outputs) {
    if (outputs[0] == 1.0f)
        effectDone = true;
}

void Projectile_Goo::updateTask() {
    if (stopped) {
        stop();
        delete this;
        return;
    }
    // A spit that is ending waits for an effect to report that it is done; with no effect left to
    // do so, it goes at once.
    if (effectDone || (ending && nothingRuns())) {
        destroy();
        return;
    }
    if (stuckToChild) {
        updateEffectOrigin();
        if (ending)
            onTimeOut();
        return;
    }
    // Past its expiry the spit hangs where it is: fly is no longer reached, and each tick only
    // waits for the effect's answer.
    if (hasLifetime && getScheduler()->getCurrentFrame() >= expiryTick) {
        updateEffectOrigin();
        onTimeOut();
        return;
    }
    if (!landed)
        Projectile::updateTask();
    else
        lieOnTheGround();
}

bool Projectile_Goo::nothingRuns() const {
    return (!effect || effect->empty()) && wallStickEffect.empty() && childStickEffect.empty();
}

void Projectile_Goo::lieOnTheGround() {
    updateEffectOrigin();
    vorn::SimCollisionResult hit;
    const float radius = kind ? kind->size * 0.5f : 0.0f;
    if (vorn::g_sim->thingTree->collideSphere(owner.get(), position, radius, plim::collision::kSolidThings, &hit)) {
        onImpact(hit);
        return;
    }
    if (static_cast<float>(getScheduler()->getCurrentFrame()) < stickEndTick)
        scheduleNextTick(*this);
    else
        onTimeOut();
}

void Projectile_Goo::onImpact(const vorn::SimCollisionResult& result) {
    vorn::Thing* hit = result.hitThing;
    Critter* critter = hit ? hit->isCritter() : nullptr;
    // Normals up to 0.6 in z slide: a vertical wall has 0 and a ceiling less, while level ground
    // has 1 and is landed on. Critters skip this test, whatever the normal.
    if (!critter && result.normal.z <= kSlideNormalZ)
        slide(result.normal);
    else if (critter && isPlayableChild(critter))
        stickTo(*critter);
    else
        land();
}

void Projectile_Goo::slide(const kesh::Vec3f& normal) {
    const float into = kesh::dot(velocity, normal);
    // Sideways speed is dropped. Falling at -10, with -5 into a surface whose normal z is 0.6,
    // leaves -10 + 1.22 * 5 * 0.6 = -6.34; a vertical wall leaves the fall unchanged.
    if (into < 0.0f)
        velocity = {0, 0, velocity.z - kSlideRebound * into * normal.z};
    updateEffectOrigin();
    scheduleNextTick(*this);
}

void Projectile_Goo::stickTo(Critter& child) {
    if (wallStickEffect.empty() && childStickEffect.empty()) {
        if (child.findEffectInput(MARK_ANCHOR) == kNoInput)
            return;
        position = child.getLocalTransform(MARK_ANCHOR).translation();
        velocity = {};
        createCritterHitEffect();
    }
    stuckToChild = true;
    ending = true;
    child.onMessage(WendleDamageMessage(owner.get(), position, damage, DamageType::Shot, velocity));
    stopFlightEffect();
    scheduleNextTick(*this);
}

void Projectile_Goo::land() {
    // An empty handle marks the first landing. While the effect runs, later contacts keep the
    // deadline: landing at frame 100 with the default 40 ticks ends at 140.
    if (wallStickEffect.empty()) {
        velocity = {};
        createWallHitEffect();
        landed = true;
        const float stickTicks = kind ? kind->config.getFloat("stickduration", kDefaultStickTicks) : kDefaultStickTicks;
        stickEndTick = static_cast<float>(getScheduler()->getCurrentFrame()) + stickTicks;
    }
    stopFlightEffect();
    scheduleNextTick(*this);
}

void Projectile_Goo::stopFlightEffect() {
    if (effect)
        effect->stop(true);
}

// Unlike the base, this does not delete: the effects learn of the ending through input 0, and the
// ticks go on until one answers.
void Projectile_Goo::onTimeOut() {
    ending = true;
    scheduleNextTick(*this);
}

void Projectile_Goo::stop() {
    childStickEffect.stop(true);
    wallStickEffect.stop(true);
    Projectile::stop();
}

void Projectile_Goo::createWallHitEffect() {
    if (!kind)
        return;
    kesh::Mat4f origin;
    calcMatrix(&origin, {});
    wallStickEffect.init(kind->wallHitEffect.c_str(), plim::CellSet::of(cell), vorn::EffectFlag::StopOnRelease, this,
                         &origin);
}

void Projectile_Goo::createCritterHitEffect() {
    if (!kind)
        return;
    kesh::Mat4f origin;
    calcMatrix(&origin, {});
    childStickEffect.init(kind->critterHitEffect.c_str(), plim::CellSet::of(cell), vorn::EffectFlag::StopOnRelease,
                          this, &origin);
}

void Projectile_Goo::updateEffectOrigin() {
    if (effect && !effect->empty()) {
        Projectile::updateEffectOrigin();
        return;
    }
    vorn::SimCollisionResult floor;
    // Starting above the spit finds the floor even when position lies slightly beneath it: at z =
    // 5 the probe runs from 7 to -3. Without a floor the effects stay put.
    const kesh::Vec3f from = position + kesh::Vec3f{0, 0, kFloorProbeAbove};
    const kesh::Vec3f to = position - kesh::Vec3f{0, 0, kFloorProbeBelow};
    if (!vorn::g_sim->thingTree->collideSegment(nullptr, from, to, plim::collision::kSolidWorld, &floor))
        return;
    const kesh::Mat4f origin = kesh::Mat4f::fromTranslation(floor.point);
    for (vorn::EffectHandle* stick : {&wallStickEffect, &childStickEffect})
        if (!stick->empty())
            stick->setEffectOrigin(origin);
}

}  // namespace game
