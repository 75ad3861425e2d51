/*
 * Gives a henchman without a patrol path an attack that throws bouncing barrels, left and right
 * hand in turn. handleThrow and handlePause do their own part and then pass on to the generic
 * thrower: the first swaps the hand and fills it, the second picks the pause that belongs to that
 * hand. leftHand links the two and also selects the animation. launchWeapon turns the effect of
 * the held barrel into a moving object. The boss variant differs here in its throw animation.
 */
#include "main/enemies/HookThrower.h"

#include "elem/kesh/math/Mat4f.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/HenchmenControl.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/Species.h"
#include "main/items/ProjectileData.h"
#include "main/objects/BouncingBarrel.h"

#include <cmath>
#include <memory>

namespace game {

using kesh::FrameResult;

namespace {

constexpr float kLaunchAimAngle = 0.2f;
constexpr float kBarrelSpinRate = 20.0f;
constexpr float kDegrees = 0.017453292f;

// Takes ownership, so the effect is stopped and then destroyed on return; null does nothing.
void stopUnlaunched(std::unique_ptr<vorn::EffectHandle> effect) {
    if (effect)
        effect->stop(false);
}

void setupHookThrower(AIDispatch* dispatch, const char*) {
    Critter* thrower = dispatch->getCritter();
    if (!thrower)
        return;
    auto* control = new HenchmenControl(nullptr, thrower);
    control->setAttackMission(hookThrowerAttackMission);
    dispatch->push(control);
}

MissionRegistration hookThrowerName("hook_thrower_patrol", setupHookThrower);

}  // namespace

HookThrowerAttackMission::HookThrowerAttackMission(Critter* critter) : ThrowerAttackMission(critter) {
    const vorn::ConfigTable& table = critter->getSpecies().configTable;
    attackPauseL = table.getFloat("attackPauseL", 2.0f);
    attackPauseR = table.getFloat("attackPauseR", 2.0f);
    barrelSpeed = table.getFloat("barrelSpeed", 10.0f);
    barrelAngle = table.getFloat("barrelAngle", 20.0f);
    cowerDistance = table.getFloat("cowerDistance", 10.0f);
}

ThrowerAttackMission::Result HookThrowerAttackMission::handleThrow() {
    // Swapped before the generic throw runs, so that an animation chosen there already belongs to
    // the new hand.
    if (stepTime == 0)
        leftHand = !leftHand;
    const char* barrel = getMissileFXPath(&critter()->getSpecies());
    if (barrel && stepTime >= pickTime && stepTime < throwTime && !isWeaponInHand())
        putWeaponInHand(barrel);
    return ThrowerAttackMission::handleThrow();
}

ThrowerAttackMission::Result HookThrowerAttackMission::handlePause() {
    // While he sees the player within cowerDistance he crouches, and the generic pause is not run
    // for that tick.
    if (isPlayerVisibleToCritter(critter(), cowerDistance, kesh::kPi)) {
        dispatch->setAnim("crouch", kPlayLoop);
        return FrameResult::Yield;
    }
    // leftHand still names the hand that threw last, so each hand has its own pause; it is set
    // before the generic pause runs.
    attackPause = leftHand ? attackPauseL : attackPauseR;
    return ThrowerAttackMission::handlePause();
}

float HookThrowerAttackMission::calculateThrowDistance() const {
    const Critter* player = controlledChild();
    if (!player)
        return 0;
    kesh::Vec3f d = player->getPosition() - critter()->getPosition();
    d.z = 0;
    // Half the horizontal distance: a player 12 units away gives 6.
    return d.length() * 0.5f;
}

int HookThrowerAttackMission::getAttackThrowAnim() const {
    return critteranim::findOrAdd(leftHand ? "throw_left" : "throw_right");
}

void HookThrowerAttackMission::launchWeapon(float, vorn::EffectHandle* effect) {
    // Owned from the first line on, so the early return below cannot leak the effect.
    std::unique_ptr<vorn::EffectHandle> unlaunched(effect);
    Critter& self = *critter();
    kesh::Mat4f marker;
    const char* barrelName = getMissileFXPath(&self.getSpecies());
    if (!getAttachmentXform(&self, getWeaponMarker(), &marker) || !barrelName)
        return stopUnlaunched(std::move(unlaunched));

    // barrelAngle splits the speed into a forward and an upward part: a speed of 10 at 20 degrees
    // gives about 9.4 along the aim and 3.4 up. The aim supplies only x and y; its z is not used.
    const float c = std::cos(barrelAngle * kDegrees);
    const float s = std::sin(barrelAngle * kDegrees);
    const kesh::Vec3f aim = calculateLaunchDirection(kLaunchAimAngle);
    const kesh::Vec3f velocity{aim.x * c * barrelSpeed, aim.y * c * barrelSpeed, s * barrelSpeed};
    ProjectileData* kind = ProjectileData::find(barrelName);
    // The cast drops the fraction, so a duration of 2.9 becomes 2; without projectile data the
    // lifetime is 0.
    const int lifetime = kind ? static_cast<int>(kind->config.getFloat("duration", 0)) : 0;
    BouncingBarrel* barrel = makeBouncingBarrel(marker.translation(), self.getCellId(), velocity,
                                                {0, 0, -missileGravity}, &self, kBarrelSpinRate);
    // Ownership of the effect passes on here; after release the local pointer no longer destroys
    // it.
    barrel->initWithEffectHandle(unlaunched.release(), kind, kProjectileEffectFlags, lifetime);
}

int HookBossThrowerAttackMission::getAttackThrowAnim() const {
    return critteranim::findOrAdd("attack_3");
}

void hookThrowerAttackMission(AIDispatch* dispatch) {
    if (Critter* thrower = dispatch->getCritter())
        dispatch->push(new HookThrowerAttackMission(thrower));
}

void spawnHookBossThrowerAttackMission(AIDispatch* dispatch) {
    if (Critter* thrower = dispatch->getCritter())
        dispatch->spawn(new HookBossThrowerAttackMission(thrower));
}

}  // namespace game
