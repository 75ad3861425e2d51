/*
 * Keeps a child moving along a wall with its back to it, through states that replace one another.
 * The movement step probes for wall and floor and fills the frame; in the sideways move it also
 * sets `step`, from which the animation and the next state are chosen. The idle gives way to the
 * move when the stick is pushed, the move to a one-shot where wall or floor ends, and the one-shot
 * returns to the idle. A hit breaks in through `hurtInStance`, which cuts the party's shared
 * health and switches to a hurt state.
 */
#include "main/player/SidleStates.h"

#include "elem/vorn/body/Body.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/SimCollision.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/framework/Game.h"
#include "main/framework/Globals.h"
#include "main/player/InvulnerabilityTask.h"

#include <algorithm>

namespace game {
namespace {

/// How far behind the child a wall is looked for, and below the side points the floor.
constexpr float kProbeReach = 4.0f;
/// The side points lie this far to either side.
constexpr float kSideReach = 0.5f;
/// The idle and the move draw the child in to this distance from the wall; a one-shot only to `kOneshotGap`.
constexpr float kWallGap = 0.125f;
constexpr float kOneshotGap = 0.5f;
/// Of the walk speed, at full stick.
constexpr float kSidleSpeed = 3.0f;
constexpr float kMinSpeedScale = 0.5f;
constexpr float kInterruptProgress = 0.5f;
/// The cosine under which the stick counts as square to the child's sides.
constexpr float kSameAngle = 1e-5f;

/// The wall behind `self`, within `kProbeReach`.
bool probeWall(const Critter& self, vorn::SimCollisionResult& hit) {
    const kesh::Vec3f from = self.getPosition();
    const kesh::Vec3f behind = -self.getOrient().transformYAxis();
    return vorn::g_sim->thingTree->collideSegment(&self, from, from + behind * kProbeReach, plim::collision::kSolid,
                                                  &hit);
}

/// Turns the frame to put the back to the wall, and draws the child towards it while farther than `gap`.
void drawToWall(const Critter& self, const vorn::SimCollisionResult& wall, CSMovementFrame* frame, float gap) {
    // Only the velocity is written, so callers set the rotation and flags themselves. The pull
    // shrinks with the distance: at 0.5 from the wall with a gap of 0.125 it is 0.375 units per
    // second. Inside the gap nothing changes, so the child is never pushed away, and a distance of
    // zero never reaches the division.
    const kesh::Vec3f toWall = wall.point - self.getPosition();
    const float distance = toWall.length();
    if (distance > gap)
        frame->velocity = toWall / distance * (distance - gap);
}

}  // namespace

bool hurtInStance(NewPlayerControl& player, const CSMessage& message, int hurtState) {
    if (message.getType() != CSDamageMessage::kType)
        return false;
    const auto& hurt = static_cast<const CSDamageMessage&>(message);
    new InvulnerabilityTask(player.getScheduler(), player.getCritter(), kHurtSafetySeconds);
    globals.setGroupHealth(globals.getGroupHealth() - static_cast<float>(hurt.damage.amount));
    // The reset does not end the function: the switch to `hurtState` still follows, and the caller
    // is told that the message was handled.
    if (globals.getGroupHealth() <= 0.0f)
        resetLevelOnDeath();
    // While messages are handled this replaces the state at once: nothing of it may be touched after.
    player.signalTransition(TransitionType::Replace, hurtState, nullptr);
    return true;
}

void registerSidleStates(CritterStateControl& control) {
    control.registerState(kCSSidleOuch, CSSidleOuch::creator);
    control.registerState(kCSSidleIdle, CSSidleIdle::creator);
    control.registerState(kCSSidleFidget, CSSidleFidget::creator);
    control.registerState(kCSSidleMove, CSSidleMove::creator);
    control.registerState(kCSSidleOneshot, CSSidleOneshot::creator);
}

void CSSidleOuch::updateAnimation(CSAnimationFrame* frame) {
    if (step == 0) {
        request(frame, critteranim::SidleOuch, kPlayOnce);
        step = 1;
    }
}

void CSSidleOuch::updateState() {
    // Step 0 means that the hurt animation has not been requested yet; without this test the end
    // of an earlier animation could send the child to the idle at once.
    if (step != 0 && player().animFinished())
        replaceWith(kCSSidleIdle);
}

void CSSidleIdle::updateMovement(CSMovementFrame* frame) {
    const Critter* self = player().getCritter();
    vorn::SimCollisionResult wall;
    if (!self || !probeWall(*self, wall))
        return;
    // The rotation is a full orientation taken from the wall's normal, not a turn for one tick as
    // in the one-shot.
    frame->flags = CSMovementFrame::kIgnoreOrientation;
    frame->rotation = vorn::coords::orient(wall.normal, 0.0f);
    drawToWall(*self, wall, frame, kWallGap);
}

void CSSidleIdle::updateAnimation(CSAnimationFrame* frame) {
    if (step == 0) {
        request(frame, critteranim::SidleIdle, kPlayLoop);
        step = 1;
    }
}

void CSSidleIdle::updateState() {
    if (player().mainStick().input > 0.0f)
        replaceWith(kCSSidleMove);
}

float CSSidleMove::speedScale() const {
    // The result feeds both the sideways velocity and the animation's speed, so the two change
    // together. An input of 0.2 gives 0.5, and one of 0.8 stays 0.8.
    return std::max(kMinSpeedScale, player().mainStick().input);
}

void CSSidleMove::updateMovement(CSMovementFrame* frame) {
    const Critter* self = player().getCritter();
    if (!self)
        return;
    const StickInput& stick = player().mainStick();
    if (stick.input == 0.0f) {
        step = Released;
        return;
    }
    const kesh::Quat4f orient = self->getOrient();
    const kesh::Vec3f across = orient.transformXAxis();
    // The tolerance below is scaled by the length of this vector, so the choice of side depends on
    // the stick's angle alone and not on how hard it is pushed.
    const kesh::Vec3f push = kesh::Vec3f(stick.worldDirection, 0.0f) * stick.input;
    // The side whose axis is nearer the stick's direction. Pushed straight away from the wall, the right: rounding
    // in the axes must not flip the side from one tick to the next.
    const bool left = dot(push, across) < -kSameAngle * push.length();
    const kesh::Vec3f side = left ? -across : across;
    const kesh::Vec3f sidePoint = self->getPosition() + side * kSideReach;

    vorn::ThingTree& tree = *vorn::g_sim->thingTree;
    vorn::SimCollisionResult hit;
    // The floor is tested before the wall, so where both end at once the ledge wins. Both rays
    // start half a unit to the side, which finds the end before the child's own position reaches
    // it.
    if (!tree.collideSegment(self, sidePoint, sidePoint - orient.transformZAxis() * kProbeReach,
                             plim::collision::kSolid, &hit))
        step = left ? LedgeLeft : LedgeRight;
    else if (!tree.collideSegment(self, sidePoint, sidePoint - orient.transformYAxis() * kProbeReach,
                                  plim::collision::kSolid, &hit))
        step = left ? CornerLeft : CornerRight;
    else
        step = left ? MovingLeft : MovingRight;
    if (step != MovingLeft && step != MovingRight)
        return;

    vorn::SimCollisionResult wall;
    if (probeWall(*self, wall)) {
        frame->flags = CSMovementFrame::kIgnoreOrientation;
        frame->rotation = vorn::coords::orient(wall.normal, 0.0f);
        drawToWall(*self, wall, frame, kWallGap);
    }
    // Added, not assigned, because `drawToWall` may just have set the velocity; called after this
    // line, it would wipe out the sideways motion. At an input of 0.2 the speed is 3 * 0.5 = 1.5
    // times the walk speed.
    frame->velocity += side * (kSidleSpeed * player().getSpecies().walkSpeed * speedScale());
}

void CSSidleMove::updateAnimation(CSAnimationFrame* frame) {
    if (step == MovingLeft || step == MovingRight) {
        const int anim = step == MovingLeft ? critteranim::SidleLeft : critteranim::SidleRight;
        const float speed = speedScale() * player().getSpecies().walkSpeed;
        frame->push({.tweenTime = 0.25f,
                     .blendWeight = 1.0f,
                     .rate = player().calcAnimRate(anim, speed),
                     .playFlags = kPlayLoop,
                     .animId = anim});
        return;
    }
    request(frame, critteranim::SidleIdle, kPlayLoop);
}

void CSSidleMove::updateState() {
    // The block's defaults supply the tween time, weight, rate and play flags. A ledge one-shot
    // can be cut short by the stick, while a corner one plays to its end.
    CSParamBlockTyped<CSSidleOneshot::ParamBlock> oneshot;
    switch (step) {
    case LedgeLeft:
    case LedgeRight:
        oneshot.value.anim.animId = step == LedgeLeft ? critteranim::SidleLedgeLeft : critteranim::SidleLedgeRight;
        oneshot.value.interruptible = 1;
        player().signalTransition(TransitionType::Replace, kCSSidleOneshot, &oneshot);
        return;
    case CornerLeft:
    case CornerRight:
        oneshot.value.anim.animId = step == CornerLeft ? critteranim::SidleCornerLeft : critteranim::SidleCornerRight;
        oneshot.value.interruptible = 0;
        player().signalTransition(TransitionType::Replace, kCSSidleOneshot, &oneshot);
        return;
    default:
        if (player().mainStick().input <= 0.0f)
            replaceWith(kCSSidleIdle);
    }
}

void CSSidleOneshot::init(const CSParamBlock* params) {
    if (const ParamBlock* given = paramsOf<ParamBlock>(params))
        block = *given;
}

void CSSidleOneshot::updateMovement(CSMovementFrame* frame) {
    const Critter* self = player().getCritter();
    if (!self)
        return;
    if (vorn::Body* body = self->getBody()) {
        kesh::Vec3f translation;
        kesh::Quat4f rotation;
        body->getMotionDelta(tickSeconds(), &translation, &rotation);
        // The delta covers one tick, so the tick rate turns it into units per second: 0.1 units at
        // 30 ticks a second give 3. The tick's turn is applied to the translation too, so the
        // child moves along the orientation it has after turning.
        frame->velocity = (self->getOrient() * rotation).transform(translation * player().tickRate());
        frame->rotation = rotation;
    }
    vorn::SimCollisionResult wall;
    if (probeWall(*self, wall)) {
        const kesh::Vec3f toWall = wall.point - self->getPosition();
        const float distance = toWall.length();
        if (distance > kOneshotGap)
            frame->velocity += toWall / distance * (distance - kOneshotGap);
    }
    frame->flags = CSMovementFrame::kNoCollision;
}

void CSSidleOneshot::updateAnimation(CSAnimationFrame* frame) {
    if (step == 0) {
        CSAnim anim = block.anim;
        anim.spare = 0;
        frame->push(anim);
        step = 1;
    } else if (step > 0 && player().animFinished()) {
        step = kDone;
    }
}

void CSSidleOneshot::updateState() {
    const Critter* self = player().getCritter();
    const vorn::Body* body = self ? self->getBody() : nullptr;
    // The stick ends the one-shot only past the halfway point: at a progress of exactly 0.5 it
    // plays on. Without a body there is no progress to read, and only the animation's end closes
    // the state.
    if (block.interruptible && player().mainStick().input != 0.0f && body &&
        body->getAnimProgress() > kInterruptProgress)
        step = kDone;
    if (step == kDone)
        replaceWith(kCSSidleIdle);
}

}  // namespace game
