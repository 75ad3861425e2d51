/*
 * Carries an older child from the leap through an optional glide to the fall and the landing, with
 * one state object for each phase. Within a state `step` is the common thread: updateAnimation
 * advances it as clips finish, updateMovement turns certain steps into velocity, and updateState
 * reads it to pick the next state through replaceWith. A jump turns into a glide only on request,
 * and CSJump's verifyTransition decides whether the child may. The two glides share steering,
 * tuning and timing in GlideState and differ in their clips, effect and messages.
 */
#include "main/player/AirStates.h"

#include "elem/kesh/gamecube/Controller.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/script/SharedValue.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/framework/GameController.h"
#include "main/items/Inventory.h"
#include "main/player/SquadController.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

/// The landing gives way to a walk above this speed.
constexpr float kWalkAwaySpeed = 0.25f;
constexpr float kAirGravity = 40.0f;
constexpr float kGlideTurnRate = 3.0f;
constexpr float kGlideAirControl = 0.5f;
/// The flutter of a glide: its frequency per second of glide time, and its share of the air gravity.
constexpr float kFlutterRate = 2.5f;
// At the crest of the sine the lift is 1.2 × 40 = 48, above the gravity of 40. The absolute sine
// averages about 0.64, so the mean lift is near 31: the glide bobs, yet sinks overall.
constexpr float kFlutterLift = 1.5f * 0.8f;
constexpr int kShoesEffectPriority = 1;

// Asking for an unknown name adds it to the shared values.
float sharedValue(const char* name) {
    return vorn::SharedValue::findOrCreate(name)->value;
}

int activeSlot() {
    const SquadController* party = SquadController::getController();
    return party ? party->getActiveSlot() : -1;
}

// Either source is enough, so the shared value also serves when there is no inventory.
bool hasShoes() {
    const Inventory* inventory = Inventory::getGlobalInventory();
    return (inventory && inventory->getItemQuantity("shoes") > 0) || sharedValue("shoes") != 0;
}

}  // namespace

void CSJump::updateMovement(CSMovementFrame* frame) {
    steering.update(&player(), frame);
    // The launch speed must go in exactly once, so the step moves on in the same call.
    // updateAnimation sets Launch as it requests JumpBegin, which ties the lift-off to that clip.
    if (step == Launch) {
        frame->velocity.z += kLaunchSpeed;
        step = Rising;
    }
}

void CSJump::updateAnimation(CSAnimationFrame* frame) {
    const bool running = player().mainStick().throttle > 0;
    // A running child skips JumpAnt: the switch below then requests JumpBegin in this same call.
    if (step == Anticipate && running)
        step = Begin;
    switch (step) {
    case Anticipate:
        request(frame, critteranim::JumpAnt, kPlayOnceAtOnce);
        step = Begin;
        break;
    case Begin:
        if (running || player().animFinished()) {
            request(frame, critteranim::JumpBegin, kPlayOnceAtOnce);
            step = Launch;
        }
        break;
    case Rising:
        if (player().animFinished()) {
            request(frame, critteranim::JumpFall, kPlayOnceAtOnce);
            step = Falling;
        }
        break;
    case Falling:
        if (player().animFinished()) {
            request(frame, critteranim::JumpFallIdle, kPlayLoopAtOnce);
            // Despite its name, this step means that the idle fall clip loops; the child may still
            // be in the air.
            step = Landed;
        }
        break;
    default: break;
    }
}

void CSJump::updateState() {
    // Before Launch the child still stands on the ground without upward speed, so the jump would
    // end at once without the step test. The speed test covers the moments after lift-off, when
    // the last move may still report ground.
    if (step >= Rising && player().getVelocity().z <= 0 && player().lastMove().ground)
        replaceWith(kCSJumpLand);
}

bool CSJump::verifyTransition(int id) {
    if (id == kCSOuch)
        return true;
    if (id != kCSJumpGlide)
        return false;
    // The glide depends on who is active, and each child needs both the item and the script's
    // permission for it.
    const int slot = activeSlot();
    if (slot == kSlotTobrek)
        return sharedValue("shoes_allowed") != 0 && hasShoes();
    return slot == kSlotMaren && sharedValue("umbrella") != 0 && sharedValue("umbrella_allowed") != 0;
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
        request(frame, critteranim::JumpFall, kPlayOnce, 1.0f, 5 * tickSeconds());
        step = 1;
    } else if (step == 1 && player().animFinished()) {
        request(frame, critteranim::JumpFallIdle, kPlayLoopAtOnce);
        step = 2;
    }
}

void CSFall::updateState() {
    if (!player().lastMove().ground && !NewPlayerControl::probeTouchdown(&player()))
        return;
    // With the stick at rest the landing clip plays; any throttle skips it and goes straight to
    // the default state.
    replaceWith(player().mainStick().throttle == 0 ? kCSJumpLand : player().getDefaultStateId());
}

void CSJumpLand::updateMovement(CSMovementFrame* frame) {
    steering.update(&player(), frame);
}

