/*
 * Turns the stick and the control's current velocity into a movement frame: velocity, a rotation
 * for this tick, and in most cases gravity. Walking is the base that falling reuses and then
 * corrects, while gliding works out its own drift.
 */
#include "main/player/PlayerSteering.h"

#include "elem/kesh/math/Scalar.h"
#include "elem/vorn/world/Coords.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/player/NewPlayerControl.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kAirGravity = 40.0f;
constexpr float kReversalTurnRate = 15.0f;
constexpr float kTurnRate = 7.5f;

}  // namespace

void AnimSteering::update(NewPlayerControl* control, CSMovementFrame* frame) {
    frame->gravity = kAirGravity;
    // Horizontal velocity is dropped; only the vertical part carries over.
    frame->velocity = {0, 0, control->getVelocity().z};
}

void WalkSteering::update(NewPlayerControl* control, CSMovementFrame* frame) {
    StickInput& stick = control->mainStick();
    const Critter& critter = *control->getCritter();
    const Species& species = critter.getSpecies();

    desiredHeading = vorn::coords::heading(stick.cameraVector);
    stickMagnitude = stick.throttle;
    // Any push on the stick gives at least walking speed: with walk 2 and run 6, a throttle of 0.1
    // gives 2, not 0.6. `clamp` needs `walkSpeed` to be no greater than `runSpeed`.
    speed =
        stick.throttle == 0 ? 0.0f : std::clamp(stick.throttle * species.runSpeed, species.walkSpeed, species.runSpeed);

    const kesh::Quat4f orient = critter.getOrient();
    float turn = kesh::wrapAngle(desiredHeading - vorn::coords::heading(orient)) * stick.input;
    // More than a quarter turn counts as a reversal and turns twice as fast. The throttle is
    // zeroed for later readers of the stick; `speed` and `stickMagnitude` already hold the old
    // value.
    if (std::fabs(turn) > kesh::kHalfPi) {
        turnRate = kReversalTurnRate;
        stick.throttle = 0;
    } else {
        turnRate = kTurnRate;
    }
    // At 30 ticks a second this allows 0.25 radians a tick, or 0.5 in a reversal.
    const float most = turnRate * control->tickSeconds();
    turn = std::clamp(turn, -most, most);
    const kesh::Quat4f rotation = vorn::coords::orient(turn, 0, 0);

    forward = (orient * rotation).transformYAxis();
    frame->rotation = rotation;
    frame->velocity = control->getVelocity() * (1 - momentum) + forward * speed;
}

void FallSteering::update(NewPlayerControl* control, CSMovementFrame* frame) {
    const float rising = control->getVelocity().z;
    walk.update(control, frame);
    // Must follow `walk.update`, which writes the whole velocity, z included.
    frame->velocity.z = rising;
    frame->gravity = kAirGravity;
    frame->flags |= CSMovementFrame::kNoGroundSnap;
}

void GlideSteering::update(NewPlayerControl* control, CSMovementFrame* frame) {
    const StickInput& stick = control->mainStick();
    const Critter& critter = *control->getCritter();
    const float desired = vorn::coords::heading(stick.cameraVector);
    const float most = turnRate * control->tickSeconds();
    const float turn =
        std::clamp(kesh::wrapAngle(desired - vorn::coords::heading(critter.getOrient())) * stick.input, -most, most);

    const kesh::Vec3f direction = vorn::coords::orient(desired, 0, 0).transformYAxis();
    // The push goes towards the stick's heading, not the child's facing, so the glide can drift
    // sideways while the turn catches up.
    kesh::Vec3f v = control->getVelocity() + direction * (stick.throttle * acceleration);
    const float runSpeed = critter.getSpecies().runSpeed;
    const float horizontal = std::sqrt(v.x * v.x + v.y * v.y);
    // Caps horizontal speed only: (6, 8) with a run speed of 5 becomes (3, 4), and z is untouched.
    if (horizontal > runSpeed && horizontal != 0) {
        v.x *= runSpeed / horizontal;
        v.y *= runSpeed / horizontal;
    }
    // Drag applied each tick: with the stick released and `lift` at 0.9, a tenth of the horizontal
    // speed goes every tick. Throttle and `lift` adding up to 1 or more lose nothing.
    const float keep = std::min(stick.throttle + lift, 1.0f);
    v.x *= keep;
    v.y *= keep;

    frame->flags = CSMovementFrame::kNoGroundSnap;
    frame->velocity = v;
    frame->rotation = vorn::coords::orient(turn, 0, 0);
    frame->gravity = kAirGravity;
}

}  // namespace game
