/*
 * Runs Maren's stilt states and the two invention states as small machines: `updateAnimation`
 * requests clips and advances `step`, and `updateState` reads `step` to pick the next state.
 * Climbing on leads to the idle, which trades places with the walk as the stick is pushed and
 * released. A request to climb off during the walk is remembered and handed to the idle in its
 * parameter block, and the idle then starts the climbing off. Two tasks work beside the states,
 * one for ripples and one for the feet. The states share the player's main stick, so what they
 * write there outlives them.
 */
#include "main/player/StiltStates.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/SimCollision.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/PlaySound.h"
#include "main/player/SidleStates.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace game {
namespace {

/// On stilts a half push does not start a step.
constexpr float kStiltDeadZone = 0.5f;
// Equal to the initial `StickInput::deadZone`. The idle restores the zone by writing this value,
// so the two have to stay the same.
constexpr float kDefaultDeadZone = 0.15f;
constexpr float kWalkRiseRate = 1.0f;
/// What leaving the stilt walk leaves the stick's rise rate at.
constexpr float kLeftWalkRiseRate = 5.0f;
// Radians per second at full throttle, before the sway in `CSStiltsWalk::updateMovement`, which
// doubles it in mid-step.
constexpr float kTurnRate = 5.5f;
/// Within this of straight back, the stick asks for backward steps.
constexpr float kBackwardsCone = 1.0995574f;
// The shares of the step clip at which the left and the right foot are heard.
constexpr float kLeftFootstepMark = 0.588f;
constexpr float kRightFootstepMark = 0.64f;
// Applied once per tick whatever the tick's length, so the duration of the slide depends on the
// tick rate.
constexpr float kSlideDecay = 0.85f;
constexpr float kSlideStop = 0.1f;
constexpr std::uint32_t kWaterMask = plim::collision::kSolid | plim::collision::kPush | plim::collision::kReserved2;
/// Ticks between the ripples of a leg standing still, and of one moving at walk speed.
constexpr float kStillRippleTicks = 30.0f;
constexpr float kMovingRippleTicks = 4.0f;
constexpr float kRippleLift = 0.1f;

// Made on first use and never deleted, so it does not depend on the order in which other static
// objects are built and destroyed.
vorn::GameStateVar& showActiveInvention() {
    static vorn::GameStateVar& s_show = *new vorn::GameStateVar("showActiveInvention");
    return s_show;
}

bool isOneOf(int anim, std::initializer_list<int> anims) {
    return std::find(anims.begin(), anims.end(), anim) != anims.end();
}

// Also false without a body, so a caller may use the body once this holds.
bool hasBones(const Critter& self, const char* first, const char* second) {
    const vorn::Body* body = self.getBody();
    return body && body->boneIndex(first) >= 0 && body->boneIndex(second) >= 0;
}

bool isFinite(const kesh::Vec3f& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

bool stiltsHandleMessage(NewPlayerControl& player, const CSMessage& message) {
    return hurtInStance(player, message, kCSStiltsOuch);
}

// The walk can also lead to `kCSFall` and climbing off to `kCSIdleReset`. Neither is registered
// here, so the control needs them as well.
void registerStiltStates(CritterStateControl& control) {
    control.registerState(kCSStiltsIdle, CSStiltsIdle::creator);
    control.registerState(kCSStiltsWalk, CSStiltsWalk::creator);
    control.registerState(kCSStiltsActivate, CSStiltsActivate::creator);
    control.registerState(kCSStiltsDeactivate, CSStiltsDeactivate::creator);
    control.registerState(kCSStiltsOuch, CSStiltsOuch::creator);
}

void registerInventionStates(CritterStateControl& control) {
    control.registerState(kCSActivateInvention, CSActivateInvention::creator);
    control.registerState(kCSDeactivateInvention, CSDeactivateInvention::creator);
}

// Water ripples ------------------------------------------------------------------------------------------------------

StiltsContactWaterTask::StiltsContactWaterTask(NewPlayerControl& player)
    : kesh::Task(player.getScheduler(), kPriority), critter(player.getCritter()) {
    if (getScheduler())
        scheduleIn(1);
}

// Each run books the next. Once the critter is gone it returns before that, and the task does not
// book itself again.
void StiltsContactWaterTask::updateTask() {
    Critter* self = critter.get();
    if (!self)
        return;
    for (Leg& leg : legs)
        updateLeg(*self, leg);
    scheduleIn(1);
}

// Only ticks in which the leg crosses water are counted. Out of the water the count stands still,
// and it goes on from there when the leg is back in.
void StiltsContactWaterTask::updateLeg(Critter& self, Leg& leg) {
    if (!hasBones(self, leg.top, leg.bottom))
        return;
    const kesh::Vec3f top = self.calcNamedJointInfo(leg.top).xyz();
    const kesh::Vec3f bottom = self.calcNamedJointInfo(leg.bottom).xyz();
    vorn::SimCollisionResult water;
    if (!vorn::g_sim->thingTree->collideSegment(&self, top, bottom, kWaterMask, &water))
        return;
    ++leg.ticks;
    const float walkSpeed = self.getSpecies().walkSpeed;
    // The distance from the last ripple shortens the wait, not the speed in this tick. With a walk
    // speed of 2, a leg 1 away gives f = 0.5 and a limit of 0.5 * 30 + 0.5 * 4 = 17, so the ripple
    // comes on the 18th counted tick. With no distance it comes on the 31st, with 2 or more on the
    // 5th.
    const float moved = (water.point - leg.lastRipple).horizontal().length();
    const float f = walkSpeed > 0.0f ? std::clamp(moved, 0.0f, walkSpeed) / walkSpeed : 0.0f;
    if (static_cast<float>(leg.ticks) <= (1.0f - f) * kStillRippleTicks + f * kMovingRippleTicks)
        return;
    leg.ticks = 0;
    // The lift does not count in the next distance, which is horizontal.
    leg.lastRipple = water.point + kesh::Vec3f{0, 0, kRippleLift};
    kesh::Mat4f origin = kesh::Mat4f::fromRotation(kesh::Vec3f::unitZ, static_cast<float>(kesh::irand()));
    origin.setTranslation(leg.lastRipple);
    vorn::EffectHandle ripple;
    ripple.init(kRippleEffect, plim::CellSet::of(self.getCellId()), {}, nullptr, &origin);
}

// Stilt feet ---------------------------------------------------------------------------------------------------------

StiltSnapTask::StiltSnapTask(Critter* critter, kesh::Scheduler* scheduler)
    : kesh::Task(scheduler, kPriority), critter(critter) {}

void StiltSnapTask::updateTask() {
    Critter* self = critter.get();
    if (!self)
        return;
    updateBones(*self, "R_stilt_5", "R_stilt_6");
    updateBones(*self, "L_stilt_5", "L_stilt_6");
    scheduleIn(1);
}

// Tests the stretch between the two joints against solid ground. A hit pulls the lower bone up to
// the hit point and locks it; no hit unlocks it, so the foot is free again once it is lifted.
void StiltSnapTask::updateBones(Critter& self, const char* upper, const char* lower) {
    vorn::Body* body = self.getBody();
    // This also covers a null body, which is why `body` is used only after it.
    if (!hasBones(self, upper, lower))
        return;
    vorn::Bone& foot = *body->getBone(lower);
    const kesh::Vec3f from = self.calcNamedJointInfo(upper).xyz();
    const kesh::Vec3f to = self.calcNamedJointInfo(lower).xyz();
    // A position that is not finite would spoil both the query and the scale below, so the foot
    // stays as it was.
    if (!isFinite(from) || !isFinite(to))
        return;
    vorn::SimCollisionResult ground;
    if (!vorn::g_sim->thingTree->collideSegment(&self, from, to, plim::collision::kSolid, &ground)) {
        foot.locked = false;
        return;
    }
    // Shorten the last stretch of the leg to end where the ground is.
    const float length = distance(from, to);
    // With joints 0.5 apart and the ground 0.4 below the upper one, the foot's local translation
    // is scaled by 0.8.
    const float reach = distance(from, ground.point);
    if (length <= 0.0f)
        return;
    foot.locked = true;
    foot.local.setTranslation(foot.local.translation() * (reach / length));
    foot.matrixValid = true;
}

// Standing and walking on stilts -------------------------------------------------------------------------------------

void CSStiltsIdle::init(const CSParamBlock* params) {
    const ParamBlock* block = paramsOf<ParamBlock>(params);
    takeOff = block && block->takeOff;
    // A push of up to 0.5 reads as 0 here. The walk runs with the default zone, so going on takes
    // less of a push than setting off.
    player().mainStick().deadZone = kStiltDeadZone;
    ripples = std::make_unique<StiltsContactWaterTask>(player());
}

void CSStiltsIdle::terminate() {
    player().mainStick().deadZone = kDefaultDeadZone;
}

// First brings the feet together with a reset clip that depends on the foot that stepped last,
// then loops the standing clip. Any other clip before it needs no reset and goes on to step 2.
void CSStiltsIdle::updateAnimation(CSAnimationFrame* frame) {
    if (takeOff) {
        // No clip is requested: `updateState` waits only for step 2 to start the climbing off.
        step = 2;
        return;
    }
    switch (step) {
    case 0: {
        step = 1;
        const Critter* self = player().getCritter();
        const int current = self ? self->getAnimId() : critteranim::None;
        if (isOneOf(current, {critteranim::StiltStepLeft, critteranim::StiltStepBackLeft, critteranim::StiltActivate}))
            request(frame, critteranim::StiltIdleResetLeft, kPlayOnce);
        else if (isOneOf(current, {critteranim::StiltStepRight, critteranim::StiltStepBackRight}))
            request(frame, critteranim::StiltIdleResetRight, kPlayOnce);
        else
            step = 2;
        break;
    }
    case 1:
        if (player().animFinished())
            step = 2;
        break;
    case 2:
        request(frame, critteranim::StiltIdle, kPlayLoop);
        step = 3;
        break;
    default: break;
    }
}

void CSStiltsIdle::updateState() {
    if (takeOff) {
        if (step == 2)
            replaceWith(kCSStiltsDeactivate);
        return;
    }
    const StickInput& stick = player().mainStick();
    if (stick.input == 0.0f)
        return;
    const Critter* self = player().getCritter();
    const float behind = self ? vorn::coords::heading(self->getOrient()) + std::numbers::pi_v<float> : 0.0f;
    CSParamBlockTyped<CSStiltsWalk::ParamBlock> walk;
    // Facing heading 0, `behind` is about 3.14. A stick heading of 2.5 is 0.64 from it and gives a
    // backward step; one of 1.5 is 1.64 from it and gives a forward step.
    walk.value.backwards = std::abs(kesh::wrapAngle(stick.worldHeading - behind)) < kBackwardsCone;
    player().signalTransition(TransitionType::Replace, kCSStiltsWalk, &walk);
}

void CSStiltsWalk::init(const CSParamBlock* params) {
    const ParamBlock* block = paramsOf<ParamBlock>(params);
    backwards = block && block->backwards;
    StickInput& stick = player().mainStick();
    // Each walk builds its speed up from nothing, at the slower rate set below.
    stick.throttle = 0.0f;
    stick.riseRate = kWalkRiseRate;
    ripples = std::make_unique<StiltsContactWaterTask>(player());
}

void CSStiltsWalk::terminate() {
    player().mainStick().riseRate = kLeftWalkRiseRate;
}

// Only the hit is let through at once. A request to climb off is refused here but remembered in
// `takeOffRequested`, which `updateAnimation` treats like a released stick.
bool CSStiltsWalk::verifyTransition(int id) {
    if (id == kCSStiltsOuch)
        return true;
    if (id == kCSStiltsDeactivate) {
        // Not at once: the step ends, and the idle takes the stilts off.
        takeOffRequested = true;
        // The feature goes with the request, ahead of the climbing-off animation.
        if (Critter* self = player().getCritter())
            self->setFeatures(self->getFeatures() & ~feature::kMarenStilts);
    }
    return false;
}

// The step clip moves her: its motion in this tick becomes the velocity, and the stick only adds a
// turn to its rotation.
void CSStiltsWalk::updateMovement(CSMovementFrame* frame) {
    if (step == 3)
        return;
    const Critter* self = player().getCritter();
    if (!self)
        return;
    const StickInput& stick = player().mainStick();
    const float dt = tickSeconds();
    backwards = false;
    targetHeading = vorn::coords::heading(stick.cameraVector);
    throttleCopy = throttle = stick.throttle;
    const kesh::Quat4f orient = self->getOrient();
    const float gap = kesh::wrapAngle(targetHeading - vorn::coords::heading(orient));
    // The most she turns in this tick, before the sway. At 30 ticks per second and full throttle
    // that is 5.5 / 30, about 0.18.
    const float most = dt * kTurnRate * stick.throttle;
    // Most of the turn falls in mid-step.
    const float sway = 1.0f - std::cos(2.0f * std::numbers::pi_v<float> * progress);
    // With full input, a gap of 1 radian or more reaches the limit and a smaller one turns her in
    // proportion. The sway is 0 at both ends of the clip and 2 in the middle, so a planted stilt
    // hardly twists.
    const float turn = std::clamp(gap * stick.input * most, -most, most) * sway;
    const kesh::Quat4f turned = vorn::coords::orient(turn, 0.0f, 0.0f);
    forward = (orient * turned).transformYAxis();

    kesh::Vec3f translation;
    kesh::Quat4f rotation = kesh::Quat4f::identity;
    if (vorn::Body* body = self->getBody())
        body->getMotionDelta(dt, &translation, &rotation);
    // The clip's motion is a distance per tick in her own frame; the tick rate makes it a speed
    // and `orient` turns it into the world's frame.
    frame->velocity = orient.transform(translation * player().tickRate());
    // Keeps the vertical speed she already has, which the clip's motion would otherwise replace.
    frame->velocity.z += player().getVelocity().z;
    frame->rotation = rotation * turned;
}

// Steps 1 and 2 alternate the feet for as long as the stick is pushed. `kDone` ends the walk in
// `updateState`.
void CSStiltsWalk::updateAnimation(CSAnimationFrame* frame) {
    const StickInput& stick = player().mainStick();
    const bool stop = stick.input == 0.0f || takeOffRequested;
    switch (step) {
    case 0:
        request(frame, backwards ? critteranim::StiltStepBackLeft : critteranim::StiltStepRight, kPlayOnce);
        step = 1;
        break;
    case 1:
        if (player().animFinished()) {
            if (stop) {
                step = kDone;
            } else {
                request(frame, backwards ? critteranim::StiltStepBackRight : critteranim::StiltStepLeft,
                        kPlayOnceAtOnce);
                step = 2;
            }
        }
        break;
    case 2:
        // A request to climb off cuts this step short, while in step 1 the clip plays to its end.
        if (player().animFinished() || takeOffRequested) {
            if (stop) {
                step = kDone;
            } else {
                request(frame, backwards ? critteranim::StiltStepBackLeft : critteranim::StiltStepRight,
                        kPlayOnceAtOnce);
                step = 1;
            }
        }
        break;
    default: break;
    }
    const Critter* self = player().getCritter();
    vorn::Body* body = self ? self->getBody() : nullptr;
    previousProgress = progress;
    progress = body ? body->getAnimProgress() : 0.0f;
    // The clip runs slowly while the throttle is still catching up with the stick: a throttle of
    // 0.3 under full input plays at 0.55. The added 0.25 keeps it from standing still at the
    // start.
    if (throttleCopy < stick.input)
        player().setAnimRate(std::clamp(throttleCopy + 0.25f, 0.0f, 1.0f));
}

void CSStiltsWalk::updateState() {
    // Only ticks in a row count, so a short gap between footholds does not make her fall; the 16th
    // does.
    if (player().getReferenceFrame()) {
        airborneTicks = 0;
    } else if (++airborneTicks > kMaxAirborneTicks) {
        replaceWith(kCSFall);
        return;
    }
    if (step == kDone) {
        CSParamBlockTyped<CSStiltsIdle::ParamBlock> idle;
        // Tells the idle whether to stand or to go straight on to climbing off.
        idle.value.takeOff = takeOffRequested;
        player().signalTransition(TransitionType::Replace, kCSStiltsIdle, &idle);
        return;
    }
    playFootsteps();
}

void CSStiltsWalk::playFootsteps() {
    const Critter* self = player().getCritter();
    if (!self)
        return;
    const bool leftFoot = isOneOf(self->getAnimId(), {critteranim::StiltStepLeft, critteranim::StiltStepBackLeft});
    const float mark = leftFoot ? kLeftFootstepMark : kRightFootstepMark;
    // Sounds once as the progress passes the mark: for the left foot, going from 0.57 to 0.60
    // passes 0.588, and the next tick starts beyond it.
    if (!(previousProgress < mark && progress >= mark))
        return;
    const std::string sound = std::string("characters/") + self->getSpecies().name.c_str() +
                              (leftFoot ? "/sounds/stiltsl" : "/sounds/stiltsr");
    playSound(sound.c_str(), self->getPosition(), true);
}

// Climbing on and off, and the hit -----------------------------------------------------------------------------------

void CSStiltsActivate::init(const CSParamBlock* /*params*/) {
    showActiveInvention() = 0.0f;
}

// Takes the throttle over as the slide's speed and clears it on the stick. When the slide is over,
// step 0 lets `updateAnimation` begin the climb.
void CSStiltsActivate::updateMovement(CSMovementFrame* frame) {
    StickInput& stick = player().mainStick();
    if (step == 0 && stick.throttle != 0.0f) {
        slideSpeed = stick.throttle;
        stick.throttle = 0.0f;
        step = kSliding;
    }
    if (step != kSliding)
        return;
    // From full throttle, 0.85 to the 15th power is the first below 0.1, so the slide takes 15
    // ticks.
    slideSpeed *= kSlideDecay;
    if (const Critter* self = player().getCritter())
        frame->velocity = self->getOrient().transformYAxis() * (slideSpeed * player().getSpecies().runSpeed);
    if (slideSpeed < kSlideStop)
        step = 0;
}

void CSStiltsActivate::updateAnimation(CSAnimationFrame* frame) {
    if (step == kSliding) {
        const Critter* self = player().getCritter();
        // Asks for the skid only when neither skid clip is playing, so it is not started anew on
        // each tick.
        if (!self || !isOneOf(self->getAnimId(), {critteranim::Skid, critteranim::SkidHolding}))
            request(frame, critteranim::Skid, kPlayOnce);
    } else if (step == 0) {
        request(frame, critteranim::StiltActivate, kPlayOnce);
        step = 1;
    } else if (player().animFinished()) {
        ++step;
    }
}

void CSStiltsActivate::updateState() {
    if (step == 2)
        replaceWith(kCSStiltsIdle);
}

// The end of the clip is not tested in the tick that requests it, only from the next one on.
void CSStiltsOuch::updateAnimation(CSAnimationFrame* frame) {
    if (step == 0) {
        request(frame, critteranim::StiltOuch, kPlayOnce);
        step = 1;
    } else if (player().animFinished()) {
        ++step;
    }
}

void CSStiltsOuch::updateState() {
    if (step == 2)
        replaceWith(kCSStiltsIdle);
}

void CSStiltsDeactivate::updateAnimation(CSAnimationFrame* frame) {
    if (step == 0) {
        request(frame, critteranim::StiltDeactivate, kPlayOnce);
        step = 1;
    } else if (player().animFinished()) {
        // Undoes what `CSStiltsActivate::init` set, once the stilts are off.
        showActiveInvention() = 1.0f;
        ++step;
    }
}

void CSStiltsDeactivate::updateState() {
    if (step == 2)
        replaceWith(kCSIdleReset);
}

// The throttle belongs to the stick and would carry over into the next state.
void CSStiltsDeactivate::terminate() {
    player().mainStick().throttle = 0.0f;
}

// Inventions ---------------------------------------------------------------------------------------------------------

void CSActivateInvention::updateMovement(CSMovementFrame* frame) {
    player().maybeActivateInvention();
    steering.update(&player(), frame);
}

void CSActivateInvention::updateAnimation(CSAnimationFrame* frame) {
    if (step == 0) {
        // The one that puts an invention away, as the data has it.
        request(frame, critteranim::Deactivate, kPlayOnce);
        step = 1;
    } else if (player().animFinished()) {
        ++step;
    }
}

void CSActivateInvention::updateState() {
    if (step == 2)
        replaceWith(kCSIdle);
}

void CSDeactivateInvention::updateAnimation(CSAnimationFrame* frame) {
    if (step == 0) {
        request(frame, critteranim::Deactivate, kPlayOnce);
        step = 1;
    } else if (player().animFinished()) {
        // Called only after the clip has ended; leaving the state sooner skips it.
        if (Critter* self = player().getCritter())
            self->deactivateInvention();
        ++step;
    }
}

void CSDeactivateInvention::updateState() {
    if (step == 2)
        replaceWith(kCSIdle);
}

}  // namespace game
