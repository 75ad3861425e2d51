/*
 * Drives two kinds of minion through one attack mission, with a Variant holding what differs
 * between them. Message handlers only raise a global flag, and the mission's update decides on the
 * next tick whether that hit counts. Health is a number of hits split into stages: he attacks
 * several times, gloats, and on losing a stage's last hit charges to another place and starts the
 * next stage. When the last stage is used up he is destroyed and the mission pops.
 */
#include "main/enemies/bosses/SkellanMinions.h"

#include "main/ai/AIDispatch.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/Species.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/enemies/BossMeter.h"
#include "main/enemies/bosses/BossKit.h"
#include "main/items/Projectile.h"
#include "main/objects/WorldQueries.h"

#include <string>

namespace game {

using kesh::FrameResult;
using kesh::Vec3f;

// One flag for each kind of minion, raised by its message handler and cleared by the mission on
// every update. Several hits between two updates therefore count as one.
int gbBeenHit = 0;
int gbSkellanPirateBeenHit = 0;

namespace {

MissionRegistration minionName("skellan_minion", setupSkellanMinion);
MessageHandlerRegistration minionMessageName("skellan_message", skellanMinionMessageHandler);
MissionRegistration pirateName("skellan_pirate_minion", setupSkellanPirateMinion);
MessageHandlerRegistration pirateMessageName("skellan_pirate_message", SkellanPirateMinionMessageHandler);

constexpr char kMinionMeter[] = "characters/skellan_min_act1/fx/fx_boss_hud";
constexpr char kPirateMeter[] = "characters/skellan_pirate/fx/fx_boss_hud";
constexpr float kMissileAngle = 0.2617994f;
// Used both to compute the throw and as the missile's downward acceleration; the two must agree or
// the missile will not follow the computed arc.
constexpr float kMissileGravity = 20.0f;
constexpr float kChargeMinDistance = 6.0f;

// The cast drops the fraction, so a table value of 2.9 gives 2.
int hitsPerStage(const vorn::ConfigTable& table) {
    return static_cast<int>(table.getFloat("numHitsStage1", 2));
}

int stages(const vorn::ConfigTable& table) {
    return static_cast<int>(table.getFloat("numTimesStage1Repeats", 3));
}

/// Health counted in hits, shown on the boss meter from the start.
void showHitsAsHealth(Critter& self, const char* meterPath) {
    const vorn::ConfigTable& table = self.getSpecies().configTable;
    // With the defaults, 2 hits in each of 3 stages make 6 health, and takeHit removes 1 for each
    // hit that counts.
    const int hits = hitsPerStage(table) * stages(table);
    self.setMaxHealth(hits);
    self.setHealth(hits);
    BossMeter::setPath(table, "bossHUDPath", meterPath);
    BossMeter::show(static_cast<float>(hits), static_cast<float>(hits));
}

float horizontalDistance(const Vec3f& a, const Vec3f& b) {
    return (a.xy() - b.xy()).length();
}

}  // namespace

// The delegated constructor has already read the table when this body runs, so numHitsStage1 and
// stagesLeft are valid here. Health and meter start full again whenever the mission is created.
SkellanMinionAttackMission::SkellanMinionAttackMission(Critter* critter)
    : SkellanMinionAttackMission(critter, {&gbBeenHit, State::HitReaction, "hit_spin", 0.5f, 10.0f, false}) {
    const int hits = numHitsStage1 * stagesLeft;
    critter->setMaxHealth(hits);
    critter->setHealth(hits);
    BossMeter::setPath(critter->getSpecies().configTable, "bossHUDPath", kMinionMeter);
    BossMeter::show(static_cast<float>(hits), static_cast<float>(hits));
}

// Does not set health or meter; for the pirate that is done in setupSkellanPirateMinion.
SkellanPirateMinionAttackMission::SkellanPirateMinionAttackMission(Critter* critter)
    : SkellanMinionAttackMission(critter,
                                 {&gbSkellanPirateBeenHit, State::PirateHit, "hit_slump_recover", 1.5f, 20.0f, true}) {
    critter->touchDamageEnabled = false;
}

// Reads the tuning values, fills the counters for the first stage and clears the hit flag, so that
// a hit from before the mission does not count. The attacking mark set here is taken back by the
// destructor.
SkellanMinionAttackMission::SkellanMinionAttackMission(Critter* critter, const Variant& variant)
    : variant(variant), alerted(critter) {
    const vorn::ConfigTable& table = critter->getSpecies().configTable;
    pauseBetweenAttacks = table.getFloat(variant.pirate ? "pauseBetweenClouds" : "pauseBetweenThrows", 0);
    pauseAfterAttack = table.getFloat("pauseAfterAttack", 1);
    numThrowsInAttack = static_cast<int>(table.getFloat("numThrowsInAttack", 3));
    attackFrame = table.getFloat("attackFrame", 0.6f);
    numHitsStage1 = hitsPerStage(table);
    stagesLeft = stages(table);
    recoveryTime = table.getFloat("recoveryTime", 2);
    invulnerableTimeAfterHit = table.getFloat("invulnerableTimeAfterHit", 0.9f);
    maxRunSpeed = table.getFloat("maxRunSpeed", 10);
    pauseAfterCharge = table.getFloat("pauseAfterCharge", 2);
    critter->attacking = true;
    throwsLeft = numThrowsInAttack;
    hitsLeft = numHitsStage1;
    *variant.hitFlag = 0;
}

SkellanMinionAttackMission::~SkellanMinionAttackMission() {
    // The critter may already be gone, since react destroys it just before the mission pops, so it
    // is fetched through the handle and checked.
    if (Critter* self = alerted.get())
        self->attacking = false;
}

// The plain minion can be hit only while gloating. The pirate can be hit except while charging or
// reeling; his HitReaction state is the gloat after a charge and does count.
bool SkellanMinionAttackMission::hitCounts() const {
    if (!variant.pirate)
        return minionState == State::Gloat;
    return minionState != State::Charge && minionState != State::PirateHit;
}

void SkellanMinionAttackMission::takeHit() {
    Critter& self = *critter();
    minionState = variant.hitState;
    self.decreaseHealth(1);
    // hitsLeft is lowered only when the reaction ends, so 1 here means that this hit is the
    // stage's last. In the last stage it is the final one and gets the slump, a longer timer and
    // no more touch damage.
    if (hitsLeft <= 1 && stagesLeft == 1) {
        dispatch->setAnim("hit_slump", kPlayOnce);
        timer = recoveryTime + 1;
        self.noTouchDamage = true;
    } else {
        dispatch->setAnim(variant.hitAnim, kPlayOnce);
        timer = recoveryTime;
    }
}

// Handles the hit first, then the timers, then the current state. The flag is cleared even when
// the hit did not count, so a hit taken while invulnerable is not saved up for later.
FrameResult SkellanMinionAttackMission::update() {
    Critter& self = *critter();
    BossMeter::update(static_cast<float>(self.getHealth()), false);
    if (*variant.hitFlag && hitCounts() && invulnerableTimer <= 0)
        takeHit();
    if (invulnerableTimer > 0)
        invulnerableTimer = std::max(invulnerableTimer - tickSeconds(), 0.0f);
    *variant.hitFlag = 0;
    // Reset on every tick; the states in which he may be targeted set it again in step.
    self.targetable = false;

    bool turning = true;
    if (!step(turning))
        return FrameResult::Pop;
    const Critter* player = controlledChild();
    if (turning && player)
        turnInPlaceTowards(*dispatch, player->getPosition(), self.getSpecies().attackSpinRate);
    return FrameResult::Yield;
}

// Advances the current state by one tick. A false result means that the critter has been destroyed
// and update must pop without touching it again; turning tells update whether to face the player.
bool SkellanMinionAttackMission::step(bool& turning) {
    Critter& self = *critter();
    const float dt = tickSeconds();
    switch (minionState) {
    case State::StartAttack: startAttack(); break;
    case State::Attack: attack(turning); break;
    case State::Pause:
        timer -= dt;
        // The decrement is reached only once the timer has run out, so each pause uses up one
        // throw. With 3 throws the count goes 2, 1, 0 and the third pause leads to the gloat.
        if (timer <= 0 && --throwsLeft < 1) {
            minionState = State::Gloat;
            timer = pauseAfterAttack;
            dispatch->setAnim("gloat", variant.pirate ? kPlayOnce : kPlayLoop);
        } else if (timer <= 0) {
            minionState = State::StartAttack;
        }
        break;
    case State::Gloat:
        self.targetable = true;
        timer -= dt;
        // If nobody hit him during the gloat, he starts a new round of throws with the stage and
        // its hits unchanged.
        if (timer <= 0) {
            minionState = State::StartAttack;
            throwsLeft = numThrowsInAttack;
        }
        break;
    case State::Charge:
        turning = false;
        charge();
        break;
    case State::HitReaction:
    case State::PirateHit: return react(turning);
    }
    return true;
}

void SkellanMinionAttackMission::startAttack() {
    if (variant.pirate) {
        dispatch->setAnim("attack_2", kPlayOnce);
        dispatch->setAnimRate(1.0f);
    } else {
        dispatch->setAnim(critteranim::Attack1, kPlayOnce);
        dispatch->setAnimRate(1.5f);
    }
    // Both marks are per throw: attacked keeps the attack from firing twice in one animation,
    // fired records that a missile really left.
    attacked = false;
    fired = false;
    minionState = State::Attack;
}

void SkellanMinionAttackMission::attack(bool& turning) {
    Critter& self = *critter();
    if (!variant.pirate)
        self.touchDamageEnabled = false;
    if (dispatch->animFinished()) {
        minionState = State::Pause;
        timer = pauseBetweenAttacks;
        turning = false;
        return;
    }
    // Fires once, on the first tick past the set share of the animation, 0.6 by default.
    if (!attacked && animProgress(self) > attackFrame) {
        attacked = true;
        fire();
    }
    // The plain minion stops following the player after the throw; the pirate goes on turning
    // until his animation ends.
    if (fired && !variant.pirate)
        turning = false;
}

void SkellanMinionAttackMission::fire() {
    Critter& self = *critter();
    const vorn::ConfigTable& table = self.getSpecies().configTable;
    if (variant.pirate) {
        Vec3f ground = self.getPosition();
        // Lowers the point from his centre to a little below his feet, so the effect starts at the
        // ground.
        ground.z -= self.bodyZRadius() + 0.8f;
        startEffectAt(table.getString("attackEffectName", "characters/skellan_pirate/fx/fx_ring_damage"), ground, self);
        return;
    }
    const Critter* player = controlledChild();
    if (!player)
        return;
    // Starts one unit away from his centre in the player's direction.
    const Vec3f from = self.getPosition() + (player->getPosition() - self.getPosition()).normalized();
    const Vec3f impulse = Projectile::calcImpulse(from, player->getPosition(), kMissileAngle, kMissileGravity);
    launchMissile(self, table.getString("missileFX", "inventions/inhaler/fx_apple"), from, impulse,
                  {0, 0, -kMissileGravity}, vorn::EffectFlag::StopOnRelease);
    fired = true;
}

// Runs in a straight line towards the destination, gaining speed on each tick, and hands over to
// arrive when close enough.
void SkellanMinionAttackMission::charge() {
    Critter& self = *critter();
    self.touchDamageEnabled = true;
    // Measured without height, so a destination above or below his centre can still be reached.
    if (horizontalDistance(destination, self.getPosition()) < variant.chargeArrival) {
        arrive();
        return;
    }
    const float dt = tickSeconds();
    Vec3f toGoal = destination - self.getPosition();
    toGoal.z = 0;
    runDirection = toGoal.normalized();
    const Vec3f next = self.getPosition() + runDirection * (runSpeed * dt);
    // Speeds up to the cap: at 10 units per second squared and ticks of 0.1 seconds the speed goes
    // 1, 2, 3 and stays at a cap of 10 after about one second.
    runSpeed = std::min(runSpeed + variant.chargeAcceleration * dt, maxRunSpeed);
    bool aligned;
    kesh::Quat4f orient =
        calcTurnToDirection(self.getOrient(), destination - next, self.getSpecies().attackSpinRate, aligned);
    dispatch->tryMoveGravity(orient, runDirection * runSpeed, true, false, true);
}

void SkellanMinionAttackMission::arrive() {
    Critter& self = *critter();
    // A new stage begins with full hits and throws; stagesLeft was already lowered when the charge
    // was started.
    hitsLeft = numHitsStage1;
    throwsLeft = numThrowsInAttack;
    timer = pauseAfterCharge;
    if (variant.pirate) {
        dispatch->setAnim("gloat", kPlayOnce);
        // Sends the pirate to the branch at the top of react, where this state is a gloat and
        // costs him no hit.
        minionState = State::HitReaction;
        return;
    }
    dispatch->setAnim("gloat", kPlayLoop);
    minionState = State::Gloat;
    // As long as the gloat itself, so the plain minion cannot be hit during the pause after a
    // charge.
    invulnerableTimer = pauseAfterCharge;
    self.touchDamageEnabled = false;
}

// Waits out the recovery and only then books the hit. With 2 hits and 3 stages, the first hit
// leaves 1 and he attacks again; the second leaves 0, takes a stage and starts a charge.
bool SkellanMinionAttackMission::react(bool& turning) {
    Critter& self = *critter();
    const float dt = tickSeconds();
    if (variant.pirate && minionState == State::HitReaction) {
        // After the pirate's charge this is a gloat in which he can be hit.
        self.targetable = true;
        self.touchDamageEnabled = false;
        if (dispatch->animFinished())
            dispatch->setAnim("gloat", kPlayLoop);
        timer -= dt;
        if (timer <= 0) {
            minionState = State::StartAttack;
            throwsLeft = numThrowsInAttack;
        }
        return true;
    }
    if (dispatch->animFinished() && hitsLeft > 1 && stagesLeft > 1)
        dispatch->setAnim("gloat", kPlayLoop);
    turning = false;
    timer -= dt;
    if (timer > 0)
        return true;
    --hitsLeft;
    throwsLeft = numThrowsInAttack;
    // The protection starts when the recovery ends, so it covers the beginning of his next attack.
    invulnerableTimer = invulnerableTimeAfterHit;
    minionState = State::StartAttack;
    if (hitsLeft >= 1)
        return true;
    if (--stagesLeft < 1) {
        // The fight ends with him, and so does his meter.
        BossMeter::hide(static_cast<float>(self.getMaxHealth()));
        self.destroyThing();
        return false;
    }
    startCharge();
    return true;
}

void SkellanMinionAttackMission::startCharge() {
    Critter& self = *critter();
    const vorn::ConfigTable& table = self.getSpecies().configTable;
    minionState = State::Charge;
    destination = getRandomLocatorNodePos(table.getString("responseLocatorPrefix", "playerLocation"),
                                          static_cast<int>(table.getFloat("numDestinationPoints", 3)),
                                          kChargeMinDistance, self.getPosition());
    // Each charge starts from rest, whatever speed the last one reached.
    runSpeed = 0;
    if (variant.pirate) {
        dispatch->setAnim("attack_6", kPlayLoop);
        dispatch->setAnimRate(1.5f);
    } else {
        dispatch->setAnim("run", kPlayLoop);
    }
}

void skellanMinionAttackMission(AIDispatch* dispatch) {
    dispatch->push(new SkellanMinionAttackMission(dispatch->getCritter()));
}

void skellanPirateMinionAttackMission(AIDispatch* dispatch) {
    dispatch->push(new SkellanPirateMinionAttackMission(dispatch->getCritter()));
}

// He stands guard first, and the attack mission is passed along to be started by the guard. The
// meter is already shown full from here on.
void setupSkellanMinion(AIDispatch* dispatch, const char*) {
    pushStandingGuard(dispatch, skellanMinionAttackMission);
    showHitsAsHealth(*dispatch->getCritter(), kMinionMeter);
}

void setupSkellanPirateMinion(AIDispatch* dispatch, const char*) {
    pushStandingGuard(dispatch, skellanPirateMinionAttackMission);
    showHitsAsHealth(*dispatch->getCritter(), kPirateMeter);
}

// The damage amount is not looked at: any damage message counts as one hit at most.
void skellanMinionMessageHandler(AIDispatch*, const vorn::Message& message) {
    if (message.as<WendleDamageMessage>())
        gbBeenHit = 1;
}

void SkellanPirateMinionMessageHandler(AIDispatch*, const vorn::Message& message) {
    if (message.as<WendleDamageMessage>())
        gbSkellanPirateBeenHit = 1;
}

}  // namespace game
