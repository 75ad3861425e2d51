/*
 * Runs the fight of two boss minions with one mission class, where a flag picks the differences in
 * missile, first state and run target. A round is a series of throws followed by a gloat, the only
 * state in which a hit counts; enough hits end a stage and send her running to a new place. Damage
 * messages merely set a global flag, which the next update reads and clears. Each state handler
 * does one tick's work, may choose the next state, and its tail tells update whether to turn her
 * to the player, leave her alone or end the mission.
 */
#include "main/enemies/bosses/DnqMinions.h"

#include "elem/vorn/body/Body.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/enemies/BossMeter.h"
#include "main/enemies/bosses/BossKit.h"
#include "main/items/Projectile.h"
#include "main/objects/WorldQueries.h"

#include <algorithm>

namespace game {

using kesh::FrameResult;
using kesh::Vec3f;

// The message handlers set these; the mission clears its own when it is built and on each update.
// There is one flag per kind of minion, so minions of the same kind would share it.
bool gbDNQ1BeenHit = false;
bool gbDNQ2BeenHit = false;

namespace {

using State = DNQMinionAttackMission::State;

constexpr float kLobAngle = 0.0872665f;  // 5 degrees
constexpr float kLobGravity = 20.0f;
constexpr float kThrowRate = 1.5f;
constexpr float kFirstRunRate = 1.7f;
constexpr float kSecondRunRate = 1.5f;
constexpr float kArrivalDistance = 0.5f;
constexpr float kAcceleration = 10.0f;
constexpr float kMinDestinationDistance = 6.0f;
constexpr char kLaunchMarker[] = "m_fx";

const char* defaultMissileFX(bool second) {
    return second ? "inventions/inhaler/fx_apple" : "characters/min_dnq1_act3/fx_puff";
}

const char* defaultMeterPath(bool second) {
    return second ? "characters/min_dnq2_explorer/fx/fx_boss_hud" : "characters/dnq1_min_act3/fx/fx_boss_hud";
}

/// The minion's health is the hits still needed over all its stages; the meter shows it.
void setUpHealthAndMeter(Critter& minion, bool second) {
    const vorn::ConfigTable& table = minion.getSpecies().configTable;
    // Both numbers are cut to whole ones before they are multiplied. With 3 repeats of 2 hits the
    // health is 6, and takeHit removes 1 for each hit that counts.
    const int health = static_cast<int>(table.getFloat("numTimesStage1Repeats", 3)) *
                       static_cast<int>(table.getFloat("numHitsStage1", 2));
    minion.setHealth(health);
    BossMeter::setPath(table, "bossHUDPath", defaultMeterPath(second));
    BossMeter::show(static_cast<float>(health), static_cast<float>(health));
}

/// Without the marker the throw leaves from the minion herself.
Vec3f launchPoint(const Critter& self) {
    return markerOrWorldMatrix(self, kLaunchMarker).translation();
}

}  // namespace

// The second minion opens with a run, the first with a throw. Clearing the hit flag drops any hit
// that came before the fight, and health and meter start full.
DNQMinionAttackMission::DNQMinionAttackMission(Critter& minion, bool second)
    : second(second), state(second ? State::Start : State::WindUp) {
    const vorn::ConfigTable& table = minion.getSpecies().configTable;
    pauseBetweenClouds_ = table.getFloat("pauseBetweenClouds", 0);
    pauseAfterAttack = table.getFloat("pauseAfterAttack", 1);
    numThrowsInAttack = static_cast<int>(table.getFloat("numThrowsInAttack", 3));
    attackFrame = table.getFloat("attackFrame", 0.6f);
    numHitsStage1 = static_cast<int>(table.getFloat("numHitsStage1", 2));
    repeatsLeft = static_cast<int>(table.getFloat("numTimesStage1Repeats", 3));
    recoveryTime = table.getFloat("recoveryTime", 2);
    invulnerableTimeAfterHit = table.getFloat("invulnerableTimeAfterHit", 0.9f);
    maxRunSpeed = table.getFloat("maxRunSpeed", 10);
    pauseAfterCharge = table.getFloat("pauseAfterCharge", 2);
    attackFXSpeed = table.getFloat("attackFXSpeed", 15);
    numDestinationPoints = static_cast<int>(table.getFloat("numDestinationPoints", 3));
    throwsLeft = numThrowsInAttack;
    hitsLeft = numHitsStage1;

    minion.attacking = true;
    hitFlag() = false;
    setUpHealthAndMeter(minion, second);
}

DNQMinionAttackMission::~DNQMinionAttackMission() {
    // The critter may already be gone when the mission is torn down.
    if (Critter* self = critter())
        self->attacking = false;
}

bool& DNQMinionAttackMission::hitFlag() const {
    return second ? gbDNQ2BeenHit : gbDNQ1BeenHit;
}

std::string DNQMinionAttackMission::missileFX() const {
    return dispatch->getSpecies().configTable.getString("missileFX", defaultMissileFX(second));
}

FrameResult DNQMinionAttackMission::update() {
    Critter* self = critter();
    if (!self)
        return FrameResult::Yield;
    // Shows the health as it stood before this tick's hit, so a hit appears on the meter one
    // update later.
    BossMeter::update(static_cast<float>(self->getHealth()), false);
    // The hit is handled before the state runs, so the reaction starts in the same tick.
    if (hitFlag() && state == State::Gloat)
        takeHit(*self);
    invulnerableTimer = std::max(0.0f, invulnerableTimer - tickSeconds());
    // Cleared whether or not it was used, so a hit taken while she throws or runs is lost rather
    // than saved for the next gloat. She also stops being a target here until the gloat state
    // makes her one again.
    hitFlag() = false;
    self->targetable = false;

    const Tail tail = runState(*self);
    // By now hitReaction has destroyed her, so she must not be turned or warped any more.
    if (tail == Tail::Done)
        return FrameResult::Pop;
    if (tail != Tail::Face)
        return FrameResult::Yield;
    kesh::Quat4f orient = self->getOrient();
    if (const Critter* player = controlledChild()) {
        bool aligned = false;
        orient = calcTurnToDirection(orient, player->getPosition() - self->getPosition(),
                                     self->getSpecies().attackSpinRate, aligned);
    }
    // The warp also holds her in place when there is no player to face. States that answer NoFace
    // skip it, among them the run, which moves and turns her itself.
    self->warp(self->getPosition(), orient, self->getCell());
    return FrameResult::Yield;
}

// Starts the reaction and takes the health, but leaves hitsLeft and repeatsLeft to hitReaction,
// which lowers them when the timer ends.
void DNQMinionAttackMission::takeHit(Critter& self) {
    state = State::HitReaction;
    self.decreaseHealth(1);
    // A missile can still be in her hand here, because a throw is not launched while there is no
    // player.
    if (heldThingAttached) {
        self.deactivateInvention();
        heldThingAttached = false;
    }
    // The counts still include the present hit, so 1 hit and 1 repeat left mean that this is the
    // last. She then slumps without recovering, for one second longer, and no longer hurts by
    // touch.
    if (hitsLeft <= 1 && repeatsLeft == 1) {
        dispatch->setAnim("hit_slump", kPlayOnce);
        timer = recoveryTime + 1;
        self.noTouchDamage = true;
        self.targetable = false;
    } else {
        dispatch->setAnim("hit_slump_recover", kPlayOnce);
        timer = recoveryTime;
    }
}

// A handler that changes the state takes effect on the next tick. Throw and hit reaction choose
// their own tail because it depends on how far they have got.
DNQMinionAttackMission::Tail DNQMinionAttackMission::runState(Critter& self) {
    switch (state) {
    case State::WindUp: windUp(self); return Tail::Face;
    case State::Throw: return throwProjectile(self);
    case State::PauseBetweenClouds: pauseBetweenClouds(); return Tail::Face;
    case State::Gloat:
        self.targetable = true;
        gloat();
        return Tail::Face;
    case State::Run: run(self); return Tail::NoFace;
    case State::Rest: rest(); return Tail::Face;
    case State::Start: chooseDestination(self); return Tail::Face;
    case State::HitReaction: return hitReaction(self);
    }
    return Tail::Face;
}

void DNQMinionAttackMission::windUp(Critter& self) {
    dispatch->setAnim("attack_1", kPlayOnce);
    dispatch->setAnimRate(kThrowRate);
    // Rearms the launch, which happens once in each throw animation.
    thrown = false;
    // Only a wind-up that is really held is stopped at the throw.
    if (!second)
        heldThingAttached = self.attachThing(kLaunchMarker, missileFX().c_str()) == Critter::ATTACH_RET::Attached;
    state = State::Throw;
}

DNQMinionAttackMission::Tail DNQMinionAttackMission::throwProjectile(Critter& self) {
    if (dispatch->animFinished()) {
        state = State::PauseBetweenClouds;
        timer = pauseBetweenClouds_;
        return Tail::NoFace;
    }
    const vorn::Body* body = self.getBody();
    // attackFrame is a share of the animation, not a frame number: at 0.6 the missile leaves once
    // 60 percent has played. The test for a player also guards launch, which uses the player
    // unchecked.
    if (!thrown && body && body->getAnimProgress() > attackFrame && controlledChild())
        launch(self);
    // Once her missile is away the second minion stops turning for the rest of the throw; the
    // first goes on facing the player.
    return second && thrown ? Tail::NoFace : Tail::Face;
}

void DNQMinionAttackMission::launch(Critter& self) {
    thrown = true;
    // The held copy is removed before the flying one is made, so the two are not there together.
    if (heldThingAttached) {
        self.deactivateInvention();
        heldThingAttached = false;
    }
    const Vec3f from = launchPoint(self);
    const Vec3f to = controlledChild()->getPosition();
    Vec3f impulse;
    Vec3f acceleration;
    if (second) {
        // A level shot at attackFXSpeed, aimed from her own position rather than from the marker,
        // and with no gravity given.
        impulse = (to - self.getPosition()).horizontal().normalized() * attackFXSpeed;
    } else {
        impulse = Projectile::calcImpulse(from, to, kLobAngle, kLobGravity);
        // The same gravity that the impulse was worked out with; if the two differed, the lob
        // would miss the player's position.
        acceleration = {0, 0, -kLobGravity};
    }
    launchMissile(self, missileFX().c_str(), from, impulse, acceleration, vorn::EffectFlag::StopOnRelease);
}

void DNQMinionAttackMission::pauseBetweenClouds() {
    timer -= tickSeconds();
    if (timer > 0)
        return;
    // A throw is counted once its pause is over. With 3 throws the count goes 2, 1, 0, and at 0
    // the gloat begins.
    --throwsLeft;
    if (throwsLeft > 0) {
        state = State::WindUp;
        return;
    }
    state = State::Gloat;
    timer = pauseAfterAttack;
    dispatch->setAnim("gloat", kPlayOnce);
}

// The chance to hurt her lasts for pauseAfterAttack seconds. If no hit comes in that time, a new
// set of throws starts and the stage's hit count stays as it was.
void DNQMinionAttackMission::gloat() {
    if (dispatch->animFinished())
        dispatch->setAnim("gloat", kPlayLoop);
    timer -= tickSeconds();
    if (timer <= 0) {
        throwsLeft = numThrowsInAttack;
        state = State::WindUp;
    }
}

void DNQMinionAttackMission::run(Critter& self) {
    // Height is left out, so a target above or below her feet still counts as reached.
    const Vec3f toTarget = (runTarget - self.getPosition()).horizontal();
    if (toTarget.length() < kArrivalDistance) {
        // The new stage needs its full number of hits again; the count had reached 0 when a
        // finished stage sent her running.
        hitsLeft = numHitsStage1;
        throwsLeft = numThrowsInAttack;
        dispatch->setAnim("attack_2_end", kPlayOnce);
        state = State::Rest;
        timer = invulnerableTimer = pauseAfterCharge;
        return;
    }
    const float dt = tickSeconds();
    runDirection = toTarget.normalized();
    const Vec3f next = self.getPosition() + runDirection * runSpeed * dt;
    // The speed grows by 10 each second from 0, so a limit of 10 is reached after one second. This
    // tick's facing is worked out with the speed before the gain, and the move with the speed
    // after it.
    runSpeed = std::min(runSpeed + kAcceleration * dt, maxRunSpeed);
    bool aligned = false;
    const kesh::Quat4f orient =
        calcTurnToDirection(self.getOrient(), runTarget - next, self.getSpecies().attackSpinRate, aligned);
    dispatch->tryMoveGravity(orient, runDirection * runSpeed, true, false, true);
}

// The end of the charge plays out first, then she loops as tired until the timer lets her throw
// again.
void DNQMinionAttackMission::rest() {
    if (dispatch->animFinished())
        dispatch->setAnim("tired", kPlayLoop);
    timer -= tickSeconds();
    if (timer <= 0) {
        throwsLeft = numThrowsInAttack;
        state = State::WindUp;
    }
}

// Waits out the reaction, then does the counting. With 2 hits and 3 repeats, the first hit leads
// back to throwing; the second uses up a repeat and sends her running. When the last repeat is
// gone she is destroyed and the mission ends.
DNQMinionAttackMission::Tail DNQMinionAttackMission::hitReaction(Critter& self) {
    if (dispatch->animFinished() && hitsLeft > 1 && repeatsLeft > 1)
        dispatch->setAnim("tired", kPlayLoop);
    timer -= tickSeconds();
    if (timer > 0)
        return Tail::NoFace;
    --hitsLeft;
    throwsLeft = numThrowsInAttack;
    invulnerableTimer = invulnerableTimeAfterHit;
    // The default way on; chooseDestination replaces it with Run when a stage has been finished.
    state = State::WindUp;
    if (hitsLeft > 0)
        return Tail::NoFace;
    --repeatsLeft;
    if (repeatsLeft > 0) {
        chooseDestination(self);
        return Tail::NoFace;
    }
    self.destroyThing();
    return Tail::Done;
}

// Serves both as the second minion's opening state and as the step between stages. A prefix in the
// species table replaces either fallback.
void DNQMinionAttackMission::chooseDestination(Critter& self) {
    // The second minion's first run goes to the player's places, later ones to her own.
    const char* fallback = second && firstRunDone ? "plDNQExplorer0" : "playerLocation";
    firstRunDone = true;
    const std::string prefix = self.getSpecies().configTable.getString("responseLocatorPrefix", fallback);
    runTarget =
        getRandomLocatorNodePos(prefix.c_str(), numDestinationPoints, kMinDestinationDistance, self.getPosition());
    // Each run speeds up from a standstill.
    runSpeed = 0;
    dispatch->setAnim("attack_2", kPlayLoop);
    dispatch->setAnimRate(second ? kSecondRunRate : kFirstRunRate);
    state = State::Run;
}

// The standing guard calls this as its attack; without a critter nothing is pushed.
void dNQ1MinionAttackMission(AIDispatch* dispatch) {
    if (Critter* self = dispatch->getCritter())
        dispatch->push(new DNQ1MinionAttackMission(*self));
}

void dNQ2MinionAttackMission(AIDispatch* dispatch) {
    if (Critter* self = dispatch->getCritter())
        dispatch->push(new DNQ2MinionAttackMission(*self));
}

void setupDNQ1Minion(AIDispatch* dispatch, const char*) {
    pushStandingGuard(dispatch, dNQ1MinionAttackMission);
    // Shows the first minion's meter from setup on, and the mission's constructor fills it again.
    // The second minion's meter first appears with her attack.
    if (Critter* self = dispatch->getCritter())
        setUpHealthAndMeter(*self, false);
}

void setupDNQ2Minion(AIDispatch* dispatch, const char*) {
    pushStandingGuard(dispatch, dNQ2MinionAttackMission);
}

namespace {

// Only notes that damage came. Whether it counts depends on the state, which the mission checks in
// its update.
void DNQ1MinionMessageHandler(AIDispatch*, const vorn::Message& message) {
    if (message.as<vorn::DamageMessage>())
        gbDNQ1BeenHit = true;
}

void DNQ2MinionMessageHandler(AIDispatch*, const vorn::Message& message) {
    if (message.as<vorn::DamageMessage>())
        gbDNQ2BeenHit = true;
}

const MissionRegistration s_dnq1Minion("dnq1minion", setupDNQ1Minion);
// The two message names do not follow one pattern, so neither can be worked out from the other.
const MessageHandlerRegistration s_dnq1MinionMessage("dnq1minion_message", DNQ1MinionMessageHandler);
const MissionRegistration s_dnq2Minion("dnq2minion", setupDNQ2Minion);
const MessageHandlerRegistration s_dnq2MinionMessage("min_dnq2_message", DNQ2MinionMessageHandler);

}  // namespace

}  // namespace game
