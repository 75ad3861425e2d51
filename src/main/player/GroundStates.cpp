/*
 * Runs a child through standing and walking on the ground as a set of small states. A stick past
 * its throttle threshold replaces the idle states with the walk; a steering speed of zero sends
 * the walk to the idle reset, which settles into the idle. The idle pushes a fidget over itself
 * from time to time, and the fidget pops back to it. In the idle, updateAnimation advances `step`
 * and updateState reads it; in the walk, updateAnimation records the progress window from which
 * updateState times the footsteps.
 */
#include "main/player/GroundStates.h"

#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/math/Random.h"
#include "elem/vorn/body/Body.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/framework/PlaySound.h"
#include "main/objects/WendlePlatform.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

constexpr float kLeftFootMark = 0.1f;
constexpr float kRightFootMark = 0.6f;

bool allows(int id, std::initializer_list<int> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

/// Whether the progress passed `mark` between the two readings, also across a wrap.
bool passed(float before, float now, float mark) {
    // The window is open at `before` and closed at `now`, so a mark counts once: 0.55 to 0.6
    // passes 0.6, while 0.6 to 0.65 does not. Equal readings pass nothing.
    if (before <= now)
        return before < mark && mark <= now;
    // The cycle has wrapped: from 0.95 to 0.15 the mark 0.1 is passed and the mark 0.6 is not.
    return mark > before || mark <= now;
}

}  // namespace

void CSIdleReset::updateAnimation(CSAnimationFrame* frame) {
    if (step != 0)
        return;
    request(frame, critteranim::IdleReset, kPlayOnce);
    step = 1;
}

void CSIdleReset::updateState() {
    const StickInput& stick = player().mainStick();
    // The stick is tested first, so it wins on a tick where the animation ends too.
    if (stick.input >= stick.throttleThreshold)
        replaceWith(kCSWalk);
    else if (player().animFinished())
        replaceWith(kCSIdle);
}

bool CSIdleReset::verifyTransition(int id) {
    return allows(id, {kCSWalk, kCSJump, kCSFall, kCSAttack, kCSStiltsActivate, kCSOuch, kCSPush});
}

float CSIdle::calcNextFidgetTime() {
    return 5.0f + kesh::rrand(0.0f, 5.0f);
}

void CSIdle::init(const CSParamBlock* params) {
    if (const ParamBlock* block = paramsOf<ParamBlock>(params))
        holding = block->holding != 0;
}

void CSIdle::updateMovement(CSMovementFrame* frame) {
    steering.update(&player(), frame);
}

void CSIdle::updateAnimation(CSAnimationFrame* frame) {
    switch (step) {
    case Start:
        request(frame, critteranim::Idle, kPlayLoopAtOnce);
        step = Waiting;
        break;
    case Waiting:
        // A holder stays in this step, and since updateState counts towards a fidget from Settle
        // on, the fidget is held back as well.
        if (!holding) {
            wait -= tickSeconds();
            if (wait < 0)
                step = Reset;
        }
        break;
    case Reset:
        request(frame, critteranim::IdleReset1, kPlayOnce);
        step = Resetting;
        break;
    case Resetting:
        if (player().animFinished())
            step = Settle;
        break;
    case Settle:
        request(frame, critteranim::Idle1, kPlayLoop);
        step = Settled;
        break;
    default: break;
    }
}

void CSIdle::updateState() {
    const StickInput& stick = player().mainStick();
    if (stick.input >= stick.throttleThreshold) {
        elapsed = 0;
        wait = 0;
        nextFidgetTime = calcNextFidgetTime();
        replaceWith(kCSWalk);
        return;
    }
    // Depends on the order of the enum: Settle and Settled come last, and the four steps before
    // them stop the fidget clock.
    if (step < Settle)
        return;
    elapsed += tickSeconds();
    if (elapsed > nextFidgetTime) {
        // The clock restarts before the push, so the idle counts a fresh interval once the fidget
        // has popped.
        elapsed = 0;
        nextFidgetTime = calcNextFidgetTime();
        player().signalTransition(TransitionType::Push, kCSFidget, nullptr);
    }
}

