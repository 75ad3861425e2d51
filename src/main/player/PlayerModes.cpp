/*
 * Runs the small player modes one tick at a time. A free function pushes a mode on the dispatch,
 * doing nothing when that is null, and the dispatch then calls its `update` until it returns
 * `Pop`. The modes share the dispatch's velocity and animation, so what one leaves there is what
 * the next starts from. Most give up at once when the critter is gone.
 */
#include "main/player/PlayerModes.h"

#include "elem/vorn/body/Body.h"
#include "elem/vorn/world/Coords.h"
#include "main/ai/AnimMissions.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/framework/GameController.h"
#include "main/items/BonedInvention.h"
#include "main/player/FallMode.h"
#include "main/player/PlayerDispatch.h"
#include "main/player/Targeter.h"

namespace game {

kesh::FrameResult LaunchMode::update() {
    Critter* child = critter();
    if (!child)
        return kesh::FrameResult::Pop;
    // Set-up waits for the first `update`. It must come before the `animFinished` test below,
    // which would otherwise judge the animation that played earlier.
    if (state == 0) {
        owner().setAnim(critteranim::Fall, kPlayOnce);
        owner().clearGroundContact();
        state = 1;
    }
    TryMoveInfo info;
    tryMoveP(info, owner().getVelocity(), child->getPosition(), kGravity, true);
    moveChild(info.resultPosition, child->getOrient());
    // Storing the resulting velocity lets gravity add up from tick to tick; without it each tick
    // would start again from the launch velocity.
    owner().setVelocity(info.resultVelocity);
    if (!owner().animFinished())
        return kesh::FrameResult::Yield;
    // The one-shot is replaced by the looping fall before `fallMode` takes over, so the child
    // isn't left on a finished animation.
    owner().setAnim(critteranim::Fall, kPlayLoop);
    fallMode(playerDispatch(), true);
    return kesh::FrameResult::Pop;
}

kesh::FrameResult StartAnimWithPhysicsMission::update() {
    Critter* child = critter();
    if (!child)
        return kesh::FrameResult::Pop;
    if (state == 0) {
        owner().setAnim(anim, flags);
        owner().setAnimRate(rate);
        state = 1;
    }
    // Tested before the move, so the tick that finds the animation finished moves nothing.
    if (owner().animFinished())
        return kesh::FrameResult::Pop;
    handlePlatform();
    const kesh::Vec3f position = groundControlMoveLocal(kesh::Vec3f::zero);
    // The critter is asked for again after the ground move and skipped if it is gone. The fourth
    // argument is the point one body radius below the new position.
    if (Critter* moved = critter())
        moved->move(0, position, nullptr, position - kesh::Vec3f{0, 0, moved->bodyZRadius()}, moved->getOrient());
    return kesh::FrameResult::Yield;
}

kesh::FrameResult CheatMode::update() {
    Critter* child = critter();
    PlayerDispatch* player = playerDispatch();
    if (!child || !player)
        return kesh::FrameResult::Pop;
    if (!isHeld(BUTTON_CHEAT_FLY)) {
        fallMode(player, false);
        return kesh::FrameResult::Pop;
    }
    // A press adds a step and the timer takes one away each second, with no floor at zero. Three
    // quick presses climb at 1.5 units per second, then 1.0 a second later; with no presses the
    // count goes negative and the child sinks.
    if (takePress(BUTTON_JUMP))
        ++heightSteps;
    stepTimer -= 1;
    if (stepTimer <= 0) {
        --heightSteps;
        stepTimer = tickRate();
    }
    const kesh::ControllerState* state = pad();
    const float heading = stickWorldHeading();
    const float length = state ? state->mainStick.length() : 0.0f;
    // Without a pad the length is zero, so only the height steps move the child.
    kesh::Vec3f velocity = vorn::coords::forwardAxis(heading, 0) * (length * child->getSpecies().runSpeed);
    velocity.z = kStepSpeed * static_cast<float>(heightSteps);
    TryMoveInfo info;
    tryMoveP(info, velocity, child->getPosition(), 0, true);
    owner().setVelocity(velocity);
    // The child snaps to the stick's heading, with no turn rate.
    moveChild(info.resultPosition, vorn::coords::orient(heading, 0, 0));
    return kesh::FrameResult::Yield;
}

kesh::FrameResult PlayerAnimDeltaMode::update() {
    Critter* child = critter();
    if (!child || owner().animFinished())
        return kesh::FrameResult::Pop;
    kesh::Vec3f translation;
    kesh::Quat4f rotation = kesh::Quat4f::identity;
    // The delta covers exactly one tick, so the distance follows the animation whatever the tick
    // rate.
    if (vorn::Body* body = child->getBody())
        body->getMotionDelta(tickSeconds(), &translation, &rotation);
    moveChild(child->getPosition() + translation, child->getOrient() * rotation);
    return kesh::FrameResult::Yield;
}

kesh::FrameResult BopperAttackMode::update() {
    Critter* child = critter();
    if (!child)
        return kesh::FrameResult::Pop;
    bool low = false;
    // With no target the swing stays high. The height test is strict: a standing target at the
    // child's own height gets the high swing, one slightly lower the low swing.
    if (const Critter* target = Targeter::getGlobalTargeter()->getAttackTargetAsCritter())
        low =
            child->getPosition().z > target->getPosition().z || AIBase::isGroupedAnim(target->getAnimId(), kDownGroup);
    Invention* held = child->getHeldThing();
    if (held)
        held->activate();
    // Played even with empty hands; only the activation and the glove's blend need a held
    // invention.
    animDeltaXYZMission(&owner(), low ? kLowSwing : kHighSwing, kPlayOnce, true, 0.0f, 1.0f);
    // The glove's own animation changes without blending.
    if (BonedInvention* boned = held ? held->isBonedInvention() : nullptr; boned && boned->getBody())
        boned->getBody()->blendTime = 0;
    return kesh::FrameResult::Pop;
}

void launchMode(PlayerDispatch* dispatch) {
    if (dispatch)
        dispatch->push(new LaunchMode);
}

void startAnimWithPhysicsMission(AIDispatch* dispatch, int anim, unsigned flags, float rate) {
    if (dispatch)
        dispatch->push(new StartAnimWithPhysicsMission(anim, flags, rate));
}

void cheatMode(PlayerDispatch* dispatch) {
    // The timer starts with one second's worth of ticks, so the first step is lost a second after
    // the flight begins.
    if (dispatch)
        dispatch->push(new CheatMode(dispatch->tickRate()));
}

void playerAnimDeltaMode(PlayerDispatch* dispatch) {
    if (dispatch)
        dispatch->push(new PlayerAnimDeltaMode);
}

void inhalerAttackMode(PlayerDispatch* dispatch) {
    // The name is older than the mode: it has always swung the bopper.
    bopperAttackMode(dispatch);
}

void bopperAttackMode(PlayerDispatch* dispatch) {
    if (dispatch)
        dispatch->push(new BopperAttackMode);
}

}  // namespace game