void CSJumpLand::updateAnimation(CSAnimationFrame* frame) {
    if (step == 0) {
        landAnim = critteranim::JumpLand;
        request(frame, landAnim, kPlayOnce, 1.0f, 0.0f);
        step = 1;
    } else if (steering.speed > kWalkAwaySpeed) {
        // Reached at the earliest one call after the clip was requested; it lets updateState cut
        // the landing short.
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

template <class T>
bool GlideState<T>::verifyTransition(int id) {
    // A blow is refused during the climb and once the glide is ending, while a fall is allowed at
    // any step.
    return id == kCSFall || (id == kCSOuch && (this->step == Open || this->step == Gliding));
}

template <class T>
void GlideState<T>::readTuning(const char* tableName) {
    vorn::ConfigTable table;
    if (!table.findTable(tableName))
        return;
    // The present value is the fallback, so a table may set just some of the keys; without a table
    // the class defaults stand.
    maxGlideTime = table.getFloat("MAX_GLIDE_TIME", maxGlideTime);
    dragCoefficient = table.getFloat("GLIDE_DRAG_COEFF", dragCoefficient);
    doubleJumpHeight = table.getFloat("DOUBLE_JUMP_HEIGHT", doubleJumpHeight);
}

template <class T>
void GlideState<T>::steer(CSMovementFrame* frame) {
    NewPlayerControl& control = this->player();
    // Applied per call, not per second: a coefficient of 0.9 leaves 0.81 of the speed after two
    // calls.
    control.setVelocity(control.getVelocity() * dragCoefficient);
    steering.turnRate = kGlideTurnRate;
    steering.acceleration = kGlideAirControl;
    steering.update(&control, frame);

    const float rising = control.getVelocity().z;
    if (this->step == Climb) {
        if (!launched) {
            frame->velocity = control.getVelocity();
            // Only the difference to the wanted climb speed goes in. With the default height the
            // root is √(4.5 × 40) ≈ 13.4, so a child rising at 5 gets 8.4 and one falling at 5
            // gets 18.4. The max keeps a negative table value out of the root.
            frame->velocity.z = std::sqrt(std::max(0.0f, doubleJumpHeight * kAirGravity)) - rising;
            launched = true;
        }
        // The button must still be held at the top of the climb, or the glide ends unopened.
        // `rising` predates the boost, so a glide begun while falling leaves Climb in the very
        // call that launches it.
        if (rising < 0)
            this->step = control.getInput().buttons[BUTTON_JUMP] > 0 ? Open : Done;
    } else if (this->step == Open || this->step == Gliding) {
        frame->velocity.z =
            std::fabs(std::sin(kFlutterRate * glideTime)) * kFlutterLift * kAirGravity * this->tickSeconds();
    }
}

template <class T>
bool GlideState<T>::touchingDown() const {
    NewPlayerControl& control = this->player();
    return control.lastMove().ground || NewPlayerControl::probeTouchdown(&control);
}

template <class T>
void GlideState<T>::countGlideTime() {
    // The climb counts too, so it uses up part of maxGlideTime.
    glideTime += this->tickSeconds();
    if (this->step != Open && this->step != Gliding)
        return;
    if (glideTime >= maxGlideTime || this->player().getInput().buttons[BUTTON_JUMP] <= 0)
        this->step = Ending;
}

CSJumpGlide::~CSJumpGlide() {
    if (!effect.empty())
        effect.stop(true);
}

void CSJumpGlide::init(const CSParamBlock*) {
    readTuning("propellerShoes");
}

void CSJumpGlide::updateAnimation(CSAnimationFrame* frame) {
    Critter& self = *player().getCritter();
    switch (step) {
    case Open: {
        const std::string name = std::string(self.getSpecies().effectDir.c_str()) + "fx_prop_shoes";
        effect.init(name.c_str(), plim::CellSet::of(self.getCellId()), {}, &self, nullptr, kShoesEffectPriority);
        request(frame, critteranim::PropShoesBegin, kPlayOnce);
        // Moves on at once, so that the effect and the opening clip start a single time.
        step = Gliding;
        break;
    }
    case Gliding:
        if (player().animFinished())
            request(frame, critteranim::PropShoesIdle, kPlayLoopAtOnce);
        break;
    case Ending:
        terminate();
        step = Done;
        break;
    case Closing:
        if (player().animFinished())
            step = Done;
        break;
    default: break;
    }
}

void CSJumpGlide::updateState() {
    // Ground ends the glide at any step, even in the climb. The same call then chooses the
    // landing, or the fall when the glide ended in mid-air.
    if (touchingDown() && step != Done)
        step = Done;
    if (step == Done) {
        replaceWith(touchingDown() ? kCSJumpLand : kCSFall);
        return;
    }
    countGlideTime();
}

void CSJumpGlide::terminate() {
    if (!effect.empty())
        effect.stop(false);
}

void CSUmbrellaGlide::init(const CSParamBlock*) {
    readTuning("umbrella");
    if (const SquadController* party = SquadController::getController())
        pim = party->getPackCritter();
}

void CSUmbrellaGlide::tellPim(const char* what) const {
    if (Critter* carried = pim.get())
        carried->onMessage(CSNotifyMessage(player().getCritter(), what));
}

void CSUmbrellaGlide::updateAnimation(CSAnimationFrame* frame) {
    switch (step) {
    case Open:
        tellPim("umbrella_open");
        request(frame, critteranim::UmbrellaBegin, kPlayOnce);
        step = Gliding;
        break;
    case Gliding:
        if (player().animFinished())
            request(frame, critteranim::UmbrellaIdle, kPlayLoopAtOnce);
        break;
    case Closing:
        if (player().animFinished())
            step = Done;
        break;
    case Done: tellPim("umbrella_close"); break;
    default: break;
    }
}

void CSUmbrellaGlide::updateState() {
    if (step == Done) {
        replaceWith(touchingDown() ? kCSJumpLand : kCSFall);
        return;
    }
    if (touchingDown()) {
        // Only marks the end; the replacement waits for the next call, so that updateAnimation can
        // see Done and tell Pim.
        step = Done;
        return;
    }
    countGlideTime();
    // After time or button ran out there is no flutter, and the child drops in this state until it
    // touches down.
    if (step == Ending && touchingDown())
        step = Done;
}

void CSUmbrellaGlide::terminate() {
    // May repeat what Done has already told him, so the receiver has to accept the message twice.
    tellPim("umbrella_close");
}

}  // namespace game