void CSIdle::resume() {
    // After a fidget the idle goes straight to its loop; after another state it runs again from
    // Start.
    step = player().getPreviousStateId() == kCSFidget ? Settle : Start;
}

bool CSIdle::verifyTransition(int id) {
    return allows(id, {kCSWalk, kCSJump, kCSFall, kCSAttack, kCSStiltsActivate, kCSOuch, kCSPush});
}

void CSFidget::updateAnimation(CSAnimationFrame* frame) {
    if (step != 0)
        return;
    const int anim = control->pickAnim(static_cast<unsigned>(AnimKind::Fidget), critteranim::Fidget, true, false);
    request(frame, anim, kPlayOnce);
    step = 1;
}

void CSFidget::updateState() {
    // The carried form fidgets too; her control reads no pad.
    const auto* child = dynamic_cast<const NewPlayerControl*>(control);
    // Tests the raw stick, without the throttle threshold of the idle states. Under another kind
    // of control the cast gives null, and the end of the animation alone pops the state.
    const bool stick = child && child->getInput().mainStick.lengthSquared() > 0;
    if (control->animFinished() || stick)
        control->signalTransition(TransitionType::Pop, -1, nullptr);
}

bool CSFidget::verifyTransition(int id) {
    return allows(id, {kCSWalk, kCSJump, kCSOuch, kCSUmbrellaOpen, kCSPimPackConduct});
}

void CSWalk::updateMovement(CSMovementFrame* frame) {
    steering.update(&player(), frame);
}

void CSWalk::updateAnimation(CSAnimationFrame* frame) {
    const Critter& self = *player().getCritter();
    const int current = self.getAnimId();
    // The phase is kept between walk and run, so that a changing blend does not restart the
    // stride; another animation has no stride to carry over.
    const unsigned flags =
        (current == critteranim::Walk || current == critteranim::Run) ? kPlayLoop | kPlayKeepPhase : kPlayLoop;
    const float t = player().mainStick().throttle;
    if (t == 0) {
        request(frame, critteranim::Walk, kPlayLoop);
    } else if (t == 1) {
        request(frame, critteranim::Run, kPlayLoop);
    } else {
        // The two weights add up to 1: a throttle of 0.25 gives the walk 0.75 and the run 0.25.
        // The run comes second and keeps the others, or it would displace the walk.
        request(frame, critteranim::Walk, flags, 1 - t);
        request(frame, critteranim::Run, flags | kPlayKeepOthers, t);
    }
    // The old reading must move over before the new one is taken; the pair is the window that
    // playWalkSound tests.
    previousProgress = progress;
    const vorn::Body* body = self.getBody();
    progress = body ? body->getAnimProgress() : 0.0f;
}

void CSWalk::updateState() {
    if (steering.speed == 0)
        replaceWith(kCSIdleReset);
    else
        playWalkSound();
}

bool CSWalk::verifyTransition(int id) {
    return allows(id, {kCSJump, kCSFall, kCSAttack, kCSStiltsActivate, kCSOuch});
}

void CSWalk::playWalkSound() {
    Critter& self = *player().getCritter();
    for (int side = 0; side < 2; ++side) {
        // Both feet can sound in one tick, as when the progress goes from 0.05 to 0.65.
        if (!passed(previousProgress, progress, side == 0 ? kLeftFootMark : kRightFootMark))
            continue;
        if (auto* platform = dynamic_cast<WendlePlatform*>(player().getReferenceFrame())) {
            platform->playFootfall(side, &self, self.getPosition());
            continue;
        }
        std::string name = "characters/" + std::string(self.getSpecies().name.c_str()) +
                           (side == 0 ? "/sounds/walkl" : "/sounds/walkr");
        // The smaller of the two sizes is taken, so this can cut a long name but does not pad a
        // short one.
        name.resize(std::min<std::size_t>(name.size(), 260));
        playSound(name.c_str(), self.getPosition(), true);
    }
}

}  // namespace game
