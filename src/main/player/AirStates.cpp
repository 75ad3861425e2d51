#include "main/player/AirStates.h"

#include "main/critter/Critter.h"

#include <algorithm>

namespace game {

namespace {

constexpr unsigned kLoop = 3;
constexpr unsigned kOnce = 4;
constexpr unsigned kOnceAtOnce = 5;
/// The landing gives way to a walk above this speed.
constexpr float kWalkAwaySpeed = 0.25f;

}  // namespace

void CSJump::updateMovement(CSMovementFrame* frame) {
    steering.update(&player(), frame);
    if (step == Launch) {
        frame->velocity.z += kLaunchSpeed;
        step = Rising;
    }
}

void CSJump::updateAnimation(CSAnimationFrame* frame) {
    const bool running = player().mainStick().throttle > 0;
    if (step == Anticipate && running)
        step = Begin;
    switch (step) {
    case Anticipate:
        request(frame, critteranim::JumpAnt, kOnceAtOnce);
        step = Begin;
        break;
    case Begin:
        if (running || player().animFinished()) {
            request(frame, critteranim::JumpBegin, kOnceAtOnce);
            step = Launch;
        }
        break;
    case Rising:
        if (player().animFinished()) {
            request(frame, critteranim::JumpFall, kOnceAtOnce);
            step = Falling;
        }
        break;
    case Falling:
        if (player().animFinished()) {
            request(frame, critteranim::JumpFallIdle, kLoop);
            step = Landed;
        }
        break;
    default: break;
    }
}

void CSJump::updateState() {
    if (step >= Rising && player().getVelocity().z <= 0 && player().lastMove().ground)
        replaceWith(kCSJumpLand);
}

bool CSJump::verifyTransition(int id) {
    // PENDING(game::CSJumpGlide, game::CSUmbrellaGlide) the glide on a second press.
    return id == kCSOuch;
}

void CSFall::init(const CSParamBlock* params) {
    if (const ParamBlock* block = paramsOf<ParamBlock>(params))
        value = block->value;
}

void CSFall::updateMovement(CSMovementFrame* frame) {
    steering.update(&player(), frame);
}

void CSFall::updateAnimation(CSAnimationFrame* frame) {
    if (step == 0) {
        request(frame, critteranim::JumpFall, kOnce, 1.0f, 5 * tickSeconds());
        step = 1;
    } else if (step == 1 && player().animFinished()) {
        request(frame, critteranim::JumpFallIdle, kLoop);
        step = 2;
    }
}

void CSFall::updateState() {
    if (!player().lastMove().ground && !NewPlayerControl::probeTouchdown(&player()))
        return;
    replaceWith(player().mainStick().throttle == 0 ? kCSJumpLand : player().getDefaultStateId());
}

void CSJumpLand::updateMovement(CSMovementFrame* frame) {
    steering.update(&player(), frame);
}

void CSJumpLand::updateAnimation(CSAnimationFrame* frame) {
    if (step == 0) {
        landAnim = critteranim::JumpLand;
        request(frame, landAnim, kOnce, 1.0f, 0.0f);
        step = 1;
    } else if (steering.speed > kWalkAwaySpeed) {
        step = 2;
    }
}

void CSJumpLand::updateState() {
    if (step == 2 || player().animFinished())
        replaceWith(player().getDefaultStateId());
}

bool CSJumpLand::verifyTransition(int id) {
    return id == kCSWalk || id == kCSJump || id == kCSFall || id == kCSOuch;
}

}  // namespace game
