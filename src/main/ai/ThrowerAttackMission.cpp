/*
 * Runs a repeating attack as a small state machine: throw a missile, wait facing the player, pick
 * up, throw again. update() calls the handler for the current step; a handler moves on by setting
 * `step`, and returns either a frame result or nullopt to carry on within the same tick. The
 * handlers share stepTime, the seconds spent in the current step, which starts the throw animation
 * at zero and times both the release and the pause.
 */
#include "main/ai/ThrowerAttackMission.h"

#include "elem/kesh/math/Mat4f.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/world/Coords.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/HenchmenControl.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/items/Invention.h"
#include "main/items/Projectile.h"
#include "main/items/ProjectileData.h"

#include <memory>

namespace game {

using kesh::FrameResult;

namespace {

// Half of kLaunchAimAngle: turning stops within 0.1 rad of the player, so a thrower that has
// settled is still inside the 0.2 rad in which a missile is aimed straight at the player.
constexpr float kAimTolerance = 0.1f;
constexpr float kLaunchAimAngle = 0.2f;
/// Missiles leave the hand 20 degrees above the horizontal.
constexpr float kLaunchAngle = 0.3490658f;

}  // namespace

ThrowerAttackMission::ThrowerAttackMission(Critter* critter) : alerted(critter) {
    const vorn::ConfigTable& table = critter->getSpecies().configTable;
    attackTurnSpeed = table.getFloat("attackTurnSpeed", 200.0f);
    attackPause = table.getFloat("attackPause", 2.0f);
    quitDistance = table.getFloat("quitDistance", -1.0f);
    pickTime = table.getFloat("pickTime", 0.9f);
    throwTime = table.getFloat("throwTime", 1.8f);
    missileSpeed = table.getFloat("missileSpeed", 10.0f);
    missileGravity = table.getFloat("missileGravity", 20.0f);
    missileTargetDrop = table.getFloat("missileTargetDrop", 1.0f);
    animRateMultiplier = table.getFloat("animRateMultiplier", 1.0f);
    critter->attacking = true;
}

ThrowerAttackMission::~ThrowerAttackMission() {
    // The critter is held weakly because it may be gone before the mission is.
    if (Critter* self = alerted.get())
        self->attacking = false;
}

FrameResult ThrowerAttackMission::update() {
    while (true) {
        Step before = step;
        Result result;
        switch (step) {
        case Step::Init: result = handleInit(); break;
        case Step::Throw: result = handleThrow(); break;
        case Step::Pause: result = handlePause(); break;
        case Step::Move: result = handleMove(); break;
        case Step::Pickup: result = handlePickup(); break;
        default: result = FrameResult::Yield;
        }
        // Time is added after the handler has run, so a new step's first call sees exactly 0,
        // which handleThrow takes as its cue to start the animation. With ticks of 0.1 s a step
        // sees 0, 0.1, 0.2 and so on. An override that returns nullopt without changing `step` is
        // called again in the same tick.
        stepTime = step == before ? stepTime + tickSeconds() : 0.0f;
        if (result)
            return *result;
    }
}

void ThrowerAttackMission::turnToFace(const vorn::Thing* thing, float tolerance) {
    dispatch->sit(calcTurnToThing(critter(), thing, attackTurnSpeed, tolerance));
}

ThrowerAttackMission::Result ThrowerAttackMission::handleInit() {
    step = Step::Throw;
    return std::nullopt;
}

ThrowerAttackMission::Result ThrowerAttackMission::handleMove() {
    step = Step::Pause;
    return std::nullopt;
}

// Leaves the hand as it is: rearming through putWeaponInHand is up to an override. With nothing in
// the hand, handleThrow plays the animation but launches nothing.
ThrowerAttackMission::Result ThrowerAttackMission::handlePickup() {
    step = Step::Throw;
    return std::nullopt;
}

ThrowerAttackMission::Result ThrowerAttackMission::handleThrow() {
    if (stepTime == 0) {
        dispatch->setAnim(getAttackThrowAnim(), kPlayOnce);
        dispatch->setAnimRate(animRateMultiplier);
    } else if (dispatch->animFinished()) {
        // The end of the animation wins over the release test below, so a throwTime longer than
        // the animation means no launch. throwTime is not scaled by animRateMultiplier.
        step = Step::Pause;
        return std::nullopt;
    }
    const Critter* player = controlledChild();
    if (!player)
        return FrameResult::Yield;
    turnToFace(player, kAimTolerance);
    // Emptying the hand keeps later ticks of this step from launching again. C++ does not fix the
    // order of the two arguments, so calculateThrowDistance must not depend on the weapon still
    // being held.
    if (stepTime >= throwTime && isWeaponInHand())
        launchWeapon(calculateThrowDistance(), removeWeaponFromHand());
    return FrameResult::Yield;
}

ThrowerAttackMission::Result ThrowerAttackMission::handlePause() {
    if (stepTime >= attackPause) {
        step = Step::Pickup;
        return std::nullopt;
    }
    const Critter* player = controlledChild();
    if (!player)
        return FrameResult::Pop;
    // The default quitDistance of -1 turns this test off.
    if (quitDistance > 0 && !isPlayerVisibleToCritter(critter(), quitDistance, kesh::kPi))
        return FrameResult::Pop;
    if (critter()->getAnimId() != getAttackIdleAnim())
        dispatch->setAnim(getAttackIdleAnim(), kPlayLoop);
    turnToFace(player, kAimTolerance);
    return FrameResult::Yield;
}

kesh::Vec3f ThrowerAttackMission::calculateLaunchDirection(float maxAngle) const {
    const Critter& self = *critter();
    kesh::Quat4f orient = self.getOrient();
    if (const Critter* player = controlledChild()) {
        kesh::Vec3f toPlayer = player->getPosition() - self.getPosition();
        toPlayer.z = 0;
        // Headings of 3.1 and -3.1 differ by 6.2, which wraps to about -0.08, so a player just
        // across the seam still counts as ahead.
        float off = wrapAngle(vorn::coords::heading(toPlayer) - vorn::coords::heading(orient));
        if (std::abs(off) <= maxAngle && toPlayer.lengthSquared() != 0)
            return toPlayer.normalized();
    }
    return orient.transformYAxis();
}

void ThrowerAttackMission::putWeaponInHand(const char* name) {
    critter()->attachThing(getWeaponMarker(), name);
}

vorn::EffectHandle* ThrowerAttackMission::removeWeaponFromHand() {
    Critter& self = *critter();
    Invention* weapon = self.getHeldThing();
    // The effect has to come out before the invention is put away; the result is null when nothing
    // is held.
    std::unique_ptr<vorn::EffectHandle> effect = weapon ? weapon->extractEffect() : nullptr;
    self.deactivateInvention();
    return effect.release();
}

bool ThrowerAttackMission::isWeaponInHand() const {
    return critter()->getHeldThing() != nullptr;
}

int ThrowerAttackMission::getAttackIdleAnim() const {
    return critteranim::Idle2;
}

int ThrowerAttackMission::getAttackThrowAnim() const {
    return dispatch->pickAnim(static_cast<unsigned>(AnimKind::Attack), critteranim::Attack, true, true);
}

void ThrowerAttackMission::launchWeapon(float distance, vorn::EffectHandle* effect) {
    std::unique_ptr<vorn::EffectHandle> unlaunched(effect);
    kesh::Mat4f marker;
    ProjectileData* kind = ProjectileData::find(getMissileFXPath(&critter()->getSpecies()));
    if (!getAttachmentXform(critter(), getWeaponMarker(), &marker) || !kind) {
        if (unlaunched)
            unlaunched->stop(false);
        return;
    }
    const kesh::Vec3f start = marker.translation();
    const kesh::Vec3f target = start + calculateLaunchDirection(kLaunchAimAngle) * distance;
    // The impulse is worked out for the same gravity that the missile is given below; changing
    // only one of them would make it miss `target`.
    const kesh::Vec3f impulse = Projectile::calcImpulse(start, target, kLaunchAngle, missileGravity);
    Critter& self = *critter();
    Projectile* missile = Projectile::make(start, self.getCellId(), impulse, {0, 0, -missileGravity}, &self);
    missile->initWithEffectHandle(unlaunched.release(), kind, kProjectileEffectFlags, 0);
}

const char* getMissileFXPath(const Species* species) {
    const char* path = species->configTable.getString("missileFX", nullptr);
    return path && *path ? path : nullptr;
}

}  // namespace game
