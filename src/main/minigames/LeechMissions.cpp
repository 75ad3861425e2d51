/*
 * Runs the leeches and the aunt as small state machines, stepped by update(). A leech warps to a
 * jump spot, leaps, lands, wanders towards a point near the shared target and, once close enough,
 * keeps biting. The leeches do not know the aunt: she registers with the LeechMissionController, a
 * bite goes to the controller, and playouch() tells whether she can take another. Two handlers
 * receive the blows dealt to either side, and the registrations at the end bind the names under
 * which missions and handlers are found.
 */
#include "main/minigames/LeechMissions.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/HenchmenReactions.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/minigames/LeechGame.h"
#include "main/nav/Cell.h"

#include <algorithm>
#include <cmath>

namespace game {

using kesh::FrameResult;

namespace {

// A mission keeps a reference to its Kind, so a Kind has to be a lasting constant like this one
// and not a temporary. The spread of 0.4 moves the target's x by up to 0.4 to either side.
constexpr Leech_Aunt_Mission::Kind kGreenLeech{0.4f, "characters/leech/fx_leech_splash_up",
                                               "characters/leech/fx_leech_land", true};
constexpr Leech_Aunt_Mission::Kind kRedLeech{0.3f, "characters/leech_red/fx_leech_splash_up",
                                             "characters/leech_red/fx_leech_land", false};

constexpr char kDefaultDeathEffect[] = "characters/leech/fx_leech_explode";
constexpr float kJumpBlend = 0.25f;
/// How far the wandering heading may swing at once, before it is divided by runSpeed.
constexpr float kWanderSwing = 1.2f;
/// Radians a tick by which the wandering heading comes back towards the target.
constexpr float kWanderReturn = 0.03f;
/// A leech slows down about once in this many seconds, and swings its heading once in this many.
constexpr float kSlowDownSeconds = 3.0f;
constexpr float kSwingSeconds = 2.0f;
/// Walking leeches are pressed onto the ground.
constexpr float kWalkFall = -1.0f;
constexpr nav::TypeMask kNavAttributes = nav::maskOf(nav::CellType::Floor);

int jumpBounceAnim() {
    return critteranim::findOrAdd("jump_bounce");
}

/// A chance of one in `seconds` times the tick rate.
bool oncePerSeconds(float seconds, float tickRate) {
    // At 30 ticks a second, 3 seconds give one chance in 90. The floor of 1 keeps a short time or
    // a low tick rate from asking irand for a range of 0.
    const auto count = static_cast<std::uint32_t>(std::max(1, kesh::truncateTo<int>(seconds * tickRate)));
    return kesh::irand(count) == 0;
}

LeechMissionController& controller() {
    return *LeechMissionController::getLeechMissionController();
}

}  // namespace

// The leech.

Leech_Aunt_Mission::Leech_Aunt_Mission(float startHeading) : Leech_Aunt_Mission(startHeading, kGreenLeech) {}

Leech_Aunt_Mission::Leech_Aunt_Mission(float startHeading, const Kind& kind) : kind(kind), heading(startHeading) {}

FrameResult Leech_Aunt_Mission::update() {
    Critter* self = critter();
    if (!self)
        return FrameResult::Yield;
    // Runs down in every state, before the state is stepped. A bite that sets 50 is followed by 49
    // idle ticks; the 50th update finds 0 and starts the next attack.
    if (cooldown > 0)
        --cooldown;
    switch (leechState) {
    case State::Leap: return leap(*self);
    case State::Land: return land(*self);
    case State::Settle: settle(); break;
    case State::Cruise:
    case State::SlowDown: updatewalk(); break;
    case State::Bite: updateAttack(); break;
    }
    return FrameResult::Yield;
}

// Uses critter() unchecked, as the other steps do: update() has already returned when there is
// none.
void Leech_Aunt_Mission::startEffect(const char* name) const {
    const Critter& self = *critter();
    const kesh::Mat4f origin = kesh::Mat4f::fromTranslation(self.getPosition());
    // The handle lets go at the end of the tick, which asks the splash to end on its own.
    vorn::EffectHandle oneShot;
    oneShot.init(name, plim::CellSet::of(self.getCellId()), vorn::EffectFlag::StopOnRelease, nullptr, &origin);
}

FrameResult Leech_Aunt_Mission::leap(Critter& self) {
    self.alpha = 1.0f;
    LeechMissionController& game = controller();
    // The warp comes first, since the splash and the first heading both use the new position. The
    // target drawn here is kept for the rest of the leech's life.
    game.pickStartPoint(&self);
    target = game.getLeechTarget() + kesh::Vec3f{kesh::rrand(-kind.targetSpread, kind.targetSpread), 0, 0};
    startEffect(kind.splashEffect);
    wanderHeading = vorn::coords::heading(target - self.getPosition());
    // Moved on before the jump starts, so that the next update() goes to land() and not into a
    // second leap.
    leechState = State::Land;
    animDeltaXYZMission(dispatch, critteranim::Jump, kPlayOnce, true, kJumpBlend, 1.0f);
    return FrameResult::RunAgain;
}

FrameResult Leech_Aunt_Mission::land(Critter&) {
    startEffect(kind.landEffect);
    leechState = kind.settles ? State::Settle : State::Cruise;
    animDeltaXYZMission(dispatch, jumpBounceAnim(), kPlayOnceAtOnce, true, kJumpBlend, 1.0f);
    return FrameResult::RunAgain;
}

void Leech_Aunt_Mission::settle() {
    dispatch->sit(critter()->getOrient());
    if (!dispatch->animFinished())
        return;
    dispatch->setAnim(critteranim::Walk, kPlayLoop);
    leechState = State::Cruise;
}

void Leech_Aunt_Mission::handleState() {
    const Critter& self = *critter();
    const Species& species = self.getSpecies();
    // Compared as squares: with an awareness of 2, a distance of 1.5 gives 2.25 < 4 and the leech
    // bites. No step leads out of Bite again.
    targetDistanceSq = (self.getPosition() - target).lengthSquared();
    if (cooldown == 0 && targetDistanceSq < species.awareness * species.awareness) {
        leechState = State::Bite;
        return;
    }
    if (leechState == State::SlowDown) {
        if (speed <= species.walkSpeed)
            leechState = State::Cruise;
        return;
    }
    if (oncePerSeconds(kSlowDownSeconds, tickRate()))
        leechState = State::SlowDown;
}

// With a runSpeed of 4, a standing leech gains 1, then 0.75, and so eases towards 4. In SlowDown
// it loses 1 from 4, then 0.75, until handleState() finds it at walkSpeed or below.
float Leech_Aunt_Mission::cruise() const {
    const float runSpeed = critter()->getSpecies().runSpeed;
    // A species that cannot run stands still.
    if (runSpeed <= 0.0f)
        return 0.0f;
    const float wanted = leechState == State::SlowDown ? 0.0f : runSpeed;
    return std::clamp((wanted - speed) / runSpeed, -1.0f, 1.0f);
}

// Chains two turns: wanderHeading is knocked off course now and then and drifts back towards the
// target, and the body's heading follows it by at most one step. With a runSpeed of 2 a swing is
// at most 0.6 radians, which takes about 20 ticks to drift back. The result is only returned;
// updatewalk() stores the heading.
kesh::Vec3f Leech_Aunt_Mission::meander() {
    const Critter& self = *critter();
    const Species& species = self.getSpecies();
    const float toTarget = vorn::coords::heading(target - self.getPosition());
    if (species.runSpeed > 0.0f && oncePerSeconds(kSwingSeconds, tickRate()))
        wanderHeading = kesh::wrapAngle(wanderHeading + kesh::rrand(-kWanderSwing, kWanderSwing) / species.runSpeed);
    wanderHeading = calcTurnToHeading(wanderHeading, toTarget, kWanderReturn);
    // turnSpeed is in degrees a second: 90 at 30 ticks a second makes 3 degrees, about 0.052
    // radians, a tick.
    const float step = species.turnSpeed * vorn::g_secondsPerUpdateTick * kesh::kPi / 180.0f;
    return vorn::coords::forwardAxis(calcTurnToHeading(heading, wanderHeading, step), 0.0f);
}

void Leech_Aunt_Mission::updatewalk() {
    // Has to come first, because cruise() reads the state chosen here. When that is Bite, the
    // leech still takes this tick's step, and the attack begins with the next update.
    handleState();
    Critter& self = *critter();
    const Species& species = self.getSpecies();
    // A red leech comes here straight from its bounce.
    if (self.getAnimId() != critteranim::Walk)
        dispatch->setAnim(critteranim::Walk, kPlayLoop);
    const kesh::Vec3f direction = meander();
    speed += cruise();
    if (speed == 0.0f) {
        heading = vorn::coords::heading(direction);
        const kesh::Quat4f orient = vorn::coords::orient(heading, 0, 0);
        dispatch->setAnimRate(species.walkAnimSpeed);
        dispatch->tryMove(tickSeconds(), orient, {0, 0, 0}, true, true, true);
        return;
    }
    kesh::Vec2f flat = direction.xy();
    flat = flat.lengthSquared() > 0.0f ? flat.normalized() * speed : flat;
    // A runSpeed below 1 can be overshot: at 0.5, cruise() raises a speed of 0 by a whole 1. Speed
    // and velocity are cut back together, here to 0.5, so that they keep agreeing.
    if (speed > species.runSpeed) {
        flat = flat * (species.runSpeed / speed);
        speed = species.runSpeed;
    }
    velocity = flat;
    // A negative speed turns the velocity backwards, so the heading is then left as it was.
    if (speed > 0.0f)
        heading = vorn::coords::heading(velocity);
    const kesh::Quat4f orient = vorn::coords::orient(heading, 0, 0);
    dispatch->setAnimRate(species.runSpeed > 0.0f ? speed / species.runSpeed * species.runAnimSpeed : 0.0f);
    dispatch->tryMove(tickSeconds(), orient, {velocity.x, velocity.y, kWalkFall}, true, false, true);
}

void Leech_Aunt_Mission::updateAttack() {
    Critter& self = *critter();
    dispatch->sit(self.getOrient());
    if (cooldown != 0) {
        dispatch->setAnim(critteranim::Idle1, kPlayLoop);
        return;
    }
    // The animation tells the phases apart: if it is not Attack1, the attack has yet to start, and
    // once it is, the bite counts when it has finished. Without this test the attack would be
    // started afresh in each tick.
    if (self.getAnimId() != critteranim::Attack1) {
        dispatch->setAnim(critteranim::Attack1, kPlayOnce);
        return;
    }
    if (!dispatch->animFinished())
        return;
    // Spent even when the aunt is still flinching and the bite does no harm.
    cooldown = kBiteCooldown;
    controller().biteAunt();
    dispatch->setAnim(critteranim::Idle1, kPlayLoop);
}

RedLeech_Mission::RedLeech_Mission(float startHeading) : Leech_Aunt_Mission(startHeading, kRedLeech) {}

// The aunt.

Aunt_LeechGame_Mission::~Aunt_LeechGame_Mission() {
    // find() does not make a controller, so an aunt who goes after it does not bring it back. The
    // comparison leaves another aunt's registration alone.
    LeechMissionController* game = LeechMissionController::find();
    if (game && game->getAunt() == this)
        game->assignAunt(nullptr);
}

FrameResult Aunt_LeechGame_Mission::update() {
    // Counts down whatever her state, so the time in which bites are refused does not depend on
    // the length of the flinch animation.
    if (ouchTimer > 0)
        --ouchTimer;
    if (!critter())
        return FrameResult::Yield;
    switch (auntState) {
    case State::Register:
        controller().assignAunt(this);
        auntState = State::Sit;
        break;
    case State::Sit:
        if (kesh::irand(kIdleLineOdds) == 0)
            controller().playAQRandVO();
        break;
    case State::Caught:
        dispatch->setAnim(critteranim::findOrAdd("sailboat_caught"), kPlayOnce);
        auntState = State::Flinch;
        break;
    case State::Flinch:
        if (dispatch->animFinished()) {
            dispatch->setAnim(critteranim::findOrAdd("sailboat_idle"), kPlayLoop);
            auntState = State::Sit;
        }
        break;
    }
    return FrameResult::Yield;
}

// After an accepted bite, others are refused until 40 updates have passed. One leech leaves at
// least 50 ticks between its own bites, so a refusal means that different leeches bit close
// together.
bool Aunt_LeechGame_Mission::playouch() {
    if (ouchTimer != 0)
        return false;
    ouchTimer = kOuchTicks;
    auntState = State::Caught;
    return true;
}

// The handlers.

void leechCallBack(AIDispatch* dispatch, const vorn::Message& message) {
    Critter* self = dispatch->getCritter();
    const auto* damage = message.as<vorn::DamageMessage>();
    if (!self || !damage)
        return;
    switch (takeBlow(*self, *damage, 1)) {
    case BlowOutcome::Ignored: return;
    case BlowOutcome::Hurt: henchmenHurtMission(dispatch); return;
    case BlowOutcome::Defeated: break;
    }
    controller().incKill();
    // A species can name its own deathEffect; the default serves those whose table has none.
    defeatEffectMission(dispatch, self->getSpecies().configTable.getString("deathEffect", kDefaultDeathEffect), true,
                        false);
}

// Nothing to do here: her health is kept by the controller and goes down through biteAunt().
void aqleechCallBack(AIDispatch*, const vorn::Message&) {}

namespace {

float headingOf(AIDispatch* dispatch) {
    Critter* self = dispatch->getCritter();
    return self ? vorn::coords::heading(self->getOrient()) : 0.0f;
}

template <class Mission>
void setupLeech(AIDispatch* dispatch, const char*) {
    // Floor cells are set as the leech's navigation before its mission can move it.
    if (Critter* self = dispatch->getCritter())
        self->enableNavigation(kNavAttributes);
    dispatch->push(new Mission(headingOf(dispatch)));
}

void aunt_leechgame_Mission(AIDispatch* dispatch, const char*) {
    dispatch->setAnim(critteranim::findOrAdd("sailboat_idle"), kPlayLoop);
    dispatch->push(new Aunt_LeechGame_Mission);
}

void leech_aunt_Mission(AIDispatch* dispatch, const char* args) {
    setupLeech<Leech_Aunt_Mission>(dispatch, args);
}

void redleech_Mission(AIDispatch* dispatch, const char* args) {
    setupLeech<RedLeech_Mission>(dispatch, args);
}

// These objects are constructed at program start, and the setup functions above are reached only
// through the names given here.
const MissionRegistration s_leech("leech_aunt", leech_aunt_Mission);
const MissionRegistration s_redLeech("redleech_aunt", redleech_Mission);
const MessageHandlerRegistration s_leechMessage("leech_message", leechCallBack);
const MessageHandlerRegistration s_auntMessage("aqleech_message", aqleechCallBack);
const MissionRegistration s_aunt("aunt_leechgame", aunt_leechgame_Mission);

}  // namespace

}  // namespace game
