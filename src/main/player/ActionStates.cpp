/*
 * Implements player states as small machines driven by a `step` counter that their update methods
 * share. The movement methods fill in a frame with velocity, rotation, gravity and flags, the
 * animation methods request clips and advance `step`, and the state methods decide when to leave.
 * The bopper attack mixes leftover speed with the clip's own motion, the hurt state waits for its
 * clip to end, and the cheat flight lasts while its button is held.
 */
#include "main/player/ActionStates.h"

#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/script/SharedValue.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/framework/GameController.h"
#include "main/items/Invention.h"
#include "main/player/AirStates.h"
#include "main/player/Targeter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {

constexpr float kAirGravity = 40.0f;
constexpr float kRootMotionShare = 0.75f;
constexpr float kTargetTurnRate = 15.0f;
/// Without a target the stick turns the attack only in its first quarter.
constexpr float kFreeTurnUntil = 0.25f;
// Applied once per update, not scaled by time: after three updates 0.512 of the entry speed is
// left.
constexpr float kCarriedDecay = 0.8f;
constexpr float kLedgeDepth = 4.0f;
constexpr float kDustFrom = 0.45f;
constexpr float kDustTo = 0.65f;
// Tested as bits, not as a count: 1 & 5 is 1, but 2 & 5 is 0, so a puff comes on every second
// counted tick, after which the count restarts.
constexpr int kDustTickMask = 5;
constexpr int kEffectPriority = 1;
/// The hurt child looks this far below its body for ground.
constexpr float kGroundReach = 0.1f;

// Looked up by name at each call, so a changed value takes effect during play; `fallback` stands
// in for a missing one.
float sharedValue(const char* name, float fallback) {
    const vorn::SharedValue* value = vorn::SharedValue::find(name);
    return value ? value->value : fallback;
}

float animProgress(const Critter& self) {
    const vorn::Body* body = self.getBody();
    return body ? body->getAnimProgress() : 0.0f;
}

}  // namespace

// Wrapping takes the shorter way round, and the clamp limits one tick's turn: a rate of 15 with
// ticks of 1/60 second allows 0.25.
float CSBopperAttack::turnTowards(float heading, float rate) const {
    const Critter& self = *player().getCritter();
    const float most = rate * tickSeconds();
    return std::clamp(kesh::wrapAngle(heading - vorn::coords::heading(self.getOrient())), -most, most);
}

void CSBopperAttack::updateMovement(CSMovementFrame* frame) {
    Critter& self = *player().getCritter();
    const float dt = tickSeconds();
    // Holds until updateAnimation starts the swing and sets `step` to 1; the speed the child
    // arrives with is captured here.
    if (step == 0) {
        dustTicks = 0;
        dustPuffCount = 0;
        carriedVelocity = player().getVelocity();
    }
    // Read anew each tick, so the attack follows the targeter if its target changes or goes away.
    attackTarget = Targeter::getGlobalTargeter()->attackTarget.get();

    kesh::Vec3f rootVelocity;
    if (vorn::Body* body = self.getBody()) {
        kesh::Vec3f translation;
        kesh::Quat4f rotation;
        body->getMotionDelta(dt, &translation, &rotation);
        // The clip's translation covers one tick, so the tick rate turns it into a speed: 0.1 per
        // tick at 60 ticks is 6, and the 0.75 share leaves 4.5.
        rootVelocity = (self.getOrient() * rotation).transform(translation * player().tickRate()) * kRootMotionShare;
    }

    float turn = 0;
    if (const vorn::Thing* target = attackTarget.get()) {
        const kesh::Vec3f toTarget = target->getPos() - self.getPosition();
        // A target straight above or below has no heading, so the child keeps its own.
        if (toTarget.x != 0 || toTarget.y != 0)
            turn = turnTowards(vorn::coords::heading(toTarget), kTargetTurnRate);
    } else if (step != 0 && animProgress(self) < kFreeTurnUntil) {
        const StickInput& stick = player().mainStick();
        const Critter& me = self;
        const float most = kTargetTurnRate * dt;
        // The stick's input scales the angle before the clamp: 0.4 off with input 0.5 asks for
        // 0.2.
        turn = std::clamp(
            kesh::wrapAngle(vorn::coords::heading(stick.cameraVector) - vorn::coords::heading(me.getOrient())) *
                stick.input,
            -most, most);
    }

    frame->velocity = carriedVelocity + rootVelocity;
    frame->rotation = vorn::coords::orient(turn, 0, 0);
    // Decays after use, so the first tick carries the full speed.
    carriedVelocity *= kCarriedDecay;
    // Must come last, since it judges the finished velocity.
    guardLedge(frame);
}

// The probe starts half the bounding box's diagonal ahead, whatever the speed, and goes 4 units
// down the child's own z axis. Only the frame's velocity is cleared: the turn still applies, and
// carriedVelocity survives for the next tick.
void CSBopperAttack::guardLedge(CSMovementFrame* frame) const {
    const Critter& self = *player().getCritter();
    const kesh::BoundingBox& bounds = self.getBooBounds();
    const float halfDiagonal = (bounds.max - bounds.min).length() * 0.5f;
    const kesh::Vec3f ahead = self.getPosition() + frame->velocity.normalized() * halfDiagonal;
    const kesh::Vec3f below = ahead - self.getOrient().transformZAxis() * kLedgeDepth;
    vorn::SimCollisionResult hit;
    hit.asker = &self;
    if (!vorn::g_sim->thingTree->collideSegment(&self, ahead, below, plim::collision::kSolid, &hit))
        frame->velocity = kesh::Vec3f::zero;
}

