/*
 * Runs a boss fight as one mission with a state machine that update() ticks. Whatever wants a new
 * state writes requestedState; the next update makes it current, calls enterState for it once and
 * then lets runBody wait on the shared timer. A round drops barrels, sends a wave out of the trap
 * doors and leads to kGloat, where handleDamage accepts a hit. A hit he survives makes the next
 * round harder, while a missed chance brings another wave without a new drop. Short actions such
 * as opening a door are pushed on the dispatcher as missions of their own.
 */
#include "main/enemies/bosses/TKBBoss.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/task/Dispatcher.h"
#include "elem/vorn/nodes/PlayerLocationNode.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/HenchmenReactions.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/enemies/BossMeter.h"
#include "main/enemies/HookThrower.h"
#include "main/enemies/bosses/BossKit.h"
#include "main/enemies/bosses/TKBBossMissions.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/Globals.h"
#include "main/items/Item.h"

namespace game {

using kesh::FrameResult;
using kesh::Vec3f;

namespace {

// The constructor takes the first state of the fight from here; 0 is kGoOffscreen, the regular
// start.
vorn::GameStateVar sLastState("tkb_saved boss_state", 0);

MissionRegistration bossName("tkb_boss", setupHookBoss);
MessageHandlerRegistration bossMessageName("tkb_boss_message", tkbBossMessageHandler);

// Compared with a squared distance, so it stands for about 4.47 units.
constexpr float kTooNearSq = 20.0f;
constexpr float kThrowHeight = 1.5f;
constexpr float kBarrelRise = 10.0f;
constexpr float kBarrelGravity = 40.0f;
constexpr float kHealthThrowSpeed = 7.5f;
constexpr float kRiseSeconds = 0.5f;
constexpr float kAfterThrowSeconds = 0.1f;

}  // namespace

TKBBossMission::TKBBossMission(Critter* critter) {
    const vorn::ConfigTable& table = critter->getSpecies().configTable;
    // Negative sizes are raised to 0, since the product becomes the length of dropNodes. A grid of
    // 0 rows or columns turns the barrel drop off.
    dropRows = std::max(static_cast<int>(table.getFloat("barrelDropRows", 0)), 0);
    dropColumns = std::max(static_cast<int>(table.getFloat("barrelDropCols", 0)), 0);
    dropCount = static_cast<int>(table.getFloat("barrelDropCount", 10));
    dropLeadTime = table.getFloat("barrelDropLeadTime", 0.5f);
    numTrapDoors = std::clamp(static_cast<int>(table.getFloat("numTeleports", 1)), 0, kMaxTrapDoors);
    barrelSpeed = table.getFloat("barrelSpeed", 12);
    barrelSpin = table.getFloat("barrelRotationSpeed", -15);
    barrelsInWave = static_cast<int>(table.getFloat("numBarrelsInWave", 4));
    barrelsInWaveStep = static_cast<int>(table.getFloat("increaseBarrelsInWaveAfterHitBy", 1));
    vulnerableTime = table.getFloat("vulnerableTime", 2);
    delayAfterWave = table.getFloat("delayAfterWave", 1);
    barrelSpeedStep = table.getFloat("barrelSpeedIncreaseAfterHit", 1);
    timeBetweenBarrels = table.getFloat("timeBetweenBarrels", 1);
    timeBetweenBarrelsStep = table.getFloat("timeDecreaseAfterHit", 0);
    dropCountStep = static_cast<int>(table.getFloat("increaseDropBarrelsAfterHitBy", 1));
    delayAfterDropBarrels = table.getFloat("delayAfterDropBarrels", 1.5f);
    healthThreshold = table.getFloat("giveHealthWhenPlayerLessThan", 25);
    healthChance = table.getFloat("percentageChanceOfGivingHealth", 10);
    trapdoorBarrelKind = table.getString("trapdoorBarrelFX", "characters/tkb_boss/fx_barrel");
    healthItemEffect = table.getString("healthItem", "fx/items/health/fx_health");

    // Only a request so far: currentState stays kFirstInit until the first update has run
    // firstInit, and this state is entered after that.
    requestedState = static_cast<int>(sLastState.get());
    shownHealth = critter->getHealth();
    maxHealth = static_cast<float>(critter->getHealth());

    // Stopping at the first node of another kind, rather than skipping it, keeps each door at the
    // index it had in the found list. The same index is later passed to setTrapDoor.
    for (vorn::Node* node : findNumberedNodes("tkb_boss%d", numTrapDoors)) {
        vorn::PlayerLocationNode* door = node->isPlayerLocationNode();
        if (!door)
            break;
        trapDoors.push_back(door);
    }
    // Sized for the whole grid and filled with null first, so cells beyond the nodes found stay
    // empty and row * columns + column remains a valid index.
    dropNodes.assign(static_cast<std::size_t>(dropRows * dropColumns), nullptr);
    std::vector<vorn::Node*> found = findNumberedNodes("fxTKBBossFallingBarrel%d", dropRows * dropColumns);
    std::copy(found.begin(), found.end(), dropNodes.begin());
    safeSpot = vorn::g_sim ? vorn::g_sim->getShapeNodeByName("safe_spot") : nullptr;
}

// A dead boss clears the saved state, so a later fight begins at kGoOffscreen. If he is alive or
// his critter is gone the saved value stays, but the meter is hidden either way.
TKBBossMission::~TKBBossMission() {
    Critter* self = critter();
    if (self && self->getHealth() == 0)
        sLastState = 0;
    BossMeter::hide(maxHealth);
}

// States 10 to 19, from kHide to kSink, have no case here and come out as "unknown".
const char* TKBBossMission::stateName(int state) {
    switch (state) {
    case kFirstInit: return "kFirstInit";
    case kGoOffscreen: return "kGoOffscreen";
    case kWaitOffscreen: return "kWaitOffscreen";
    case kPopup: return "kPopup";
    case kWaitForAttackStart: return "kWaitForAttackStart";
    case kStartAttack: return "kStartAttack";
    case kWaitForAttackEnd: return "kWaitForAttackEnd";
    case kPopdown: return "kPopdown";
    case kWaitToDropBarrels: return "kWaitToDropBarrels";
    case kDropBarrels: return "kDropBarrels";
    case kReactToHit: return "kReactToHit";
    case kBattleComplete: return "kBattleComplete";
    default: return "unknown";
    }
}

// The rotation covers at most the first four doors, while findSafeTeleportSpot looks at all of
// them: 6 doors give 4 here, 3 give 3.
int TKBBossMission::doorCount() const {
    return std::min(kDoorCycle, static_cast<int>(trapDoors.size()));
}

// Goes by the configured count rather than by the nodes found, so a door whose node is unusable is
// set as well.
void TKBBossMission::setAllTrapDoors(float value) const {
    for (int i = 0; i < numTrapDoors; ++i)
        tkb::setTrapDoor(i, value);
}

// Wave size, barrel speed and pause are copied into separate fields because hits change the
// copies, while the table's values stay as read. dropCount has no such copy and grows in place.
void TKBBossMission::firstInit() {
    Critter& self = *critter();
    const vorn::ConfigTable& table = self.getSpecies().configTable;
    popupDelay = table.getFloat("popupDelay", 1);
    attackTime = table.getFloat("attackTime", 1);
    popdownDelay = table.getFloat("popdownDelay", 1);
    barrelDropDelay = table.getFloat("barrelDropDelay", 1);
    shownHealth = self.getHealth();
    BossMeter::setPath(table, "bossHUDPath", "menus/hud/fx_hud_boss_meter");
    BossMeter::show(static_cast<float>(shownHealth), maxHealth);
    setAllTrapDoors(0);
    waveSize = barrelsInWave;
    currentBarrelSpeed = barrelSpeed;
    currentTimeBetweenBarrels = timeBetweenBarrels;
    dispatch->setAnim("crouch", kPlayLoop);
}

// Takes at most one state change per call, before the body, so runBody sees a state whose entry
// work is done. firstInit must come before the first transition, because entering kGoOffscreen
// already uses the popupDelay it reads.
FrameResult TKBBossMission::update() {
    // Without trap doors there is nowhere to throw from or hide in.
    if (trapDoors.empty())
        return FrameResult::Yield;
    if (currentState == kFirstInit)
        firstInit();
    handleStateTransitions();
    BossMeter::update(static_cast<float>(shownHealth), false);
    return runBody();
}

// Requesting the current state again does nothing, so entry work is not repeated while a state
// waits. currentState is assigned before enterState because that call often writes the follow-up
// into requestedState, to be taken on the next update.
void TKBBossMission::handleStateTransitions() {
    if (requestedState == currentState)
        return;
    currentState = requestedState;
    enterState(currentState);
}

// Each call takes one tick off, so a state may ask only once per update. With ticks of 0.1 a timer
// of 0.25 runs out on the third call, and a timer of 0 on the first.
bool TKBBossMission::timedOut() {
    timer -= tickSeconds();
    return timer <= 0;
}

// The lift is radius times aspect ratio: a radius of 0.5 and a ratio of 2 raise the critter by 1
// unit. Nothing moves if the critter is missing or the node is missing or no locator.
void warpToLocator(Critter* critter, vorn::Node* locator) {
    const vorn::LocatorNode* place = locator ? locator->isLocatorNode() : nullptr;
    if (!critter || !place)
        return;
    const Species& species = critter->getSpecies();
    Vec3f position = place->getWorldPosition();
    position.z += species.baseCollisionRadius * species.collisionAspectRatio;
    critter->warp(position, place->getWorldOrientation(), critter->getCell());
}

void TKBBossMission::warpToSafeSpot() {
    warpToLocator(critter(), safeSpot);
}

// Does the work of entering a state. A case that sets requestedState is a pass-through: the next
// update moves on, and a timer set beside it is meant for the state that follows.
void TKBBossMission::enterState(int state) {
    switch (state) {
    case kGoOffscreen:
        warpToSafeSpot();
        timer = popupDelay;
        requestedState = kWaitOffscreen;
        break;
    case kStartAttack:
        // On a thread of its own, which a retreat ends.
        spawnHookBossThrowerAttackMission(dispatch);
        timer = attackTime;
        requestedState = kWaitForAttackEnd;
        break;
    case kPopdown: handleRetreat(false); break;
    case kDropBarrels:
        startDropAttack();
        requestedState = kStartWave;
        break;
    case kReactToHit: handleRetreat(true); break;
    // Reached after a drop and again after kSink, so both paths begin with a full count at the
    // door farthest from the player.
    case kStartWave:
        trapDoorIndex = findSafeTeleportSpot();
        barrelsLeft = waveSize;
        timer = delayAfterDropBarrels;
        break;
    case kOpenDoor:
        pushTrapdoor(false);
        requestedState = kThrowFromDoor;
        break;
    // Zero lets runBody throw within this same update.
    case kThrowFromDoor: timer = 0; break;
    case kCloseDoor:
        pushTrapdoor(true);
        // Counts every door visit, whatever came out of it. A wave of 4 passes here four times:
        // three lead to kNextDoor and the fourth to the choice of a gloat door.
        if (--barrelsLeft > 0) {
            requestedState = kNextDoor;
            timer = currentTimeBetweenBarrels;
        } else {
            requestedState = kChooseGloatDoor;
        }
        break;
    case kNextDoor: advanceFromNearDoor(); break;
    case kChooseGloatDoor: {
        const int safe = findSafeTeleportSpot();
        // Avoids the door just thrown from: if that is door 3 of 4 and also the farthest, (3 + 1)
        // % 4 gives door 0. A single door gives itself again. The modulo needs at least one door,
        // which the early return in update() ensures.
        trapDoorIndex = safe == trapDoorIndex ? (safe + 1) % doorCount() : safe;
        requestedState = kRiseInDoor;
        dispatch->setAnim("crouch", kPlayLoop);
        break;
    }
    case kRiseInDoor:
        pushTrapdoor(false);
        warpToLocator(critter(), trapDoors[static_cast<std::size_t>(trapDoorIndex)]);
        timer = kRiseSeconds;
        break;
    case kGloat:
        timer = vulnerableTime;
        dispatch->setAnim("trapdoor_up", kPlayOnce);
        break;
    case kSink:
        pushTrapdoor(true);
        dispatch->setAnim("trapdoor_down", kPlayOnce);
        timer = delayAfterWave;
        break;
    default: break;
    }
}

FrameResult TKBBossMission::runBody() {
    switch (currentState) {
    case kWaitOffscreen:
    // After a retreat the timer has already run out in kHide, so kWaitToDropBarrels passes at its
    // first check.
    case kWaitToDropBarrels:
        if (!timedOut())
            return FrameResult::Yield;
        requestedState = kDropBarrels;
        return FrameResult::RunAgain;
    case kWaitForAttackEnd:
        if (!timedOut())
            return FrameResult::Yield;
        requestedState = kPopdown;
        return FrameResult::RunAgain;
    case kHide:
        if (timedOut()) {
            warpToSafeSpot();
            requestedState = kWaitToDropBarrels;
        }
        break;
    case kStartWave:
    case kNextDoor:
        if (timedOut())
            requestedState = kOpenDoor;
        break;
    case kThrowFromDoor:
        if (timedOut()) {
            throwFromDoor();
            requestedState = kCloseDoor;
            timer = kAfterThrowSeconds;
        }
        break;
    case kRiseInDoor:
        if (timedOut())
            requestedState = kGloat;
        break;
    case kGloat:
        // The rising animation plays out once before the loop replaces it.
        if (dispatch->animFinished())
            dispatch->setAnim("gloating", kPlayLoop);
        if (timedOut())
            requestedState = kSink;
        break;
    case kSink:
        // He is moved away only after delayAfterWave, which leaves that time for the sinking
        // animation.
        if (timedOut()) {
            warpToSafeSpot();
            requestedState = kStartWave;
        }
        break;
    case kBattleComplete: {
        // Newer threads end first, so nothing they were doing outlasts the fight. Health goes to 0
        // here and not in handleDamage, and the destructor looks for that 0 when it clears the
        // saved state.
        Critter& self = *critter();
        dispatch->getDispatcher().killNewerThreads(getThread());
        self.setHealth(0);
        henchmenDefeatMission(dispatch);
        self.noTouchDamage = true;
        return FrameResult::Pop;
    }
    default: break;
    }
    return FrameResult::Yield;
}

// Shared by a plain popdown and by a hit. Newer threads are killed first so that an attack still
// running does not go on while he sinks; kHide then waits popdownDelay before warping him to the
// safe spot.
void TKBBossMission::handleRetreat(bool defeated) {
    dispatch->getDispatcher().killNewerThreads(getThread());
    tkb::pushPopdown(dispatch, defeated, numTrapDoors);
    dispatch->setAnim(defeated ? "defeat" : "trapdoor_down", kPlayOnce);
    timer = popdownDelay;
    requestedState = kHide;
}

// Without a player or a grid nothing is dropped, and the wave follows all the same. dropNodes is
// handed over by value, so the dropper owns a copy and the grid here is intact for the next round.
void TKBBossMission::startDropAttack() {
    Critter* player = controlledChild();
    if (!player || dropNodes.empty())
        return;
    tkb::pushBarrelDropper(dispatch, player, dropNodes, dropRows, dropColumns, dropCount, barrelDropDelay,
                           dropLeadTime);
}

void TKBBossMission::pushTrapdoor(bool closeAll) {
    tkb::pushTrapdoor(dispatch, trapDoorIndex, closeAll, numTrapDoors);
}

// Uses squared distances in all three dimensions. Without a player the answer is door 0; it is -1
// only when there are no doors. Starting best at -1 lets even a distance of 0 count, and equal
// distances keep the lower index.
int TKBBossMission::findSafeTeleportSpot() const {
    const Critter* player = controlledChild();
    if (!player || trapDoors.empty())
        return trapDoors.empty() ? -1 : 0;
    int farthest = -1;
    float best = -1.0f;
    for (std::size_t i = 0; i < trapDoors.size(); ++i) {
        const float distance = (trapDoors[i]->getWorldPosition() - player->getPosition()).lengthSquared();
        if (distance > best) {
            best = distance;
            farthest = static_cast<int>(i);
        }
    }
    return farthest;
}

// Height is ignored: an offset of (4, 1, 9) gives 16 + 1 = 17, below 20, and is too near, while
// (4, 2, 0) gives exactly 20 and is not. An index outside the list is never too near.
bool TKBBossMission::isPlayerTooNear(int door) const {
    const Critter* player = controlledChild();
    if (!player || door < 0 || door >= static_cast<int>(trapDoors.size()))
        return false;
    const Vec3f offset = trapDoors[static_cast<std::size_t>(door)]->getWorldPosition() - player->getPosition();
    return offset.xy().lengthSquared() < kTooNearSq;
}

// Steps on before testing, so the current door comes up only as the last try: from door 2 of 4 the
// order is 3, 0, 1, 2. An index beyond the rotation, such as 6, is brought back into it by (6 + 1)
// % 4 = 3.
void TKBBossMission::advanceFromNearDoor() {
    const int doors = doorCount();
    for (int tried = 0; tried < doors; ++tried) {
        trapDoorIndex = (trapDoorIndex + 1) % doors;
        if (!isPlayerTooNear(trapDoorIndex))
            return;
    }
    // The player stands near every door: the farthest one is the least bad.
    trapDoorIndex = findSafeTeleportSpot();
}

void TKBBossMission::throwFromDoor() {
    Critter& self = *critter();
    const vorn::PlayerLocationNode* door = trapDoors[static_cast<std::size_t>(trapDoorIndex)];
    const Vec3f doorPosition = door->getWorldPosition();
    const kesh::Quat4f doorOrient = door->getWorldOrientation();
    const Vec3f forward = doorOrient.transformYAxis();
    // The pickup takes the place of a barrel when group health is at or below the threshold and
    // the roll succeeds. It uses up one throw of the wave.
    if (globals.getGroupHealth() <= healthThreshold && percentChance(healthChance)) {
        auto* heart = new HealthPickup("health");
        heart->warp(doorPosition + forward * 0.5f + Vec3f{0, 0, kThrowHeight}, self.getCell());
        heart->orientation = doorOrient;
        heart->initEffect(healthItemEffect.c_str());
        heart->setFeatures(heart->getFeatures() | feature::kItem);
        heart->setDirection({forward.x, forward.y, 10}, kHealthThrowSpeed);
        return;
    }
    const Critter* player = controlledChild();
    if (!player)
        return;
    // Normalized in three dimensions, but only x and y are scaled: d = (0.6, 0.8, 0) at speed 12
    // gives a velocity of (7.2, 9.6, 10). A player well above or below the door therefore gets a
    // barrel that is slower across the ground.
    const Vec3f d = (player->getPosition() - doorPosition).normalized();
    throwBarrel(self, trapdoorBarrelKind.c_str(), doorPosition + Vec3f{0, 0, kThrowHeight},
                {d.x * currentBarrelSpeed, d.y * currentBarrelSpeed, kBarrelRise}, {0, 0, -kBarrelGravity}, barrelSpin);
}

// Hits outside kGloat are ignored. With 3 health, a hit of 1 leaves 2 and by default raises the
// wave from 4 barrels to 5 and their speed from 12 to 13. With 1 health left the same hit only
// requests kBattleComplete, and runBody finishes him.
void TKBBossMission::handleDamage(const WendleDamageMessage& damage) {
    if (currentState != kGloat)
        return;
    Critter& self = *critter();
    if (self.getHealth() - damage.amount > 0) {
        self.setHealth(self.getHealth() - damage.amount);
        shownHealth = self.getHealth();
        requestedState = kReactToHit;
        currentBarrelSpeed += barrelSpeedStep;
        // If the steps bring this to 0 or below, the pause simply ends at its first check.
        currentTimeBetweenBarrels -= timeBetweenBarrelsStep;
        waveSize += barrelsInWaveStep;
        dropCount += dropCountStep;
    } else {
        requestedState = kBattleComplete;
        shownHealth = 0;
    }
}

void setupHookBoss(AIDispatch* dispatch, const char*) {
    dispatch->push(new TKBBossMission(dispatch->getCritter()));
}

// The handler is given no mission, so it finds the fight through running(). Messages of another
// type, or ones that come while no fight is running, are ignored.
void tkbBossMessageHandler(AIDispatch*, const vorn::Message& message) {
    const auto* damage = message.as<WendleDamageMessage>();
    if (TKBBossMission* boss = TKBBossMission::running(); damage && boss)
        boss->handleDamage(*damage);
}

}  // namespace game
