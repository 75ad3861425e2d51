/*
 * Drives the boss through one state machine, a step per tick. The message handler only raises a
 * global flag; update() consumes it, lets takeHit() change the state, and then step() moves,
 * animates and picks the next state. A wound sends her back up the wall, where she stays until the
 * count of active brood spiders reaches zero, and each wound makes the next round harder. Game
 * state variables publish the progress, and one of them, together with the tutorial variable, can
 * hold her back after landing.
 */
#include "main/enemies/bosses/MommySpider.h"

#include "elem/kesh/task/Dispatcher.h"
#include "elem/vorn/script/GameStateVar.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/HenchmenControl.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterInit.h"
#include "main/critter/Species.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/enemies/BossMeter.h"
#include "main/enemies/DroppingSpider.h"
#include "main/enemies/bosses/BossKit.h"

namespace game {

using kesh::FrameResult;
using kesh::Vec3f;

int gbMommySpiderBeenHit = 0;
int giNumSpidersActive = 0;

namespace {

/// Battle progress for the level script.
enum class Progress { Asleep = 0, Woken = 1, Landed = 2, Released = 3 };

vorn::GameStateVar gSpiderBossGamestate("spiderBossState", 0);
vorn::GameStateVar gSpiderBossDoneTutorial("spiderBossDoneTutorial", 0);
// 0 before the fight, 1 once she is woken, 2 once she is defeated.
vorn::GameStateVar gSpiderBossInProgress("spiderBossInProgress", 0);

MissionRegistration mommyName("mommy_spider", setupMommySpider);
MessageHandlerRegistration mommyMessageName("mommy_spider_message", mommySpiderMessageHandler);

constexpr float kWalkSpeed = 2.0f;
constexpr float kClimbAcceleration = 2.0f;
constexpr float kDefeatSeconds = 3.0f;
constexpr float kWalkInSeconds = 0.5f;
constexpr float kDetectRate = 0.65f;
constexpr char kSpitMarker[] = "m_fx";

bool isProgress(vorn::GameStateVar& var, Progress value) {
    // An exact comparison works because these small whole numbers are represented exactly as
    // floats.
    return var.get() == static_cast<float>(value);
}

void setProgress(Progress value) {
    gSpiderBossGamestate = static_cast<float>(value);
}

}  // namespace

MommySpiderAttackMission::MommySpiderAttackMission(Critter* critter) : alerted(critter) {
    const vorn::ConfigTable& table = critter->getSpecies().configTable;
    numSpidersToSpawnAtStart = static_cast<int>(table.getFloat("numSpidersToSpawnAtStart", 4));
    maxSpidersToSpawn = static_cast<int>(table.getFloat("maxSpidersToSpawn", 5));
    climbingSpeed = table.getFloat("climbingSpeed", 2.0f);
    numMainAttacks = static_cast<int>(table.getFloat("numMainAttacks", 3));
    maxMainAttacks = static_cast<int>(table.getFloat("maxMainAttacks", 5));
    delayBeforeMainAttack = table.getFloat("delayBeforeMainAttack", 0.5f);
    delayBetweenMainAttacks = table.getFloat("delayBetweenMainAttacks", 0.2f);
    firstPause = table.getFloat("firstPause", 1.5f);
    numHitsToKill = static_cast<int>(table.getFloat("numHitsToKill", 3));
    spittingFrame = table.getFloat("spittingFrame", 0.35f);
    vulnerableTime = table.getFloat("vulnerableTime", 1.5f);
    spitSpeed = table.getFloat("spitSpeed", 14.0f);
    spitSpeedupAfterHit = table.getFloat("spitSpeedupAfterHit", 1.0f);

    timer = firstPause;
    // One below the configured number, since Hurt adds one before each release. With the defaults
    // 4 and 5, the first brood has 4 spiders and the second 5.
    broodSize = numSpidersToSpawnAtStart - 1;
    hitsLeft = numHitsToKill;
    // Taken before she moves: the climb back ends at this exact point, and both walks on the floor
    // follow the direction saved below.
    home = critter->getPosition();
    forward = critter->getOrient().transformYAxis();
    critter->attacking = true;
    // The globals and the progress variable outlive a mission, so each new fight has to reset
    // them.
    giNumSpidersActive = 0;
    gbMommySpiderBeenHit = 0;
    setProgress(Progress::Asleep);
}

MommySpiderAttackMission::~MommySpiderAttackMission() {
    // Held weakly, since the critter may be gone by the time the mission is destroyed.
    if (Critter* self = alerted.get())
        self->attacking = false;
}

FrameResult MommySpiderAttackMission::update() {
    Critter& self = *critter();
    // Sampled before anything moves her; step() measures this tick's movement against it.
    const Vec3f start = self.getPosition();
    if (gbMommySpiderBeenHit)
        takeHit();
    // Cleared whatever the state, so a blow that takeHit() has no use for is dropped rather than
    // saved for the next taunt. Several blows between two ticks count as one.
    gbMommySpiderBeenHit = 0;
    // Withdrawn every tick and granted again only by the Vulnerable state, so no other state has
    // to switch it off.
    self.targetable = false;
    BossMeter::update(static_cast<float>(hitsLeft), false);
    return step(start);
}

void MommySpiderAttackMission::takeHit() {
    Critter& self = *critter();
    // The waking blow costs no hit: with numHitsToKill at 3, three more blows are needed, each
    // during a taunt.
    if (spiderState == State::Asleep) {
        spiderState = State::Waking;
        dispatch->setAnim("detect", kPlayOnce);
        dispatch->setAnimRate(kDetectRate);
        setProgress(Progress::Woken);
        gSpiderBossInProgress = 1;
        BossMeter::setPath(self.getSpecies().configTable, "bossHUD", "menus/hud/fx_hud_boss_meter");
        BossMeter::show(static_cast<float>(numHitsToKill), static_cast<float>(numHitsToKill));
    } else if (spiderState == State::Vulnerable) {
        // Both outcomes leave Vulnerable, so one taunt can cost her at most one hit. Starting from
        // 3, the first two blows lead to Hurt and the third to Defeated.
        if (--hitsLeft > 0) {
            spiderState = State::Hurt;
            dispatch->setAnim("ouch", kPlayOnce);
            spitSpeed += spitSpeedupAfterHit;
        } else {
            spiderState = State::Defeated;
            dispatch->setAnim("defeat", kPlayOnce);
            timer = kDefeatSeconds;
            gSpiderBossInProgress = 2;
            self.touchDamageEnabled = false;
        }
    }
}

void MommySpiderAttackMission::turnToPlayer(const Vec3f& start) {
    const Critter* player = controlledChild();
    if (!player)
        return;
    Critter& self = *critter();
    kesh::Quat4f orient = turnedTowards(self, player->getPosition() - start, self.getSpecies().attackSpinRate);
    // The empty movement argument makes her turn on the spot.
    dispatch->tryMoveGravity(orient, {}, true, false, true);
}

void MommySpiderAttackMission::walkByWarping(const Vec3f& start, const Vec3f& along) {
    Critter& self = *critter();
    // Measured from the position at the start of the tick, so it replaces any movement made
    // earlier in the same tick. At 2 units per second, the half-second walk covers about 1 unit.
    self.warp(start + along * (kWalkSpeed * tickSeconds()), self.getOrient(), self.getCell());
}

// Leaves attacksLeft alone: callers set it when a new volley begins, while the pause between two
// spits must keep the running count.
void MommySpiderAttackMission::startVolley(float pause) {
    spiderState = State::BeforeSpit;
    dispatch->setAnim("idle", kPlayLoop);
    timer = pause;
}

FrameResult MommySpiderAttackMission::step(const Vec3f& start) {
    Critter& self = *critter();
    const float dt = tickSeconds();
    switch (spiderState) {
    case State::Asleep:
        // Set once, so that the looping animation is not restarted every tick.
        if (!sleepStarted) {
            dispatch->setAnim("sleep", kPlayLoop);
            sleepStarted = true;
        }
        break;
    case State::Waking:
        if (dispatch->animFinished()) {
            spiderState = State::ClimbingDown;
            climbDirection = {0, 0, -1};
            climbSpeed = 0;
            dispatch->setAnim("walk", kPlayLoop);
        }
        break;
    case State::OnWall:
        if (dispatch->animFinished())
            dispatch->setAnim("idle_2", kPlayLoop | kPlayOnce);
        // Tests for zero or less because the count can fall below zero. If no spider could be
        // made, it is already 0 and she comes straight down.
        if (giNumSpidersActive <= 0) {
            spiderState = State::ClimbingDown;
            climbSpeed = 0;
            dispatch->setAnim("walk", kPlayLoop);
            climbDirection = {0, 0, -1};
        }
        break;
    case State::ClimbingDown:
        dispatch->tryMoveGravity(self.getOrient(), climbDirection * climbSpeed, true, false, true);
        climbSpeed = std::min(climbSpeed + kClimbAcceleration * dt, climbingSpeed);
        // The floor is recognised by her height no longer changing: at a speed of 2 and 30 ticks
        // per second she would drop about 0.067 in a tick, far more than 0.001.
        if (std::abs(self.getPosition().z - start.z) < 0.001f) {
            spiderState = State::Landing;
            dispatch->setAnim("walk_to_floor", kPlayOnce);
            // Kept so that BackingOff can return her to the foot of the wall.
            landing = start;
        }
        break;
    case State::Landing:
        if (!dispatch->animFinished()) {
            turnToPlayer(start);
        } else {
            spiderState = State::WalkingIn;
            dispatch->setAnim("walk_2", kPlayLoop);
            timer = kWalkInSeconds;
            setProgress(Progress::Landed);
        }
        break;
    case State::WalkingIn:
        // Holds her until the tutorial variable is 1 or the progress is moved on from Landed.
        // Leaving before the timer is touched keeps the full walk for later. Each landing sets
        // Landed again, so the test applies to every descent.
        if (gSpiderBossDoneTutorial.get() != 1 && isProgress(gSpiderBossGamestate, Progress::Landed)) {
            if (dispatch->animFinished())
                dispatch->setAnim("idle", kPlayLoop | kPlayOnce);
            break;
        }
        if (!isProgress(gSpiderBossGamestate, Progress::Released))
            setProgress(Progress::Released);
        walkByWarping(start, forward);
        timer -= dt;
        if (timer <= 0) {
            startVolley(delayBeforeMainAttack);
            attacksLeft = numMainAttacks;
        }
        break;
    case State::BeforeSpit:
        turnToPlayer(start);
        timer -= dt;
        if (timer <= 0) {
            spiderState = State::Spitting;
            dispatch->setAnim("attack", kPlayOnce);
            spat = false;
        }
        break;
    case State::Spitting:
        turnToPlayer(start);
        // The animation stays past the spitting frame for many ticks; spat limits it to one
        // missile per attack.
        if (animProgress(self) > spittingFrame && !spat) {
            spat = true;
            spit();
        }
        if (dispatch->animFinished()) {
            // With 3 attacks the count goes 2, 1, 0, and the taunt follows the third. The pause
            // before the first spit is delayBeforeMainAttack, and before the others the shorter
            // default delayBetweenMainAttacks.
            if (--attacksLeft <= 0) {
                spiderState = State::TauntStart;
                dispatch->setAnim("taunt_begin", kPlayOnce);
            } else {
                startVolley(delayBetweenMainAttacks);
            }
        }
        break;
    case State::TauntStart:
        if (dispatch->animFinished()) {
            spiderState = State::Vulnerable;
            dispatch->setAnim("taunt", kPlayLoop);
            timer = vulnerableTime;
        }
        break;
    case State::Vulnerable:
        self.targetable = true;
        // Turns towards the world's Y axis, not the player, at a quarter of the usual rate.
        dispatch->tryMoveGravity(turnedTowards(self, kesh::Vec3f::unitY, self.getSpecies().attackSpinRate * 0.25f), {},
                                 true, false, true);
        timer -= dt;
        if (timer <= 0) {
            spiderState = State::TauntEnd;
            dispatch->setAnim("taunt_end", kPlayOnce);
        }
        break;
    case State::TauntEnd:
        if (dispatch->animFinished()) {
            // A taunt that passes without a blow leads to another volley of the same size, with no
            // climb and no new brood.
            startVolley(delayBeforeMainAttack);
            attacksLeft = numMainAttacks;
        }
        break;
    case State::Hurt:
        if (dispatch->animFinished()) {
            // Raised before OntoWall releases the brood, so the wound just taken already counts.
            // Both values stop at their configured maximum.
            broodSize = std::min(broodSize + 1, maxSpidersToSpawn);
            numMainAttacks = std::min(numMainAttacks + 1, maxMainAttacks);
            spiderState = State::BackingOff;
            dispatch->setAnim("walk_2_backwards", kPlayLoop);
            timer = kWalkInSeconds;
        }
        break;
    case State::BackingOff:
        dispatch->tryMoveGravity(self.getOrient(), {}, true, false, true);
        walkByWarping(start, -forward);
        timer -= dt;
        if (timer <= 0) {
            spiderState = State::OntoWall;
            dispatch->setAnim("floor_to_wall", kPlayLoop);
            // Removes any drift from the walks, so the climb starts exactly where the descent
            // ended.
            self.warp(landing, self.getOrient(), self.getCell());
        }
        break;
    case State::OntoWall:
        if (dispatch->animFinished()) {
            spiderState = State::ClimbingUp;
            dispatch->setAnim("walk_backwards", kPlayLoop);
            climbDirection = {0, 0, 1};
            climbSpeed = 0;
            // The brood is counted before she reaches OnWall, the state that waits for the count
            // to run out. Spiders defeated during the climb shorten that wait.
            releaseBrood(start);
        }
        break;
    case State::ClimbingUp: {
        Vec3f q = start + climbDirection * (climbSpeed * dt);
        climbSpeed = std::min(climbSpeed + kClimbAcceleration * dt, climbingSpeed);
        self.warp(q, self.getOrient(), self.getCell());
        // The window is 0.2 units high, so one tick's climb must stay below that to be sure of
        // meeting it. The warp then restores all of home, not just its height.
        if (std::abs(home.z - q.z) < 0.1f) {
            self.warp(home, self.getOrient(), self.getCell());
            spiderState = State::OnWall;
            dispatch->setAnim("idle_2", kPlayLoop);
            timer = firstPause;
        }
        break;
    }
    case State::Defeated:
        timer -= dt;
        if (timer <= 0) {
            // The meter goes first, and the mission pops without touching the critter after
            // destroying it.
            BossMeter::hide(static_cast<float>(numHitsToKill));
            self.destroyThing();
            return FrameResult::Pop;
        }
        break;
    }
    return FrameResult::Yield;
}

void MommySpiderAttackMission::spit() {
    const Critter* player = controlledChild();
    if (!player)
        return;
    Critter& self = *critter();
    const Vec3f start = markerOrWorldMatrix(self, kSpitMarker).translation();
    // Normalising makes the flight speed independent of distance. The aim runs from her own
    // position to where the player is now, with no lead, although the missile starts at the
    // marker.
    const Vec3f velocity = (player->getPosition() - self.getPosition()).normalized() * spitSpeed;
    launchMissile(self, self.getSpecies().configTable.getString("attackFX", "inventions/inhaler/fx_apple"), start,
                  velocity, {}, vorn::EffectFlag::StopOnRelease);
}

void MommySpiderAttackMission::releaseBrood(const Vec3f& start) {
    Critter& self = *critter();
    CritterInit init;
    init.species = findSpecies("spider");
    init.cell = self.getCell();
    // One unit behind her, against the direction she faces; the whole brood shares this point.
    init.position = start - self.getOrient().transformYAxis();
    init.orientation = self.getOrient();
    init.maySleep = false;
    int made = 0;
    // A missing species ends the loop before it starts and leaves the count at 0.
    for (int i = 0; init.species && i < broodSize; ++i) {
        Critter* spider = newCritter(init);
        auto* spiderDispatch = spider ? dynamic_cast<AIDispatch*>(spider->getControl()) : nullptr;
        // Only spiders that received their control are counted; counting others would leave her
        // waiting on the wall for defeats that never come.
        if (!spiderDispatch)
            continue;
        auto* control = new HenchmenControl(nullptr, spider);
        control->setWalkMission(nullptr);
        control->setAttackMission(dropSpiderAttackMission);
        kesh::Dispatcher::ScopedSpawn scope(&spiderDispatch->getDispatcher());
        spiderDispatch->push(control);
        ++made;
    }
    giNumSpidersActive = made;
}

void mommySpiderAttackMission(AIDispatch* dispatch) {
    dispatch->push(new MommySpiderAttackMission(dispatch->getCritter()));
}

void setupMommySpider(AIDispatch* dispatch, const char*) {
    // Hands over the function, not a mission, so the resets in the constructor happen when the
    // guard calls it.
    pushStandingGuard(dispatch, mommySpiderAttackMission);
}

void mommySpiderMessageHandler(AIDispatch*, const vorn::Message& message) {
    if (message.as<WendleDamageMessage>())
        gbMommySpiderBeenHit = 1;
}

}  // namespace game
