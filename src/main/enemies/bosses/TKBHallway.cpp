/*
 * Runs a two-stage hallway fight as one mission with its own state machine. He hops between spots
 * around his place and throws barrels in waves; a player who comes near makes him run to a second
 * position in stage one, and brings on close combat in stage two. Each update() first consumes the
 * shared hit flag, then sets the camera state, then lets step() act, where a check of the player's
 * distance can cut an attack or a gloat short. The message handler only raises the flag, so a hit
 * takes effect at the next update.
 */
#include "main/enemies/bosses/TKBHallway.h"

#include "elem/kesh/geometry/BoundingBox.h"
#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/enemies/bosses/BossKit.h"
#include "main/script/ScriptBindings.h"

#include <algorithm>

namespace game {

using kesh::FrameResult;
using kesh::Vec3f;

// Raised by the message handler and cleared by every update, so several hits between two updates
// count as one.
int gbTKBBeenHit = 0;

namespace {

/// What the level's camera set-up follows: whether the player is near him, and in which stage.
enum class CameraState { Normal = 0, NearStageOne = 1, NearStageTwo = 2 };

vorn::GameStateVar gTKBCameraState("tkbCameraState", 0);

MissionRegistration hallwayName("tkb_hallway", setupTKBHallway);
MessageHandlerRegistration hookMessageName("hook_message", tkbHallwayMessageHandler);

constexpr char kRightHook[] = "R_hook";
constexpr char kLeftHook[] = "L_hook";
constexpr float kJumpAcceleration = 40.0f;
constexpr float kRunAcceleration = 25.0f;
constexpr float kBarrelRise = 3.0f;
constexpr float kBarrelGravity = 20.0f;
// Serves as the distance when there is no player, and as a starting lastDistance that lets the
// first step of a jump pass as progress.
constexpr float kFarAway = 99999.0f;

void setCameraState(CameraState state) {
    gTKBCameraState = static_cast<float>(state);
}

}  // namespace

TKBHallwayAttackMission::TKBHallwayAttackMission(Critter* critter) : alerted(critter) {
    const vorn::ConfigTable& table = critter->getSpecies().configTable;
    attackRange = table.getFloat("attackRange", 60);
    throwFrame = table.getFloat("throwFrame", 0.25f);
    barrelSpeed = table.getFloat("barrelSpeed", 10);
    numBarrelsPerWave = static_cast<int>(table.getFloat("numBarrelsPerWave", 8));
    pauseAfterWave = table.getFloat("pauseAfterWave", 1);
    // Only three spots exist, and fewer than two would leave no way to jump.
    maxAttackPositions = std::clamp(static_cast<int>(table.getFloat("maxAttackPositions", 3)), 2, 3);
    maxSpeed = table.getFloat("maxSpeed", 30);
    barrelRotationSpeed = table.getFloat("barrelRotationSpeed", -15);
    distanceToStartStageTwo = table.getFloat("distanceToStartStageTwo", 15);
    timeSpentRunningToStageTwo = table.getFloat("timeSpentRunningToStageTwo", 1);
    distanceForCloseCombat = table.getFloat("distanceForCloseCombat", 12.5f);
    numCloseRangeAttacks = static_cast<int>(table.getFloat("numCloseRangeAttacks", 3));
    vulnerableTime = table.getFloat("vulnerableTime", 2);
    sidewaysDistance = table.getFloat("sidewaysDistance", 1.25f);
    closeRangeAttackTriggerDistance = table.getFloat("closeRangeAttackTriggerDistance", 2);
    closeRangeAttackDamage = static_cast<int>(table.getFloat("closeRangeAttackDamage", 15));
    closeRangeAttackMarkerRadius = table.getFloat("closeRangeAttackMarkerRadius", 1);
    cameraLockOnDistanceStage1 = table.getFloat("cameraLockOnDistanceStage1", 20);
    cameraLockOnDistanceStage2 = table.getFloat("cameraLockOnDistanceStage2", 20);
    deathTime = table.getFloat("deathTime", 1);
    // Exactly 1 starts him in stage two, which skips the run to the second position.
    stageTwo = table.getFloat("onlyDoSecondStage", 0) == 1;
    critter->attacking = true;

    // Without the marked node, the place and facing he has now stand in for the second position.
    const vorn::LocatorNode* second =
        vorn::g_sim ? findLocatorNode(vorn::g_sim->levelGraph, "tkb_second_pos") : nullptr;
    secondPosition = second ? second->getWorldPosition() : critter->getPosition();
    secondOrientation = second ? second->getWorldOrientation() : critter->getOrient();
    setCameraState(CameraState::Normal);
    // Drops a hit left over from earlier, which would otherwise defeat him on the first update.
    gbTKBBeenHit = 0;
}

// Goes through the handle taken at the start, since the critter may be gone by now. The camera is
// reset in either case.
TKBHallwayAttackMission::~TKBHallwayAttackMission() {
    setCameraState(CameraState::Normal);
    if (Critter* self = alerted.get())
        self->attacking = false;
}

void TKBHallwayAttackMission::setJumpAnim() {
    dispatch->setAnim(jumpLeft ? "jump_side_l" : "jump_side_r", kPlayOnce);
}

float TKBHallwayAttackMission::distanceToPlayer() const {
    const Critter* player = controlledChild();
    return player ? (player->getPosition() - critter()->getPosition()).length() : kFarAway;
}

// Changes the state when the player has crossed a distance, and returns true so that step() asks
// to run again with the new state. By default stage one ends below 15 units. In stage two, 10
// units during a throw start close combat and 13 during a swing send him back to jumping. The
// closeCombat test keeps a state that already fits the distance from being restarted.
bool TKBHallwayAttackMission::checkNextStageProximity() {
    const float d = distanceToPlayer();
    const bool closeCombat = hallwayState == State::Swing || hallwayState == State::GloatAfterSwings;
    if (!stageTwo) {
        if (d >= distanceToStartStageTwo)
            return false;
        hallwayState = State::LeaveForStageTwo;
        return true;
    }
    if (d < distanceForCloseCombat && !closeCombat) {
        hallwayState = State::StartCloseCombat;
        return true;
    }
    if (d >= distanceForCloseCombat && closeCombat) {
        hallwayState = State::Jump;
        Critter& self = *critter();
        // Swinging has turned him towards the player, so he gets the stage's facing back; barrels
        // are thrown along it.
        self.warp(self.getPosition(), secondOrientation, self.getCell());
        dispatch->setAnim("idle", kPlayLoop);
        return true;
    }
    return false;
}

// One hit of any size is enough, as no health is counted. The timer now holds deathTime, which the
// Defeated case counts down. If he still holds something, it is put away and an effect is started
// at the right hook in its place.
void TKBHallwayAttackMission::takeHit() {
    Critter& self = *critter();
    dispatch->setAnim("hit_slump", kPlayOnce);
    hallwayState = State::Defeated;
    timer = deathTime;
    self.targetable = false;
    self.noTouchDamage = true;
    setCameraState(CameraState::Normal);
    if (self.getHeldThing()) {
        self.deactivateInvention();
        startEffectAt(
            self.getSpecies().configTable.getString("closeCombatExplodeFX", "characters/hook/fx_barrel_break"),
            markerOrWorldMatrix(self, kRightHook), self);
    }
}

// Begins from Normal each time, so that is what remains when he is defeated or the player is out
// of range.
void TKBHallwayAttackMission::updateCameraState(float distance) {
    setCameraState(CameraState::Normal);
    if (hallwayState == State::Defeated)
        return;
    if (!stageTwo && distance < cameraLockOnDistanceStage1)
        setCameraState(CameraState::NearStageOne);
    else if (stageTwo && distance < cameraLockOnDistanceStage2)
        setCameraState(CameraState::NearStageTwo);
}

// The flag is cleared even when he is already defeated, so a late hit neither restarts the slump
// nor waits for a later update.
FrameResult TKBHallwayAttackMission::update() {
    if (gbTKBBeenHit && hallwayState != State::Defeated)
        takeHit();
    gbTKBBeenHit = 0;
    updateCameraState(distanceToPlayer());
    return step();
}

FrameResult TKBHallwayAttackMission::step() {
    // Leaving, running and the defeat go on without a player. The other states wait, and swing()
    // relies on that when it uses the player without a check.
    const bool needsPlayer =
        hallwayState != State::LeaveForStageTwo && hallwayState != State::Run && hallwayState != State::Defeated;
    if (needsPlayer && !controlledChild())
        return FrameResult::Yield;
    Critter& self = *critter();
    const float dt = tickSeconds();
    switch (hallwayState) {
    case State::Waiting:
        if (distanceToPlayer() < attackRange)
            startAttack();
        break;
    case State::Jump:
        if (checkNextStageProximity())
            return FrameResult::RunAgain;
        jump();
        break;
    case State::Throw:
        if (checkNextStageProximity())
            return FrameResult::RunAgain;
        throwBarrels();
        break;
    case State::GloatAfterWave:
        if (checkNextStageProximity())
            return FrameResult::RunAgain;
        timer -= dt;
        if (timer <= 0) {
            // positionIndex was already moved on before the gloat, so the new wave opens with a
            // jump to the next spot.
            barrelsLeft = numBarrelsPerWave;
            startJump();
        }
        break;
    case State::LeaveForStageTwo:
        dispatch->setAnim("run_side_r", kPlayLoop);
        speed = 0;
        // The direction is fixed here once; run() does not steer.
        moveDirection = (secondPosition - self.getPosition()).normalized();
        timer = timeSpentRunningToStageTwo;
        setCameraState(CameraState::Normal);
        hallwayState = State::Run;
        break;
    case State::Run: run(); break;
    case State::StartCloseCombat:
        hallwayState = State::Swing;
        dispatch->setAnim("attack_close_range", kPlayOnce);
        closeAttacksLeft = numCloseRangeAttacks;
        // Hangs the barrel on the same marker around which swing() tests for contact.
        self.attachThing(kRightHook,
                         self.getSpecies().configTable.getString("closeCombatFX", "characters/hook/fx_barrel"));
        break;
    case State::Swing:
        if (checkNextStageProximity())
            return FrameResult::RunAgain;
        swing();
        break;
    case State::GloatAfterSwings:
        if (checkNextStageProximity())
            return FrameResult::RunAgain;
        timer -= dt;
        // Time alone does not end the gloat. Once vulnerableTime is over he goes on until the
        // player is within the trigger distance, 2 by default, or has left close range.
        if (timer <= 0 && distanceToPlayer() < closeRangeAttackTriggerDistance) {
            hallwayState = State::Swing;
            closeAttacksLeft = numCloseRangeAttacks;
            dispatch->setAnim("attack_close_range", kPlayOnce);
        }
        break;
    case State::Defeated:
        if (dispatch->animFinished())
            dispatch->setAnim("hit_slump_idle", kPlayLoop);
        timer -= dt;
        if (timer < 0) {
            self.destroyThing();
            setCameraState(CameraState::Normal);
            return FrameResult::Pop;
        }
        break;
    }
    return FrameResult::Yield;
}

// Lays the spots around where he stands, so it has to run again at the second position; run() sees
// to that by returning to Waiting. With a distance of 1.25, spot 0 lies 1.25 along his X axis,
// spot 1 as far the other way, and spot 2 is the middle. A limit of two spots thus keeps both
// sides and drops the middle.
void TKBHallwayAttackMission::startAttack() {
    Critter& self = *critter();
    const Vec3f p = self.getPosition();
    hallwayState = State::Jump;
    speed = 0;
    thrown = false;
    jumpLeft = false;
    lastDistance = kFarAway;
    barrelsLeft = numBarrelsPerWave;
    setJumpAnim();
    sideAxis = -self.getOrient().transformXAxis();
    attackPositions[0] = p - sideAxis * sidewaysDistance;
    attackPositions[1] = p + sideAxis * sidewaysDistance;
    attackPositions[2] = p;
    positionStep = 1;
    positionIndex = 0;
    moveDirection = (attackPositions[0] - p).normalized();
}

void TKBHallwayAttackMission::jump() {
    Critter& self = *critter();
    const Vec3f& target = attackPositions[static_cast<std::size_t>(positionIndex)];
    const Vec3f next = self.getPosition() + moveDirection * (speed * tickSeconds());
    const float e = (next - target).length();
    if (e <= lastDistance) {
        lastDistance = e;
        // Raised after the step is worked out, so the first tick of a jump, at speed 0, only
        // records the distance.
        speed = std::min(speed + kJumpAcceleration * tickSeconds(), maxSpeed);
        self.warp(next, self.getOrient(), self.getCell());
        return;
    }
    thrown = false;
    hallwayState = State::Throw;
    dispatch->setAnim("attack_3", kPlayOnce);
    speed = 0;
    self.warp(target, self.getOrient(), self.getCell());
}

// Works over several ticks: once the animation is past throwFrame both hooks release a barrel, and
// when it has finished the next spot is chosen. The thrown flag keeps the release from repeating.
// Barrels follow his facing, not the player: facing (0, 1, 0) at speed 10 gives (0, 10, 3).
void TKBHallwayAttackMission::throwBarrels() {
    Critter& self = *critter();
    if (!thrown) {
        if (animProgress(self) <= throwFrame)
            return;
        // The barrel from close combat may still be in hand if the player has backed away.
        if (self.getHeldThing())
            self.deactivateInvention();
        const Vec3f f = self.getOrient().transformYAxis();
        const Vec3f velocity{f.x * barrelSpeed, f.y * barrelSpeed, kBarrelRise};
        const char* kind = self.getSpecies().configTable.getString("barrelFX", "characters/hook/fx_barrel");
        for (const char* hook : {kRightHook, kLeftHook})
            throwBarrel(self, kind, markerOrWorldMatrix(self, hook).translation(), velocity, {0, 0, -kBarrelGravity},
                        barrelRotationSpeed);
        thrown = true;
        return;
    }
    if (!dispatch->animFinished())
        return;
    // Walks back and forth: three spots give 0, 1, 2, 1, 0 and two give 0, 1, 0, 1. With three,
    // index 3 becomes 1 and the step turns to -1; later -1 becomes 1 and the step turns back. A
    // single spot would end up at 1 - 2 = -1, outside the array, which the lower limit of 2 in the
    // constructor prevents.
    positionIndex += positionStep;
    // As spot 2 is the middle, every hop of this walk reverses the sideways direction, so the jump
    // side can simply alternate.
    jumpLeft = !jumpLeft;
    if (positionIndex >= maxAttackPositions) {
        positionIndex -= 2;
        positionStep = -positionStep;
    } else if (positionIndex < 0) {
        positionIndex = 1;
        positionStep = -positionStep;
    }
    // Counts throws rather than barrels: 8 per wave means 16 barrels, one from each hook every
    // time.
    if (--barrelsLeft < 1) {
        hallwayState = State::GloatAfterWave;
        timer = pauseAfterWave;
        dispatch->setAnim("gloat", kPlayLoop);
        return;
    }
    startJump();
}

// Aims at positionIndex, which must be chosen beforehand. lastDistance has to be reset, because
// the small value left by the previous jump would make jump() take its first step for an overshoot
// and end at once.
void TKBHallwayAttackMission::startJump() {
    speed = 0;
    lastDistance = kFarAway;
    hallwayState = State::Jump;
    thrown = false;
    setJumpAnim();
    const Vec3f& target = attackPositions[static_cast<std::size_t>(positionIndex)];
    moveDirection = (target - critter()->getPosition()).normalized();
}

// Runs for a set time and then warps, so he gets to the second position however far the run took
// him. At an acceleration of 25, one second brings him to about 25, still under the default limit
// of 30.
void TKBHallwayAttackMission::run() {
    Critter& self = *critter();
    setCameraState(CameraState::Normal);
    timer -= tickSeconds();
    if (timer > 0) {
        speed = std::min(speed + kRunAcceleration * tickSeconds(), maxSpeed);
        dispatch->tryMoveGravity(self.getOrient(), moveDirection * speed, true, false, true);
        return;
    }
    stageTwo = true;
    // Changes the stored position itself. That happens once, since stage two never leads back to
    // Run.
    secondPosition.z += 1;
    self.warp(secondPosition, secondOrientation, self.getCell());
    dispatch->tryMoveGravity(self.getOrient(), {}, true, false, true);
    hallwayState = State::Waiting;
}

// Turns towards the player every tick and counts finished animations. With 3 attacks the third one
// to finish starts the gloat, and vulnerableTime begins to run.
void TKBHallwayAttackMission::swing() {
    Critter& self = *critter();
    Critter* player = controlledChild();
    turnInPlaceTowards(*dispatch, player->getPosition(), self.getSpecies().attackSpinRate);
    if (dispatch->animFinished()) {
        if (--closeAttacksLeft < 1) {
            hallwayState = State::GloatAfterSwings;
            dispatch->setAnim("gloat", kPlayLoop);
            timer = vulnerableTime;
        } else {
            dispatch->setAnim("attack_close_range", kPlayOnce);
        }
        return;
    }
    const Vec3f hook = markerOrWorldMatrix(self, kRightHook).translation();
    // A hook at (5, 5, 2) with a radius of 1 gives a box from (4, 4, 1) to (6, 6, 3), tested on
    // each tick until the animation ends.
    const Vec3f reach{closeRangeAttackMarkerRadius, closeRangeAttackMarkerRadius, closeRangeAttackMarkerRadius};
    if (!kesh::BoundingBox(hook - reach, hook + reach).overlaps(player->getBooBounds()))
        return;
    WendleDamageMessage damage(&self, hook, closeRangeAttackDamage, DamageType::Melee,
                               player->getPosition() - self.getPosition());
    player->onMessage(damage);
}

void tkbHallwayAttackMission(AIDispatch* dispatch) {
    dispatch->push(new TKBHallwayAttackMission(dispatch->getCritter()));
}

// Creates no attack mission yet; the guard is given the function that pushes it.
void setupTKBHallway(AIDispatch* dispatch, const char*) {
    pushStandingGuard(dispatch, tkbHallwayAttackMission);
}

void tkbHallwayMessageHandler(AIDispatch*, const vorn::Message& message) {
    if (message.as<WendleDamageMessage>())
        gbTKBBeenHit = 1;
}

}  // namespace game