void CSBopperAttack::updateAnimation(CSAnimationFrame* frame) {
    if (step != 0)
        return;
    // A bopper put away before the attack starts leaves nothing to swing.
    if (Invention* bopper = player().getCritter()->getHeldThing())
        bopper->activate();
    request(frame, critteranim::Attack1, kPlayOnceAtOnce, 1.0f, 0.0f);
    step = 1;
}

void CSBopperAttack::updateState() {
    if (player().animFinished()) {
        replaceWith(kCSIdleReset);
        return;
    }
    Critter& self = *player().getCritter();
    const float progress = animProgress(self);
    // The flag makes this happen once per attack. Without the shared value the start is 0, so it
    // begins as soon as the clip has advanced at all.
    if (!invulnerabilityStarted && progress > sharedValue("* bopper/inv. bubble start time", 0.0f)) {
        invulnerabilityStarted = true;
        player().setTempInvulnerable(sharedValue("* bopper/inv. bubble duration", 1.0f), false);
    }
    // Dust needs actual movement in the last move and progress strictly between 0.45 and 0.65;
    // ticks outside are not counted.
    if (player().lastMove().resultVelocity == kesh::Vec3f::zero || progress <= kDustFrom || progress >= kDustTo)
        return;
    ++dustTicks;
    if ((dustTicks & kDustTickMask) == 0 && dustPuffCount < kMaxDustPuffs) {
        dustTicks = 0;
        kickUpDust();
    }
}

void CSBopperAttack::kickUpDust() {
    Critter& self = *player().getCritter();
    ++dustPuffCount;
    const std::string name = std::string(self.getSpecies().effectDir.c_str()) + "fx_attack_1";
    const kesh::Mat4f origin = self.getWorldMatrix();
    vorn::EffectHandle puff;
    puff.init(name.c_str(), plim::CellSet::of(self.getCellId()), {}, nullptr, &origin, player().getScheduler(),
              kEffectPriority);
}

// Without a block of the right type `animId` keeps its value.
void CSOuch::init(const CSParamBlock* params) {
    grounded = false;
    if (const OuchParamBlock* block = paramsOf<OuchParamBlock>(params))
        animId = block->animId;
}

void CSOuch::updateMovement(CSMovementFrame* frame) {
    const Critter& self = *player().getCritter();
    // Once ground is found the probe stops for good, so a later gap does not turn the snap off
    // again.
    if (!grounded) {
        const kesh::Vec3f from = self.getPosition();
        vorn::SimCollisionResult ground;
        ground.asker = &self;
        grounded = self.zProbe(from, from - kesh::Vec3f{0, 0, self.bodyZRadius() + kGroundReach},
                               plim::collision::kSolid, &ground);
        if (!grounded)
            frame->flags = CSMovementFrame::kNoGroundSnap;
    }
    // Added with |= to keep the no-snap flag that may have been set above.
    frame->flags |= CSMovementFrame::kRootTranslation | CSMovementFrame::kRootRotation;
    frame->gravity = kAirGravity;
}

void CSOuch::updateAnimation(CSAnimationFrame* frame) {
    if (step == 0) {
        request(frame, animId, kPlayOnce);
        // The end of the clip is tested only from the next call on, not in the one that requests
        // it.
        step = 1;
    } else if (step == 1 && player().animFinished()) {
        step = 2;
    }
}

void CSOuch::updateState() {
    if (step == 2)
        replaceWith(kCSIdle);
}

void CSCheat::updateMovement(CSMovementFrame* frame) {
    if (step == 0) {
        countdown = static_cast<int>(player().tickRate());
        step = 1;
    }
    kesh::ControllerState& pad = player().getInput();
    // Acknowledging the press makes a held button count once.
    if (pad.buttons[BUTTON_JUMP] > 0 && !pad.acknowledged[BUTTON_JUMP]) {
        pad.acknowledged[BUTTON_JUMP] = true;
        ++climbLevel;
    }
    // At 60 ticks a second this fires on every 60th tick. Nothing stops it at 0: after three
    // seconds without a jump press climbLevel is -3 and the child sinks.
    if (--countdown < 1) {
        --climbLevel;
        countdown = static_cast<int>(player().tickRate());
    }
    const StickInput& stick = player().mainStick();
    const Critter& self = *player().getCritter();
    const kesh::Vec3f ahead = vorn::coords::forwardAxis(stick.worldHeading, 0).normalized();
    const float speed = self.getSpecies().runSpeed * std::min(stick.magnitude, 1.0f);
    frame->velocity = {ahead.x * speed, ahead.y * speed, static_cast<float>(climbLevel)};
    // Ground snap and gravity are both off, so climbLevel alone sets the vertical speed.
    frame->flags = CSMovementFrame::kNoGroundSnap;
    frame->gravity = 0;
}

// Releasing the button ends the flight through CSFall, the one state that verifyTransition admits.
void CSCheat::updateState() {
    if (player().getInput().buttons[BUTTON_CHEAT_FLY] > 0)
        return;
    const CSParamBlockTyped<CSFall::ParamBlock> fall({.value = 1});
    player().signalTransition(TransitionType::Replace, kCSFall, &fall);
}

}  // namespace game
