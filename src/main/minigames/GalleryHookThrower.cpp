/*
 * Drives a stage hand who stands in the gallery and hurls hooks at its target. The shooter mission
 * reuses the state machine of its base, started without a path, and replaces the steps for
 * shooting, flinching and falling. Shooting pushes the attack mission, which advances, throws and
 * pauses by itself until it pops; the shooter then carries on from AfterThrow. The attack looks
 * the target up anew through galleryTarget() at each step, since it may be gone by then.
 */
#include "main/minigames/GalleryHookThrower.h"

#include "elem/vorn/graph/EffectHandle.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/HenchmenControl.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/items/Projectile.h"
#include "main/items/ProjectileData.h"

#include <memory>

namespace game {

using kesh::FrameResult;

namespace {}  // namespace

// The thrower.

GalleryShooterMission2::GalleryShooterMission2() : GalleryShooterMission1(nullptr) {}

FrameResult GalleryShooterMission2::handleShoot() {
    speed = 0.0f;
    // AfterThrow is set before the push, so that this mission resumes there and not in Throw,
    // which would push another attack.
    setState(State::AfterThrow);
    dispatch->push(new HookThrowerAttackSGMission(critter()));
    return FrameResult::RunAgain;
}

FrameResult GalleryShooterMission2::handleOuch() {
    dispatch->sit(critter()->getOrient());
    // setState() cleared animStarted on the way in, so the first call starts the animation and
    // later ones wait for its end.
    if (!playThrough(dispatch, critter()->getSpecies().findAnim("chase_ouch"), animStarted))
        return FrameResult::Yield;
    // Without a path, deciding comes down to throwing again.
    setState(State::Throw);
    return FrameResult::RunAgain;
}

FrameResult GalleryShooterMission2::handleDead() {
    dispatch->sit(critter()->getOrient());
    if (!playThrough(dispatch, critter()->getSpecies().findAnim("hit_wall"), animStarted))
        return FrameResult::Yield;
    setState(State::FadeOut);
    return FrameResult::RunAgain;
}

// The throw.

HookThrowerAttackSGMission::HookThrowerAttackSGMission(Critter* critter) : GalleryAimedThrow(critter) {
    const vorn::ConfigTable& table = critter->getSpecies().configTable;
    attackPause = table.getFloat("sg_attackPause", 2.0f);
    // The default of -1 switches off the distance test in handlePause(), which needs a value above
    // 0.
    quitDistance = table.getFloat("sg_quitDistance", -1.0f);
}

ThrowerAttackMission::Result HookThrowerAttackSGMission::handleMove() {
    const Critter* target = galleryTarget();
    if (!target)
        return FrameResult::Pop;
    Critter& self = *critter();
    const Species& species = self.getSpecies();
    kesh::Vec3f toTarget = target->getPosition() - self.getPosition();
    toTarget.z = 0;
    // The distance is measured flat, so a target higher up does not prolong the advance. A species
    // without a run speed throws at once.
    if (stepTime >= kAdvanceSeconds || toTarget.length() <= kNearest || species.runSpeed <= 0.0f) {
        step = Step::Pickup;
        return std::nullopt;
    }
    if (self.getAnimId() != critteranim::Run)
        dispatch->setAnim(critteranim::Run, kPlayLoop);
    const float animSpeed = species.runAnimSpeed * self.getScale();
    // Matches the run cycle to the ground covered: a run speed of 6 with an animation speed of 4
    // gives a rate of 1.5 at scale 1, and of 1 at scale 1.5.
    if (animSpeed > 0.0f)
        dispatch->setAnimRate(species.runSpeed / animSpeed);
    bool aligned = false;
    const kesh::Quat4f orient = calcTurnToDirection(self.getOrient(), toTarget, species.turnSpeed, aligned);
    dispatch->tryMoveGravity(orient, orient.transformYAxis() * species.runSpeed, true, false, true);
    return FrameResult::Yield;
}

kesh::Vec3f HookThrowerAttackSGMission::calculateLaunchDirection(float) const {
    const Critter* target = galleryTarget();
    if (!target)
        return critter()->getOrient().transformYAxis();
    kesh::Vec3f toTarget = target->getPosition() - critter()->getPosition();
    toTarget.z = 0;
    return toTarget.lengthSquared() > 0.0f ? toTarget.normalized() : critter()->getOrient().transformYAxis();
}

void HookThrowerAttackSGMission::launchWeapon(float, vorn::EffectHandle* effect) {
    // Owns the effect from here on, so an early return frees it. Null is normal: handleThrow()
    // passes none.
    std::unique_ptr<vorn::EffectHandle> unlaunched(effect);
    Critter& self = *critter();
    const Critter* target = galleryTarget();
    const char* missile = getMissileFXPath(&self.getSpecies());
    ProjectileData* kind = missile ? ProjectileData::find(missile) : nullptr;
    kesh::Mat4f marker = self.getWorldMatrix();
    if (!kind || !target || !getAttachmentXform(&self, getWeaponMarker(), &marker)) {
        if (unlaunched)
            unlaunched->stop(false);
        return;
    }
    const kesh::Vec3f start = marker.translation();
    // The angle is about 25 degrees below the horizontal. A zero impulse is taken to mean that no
    // arc at that angle fits.
    kesh::Vec3f impulse = Projectile::calcImpulse(start, target->getPosition(), kLaunchAngle, missileGravity);
    // A target above the downward line: straight at it instead.
    if (impulse.lengthSquared() == 0.0f)
        impulse = (target->getPosition() - start).normalized() * missileSpeed;
    auto* shot = Projectile::make(start, self.getCellId(), impulse, {0, 0, -missileGravity}, &self);
    shot->initWithEffectHandle(unlaunched.release(), kind, kProjectileEffectFlags, 0);
}

namespace {

void setupHookThrowerSG(AIDispatch* dispatch, const char*) {
    dispatch->push(new GalleryShooterMission2);
}

const MissionRegistration s_hookThrower("hook_thrower_sg", setupHookThrowerSG);

}  // namespace

}  // namespace game
