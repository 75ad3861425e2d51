/*
 * Runs a boss battle as a state machine fed by the boss_battle_state variable, which starts
 * phases, and by damage messages. Handlers and state bodies only write requestedState; the next
 * update makes it current, runs its entry actions once and then its body. A phase goes from
 * waiting to frogs to fighting, and a hit leads through a teleport back to the frogs or on to the
 * next wait. The spot picked by the latest safe teleport also selects the frog generator, so it
 * must be chosen before frogs are spawned.
 */
#include "main/enemies/bosses/SkellanBoss.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/kesh/task/Dispatcher.h"
#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/SimCollision.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/HenchmenReactions.h"
#include "main/ai/Turning.h"
#include "main/critter/AttachedEffect.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/enemies/BossMeter.h"
#include "main/enemies/bosses/BossKit.h"
#include "main/items/Inhaler.h"
#include "main/objects/CritterGeneratorNode.h"
#include "main/player/InvulnerabilityTask.h"

#include <cstdio>
#include <memory>

namespace game {

using kesh::FrameResult;
using kesh::Vec3f;

Critter* skellanBossCritter = nullptr;

namespace {

// Shared with the level: this code reads 1, 3 and 5 as the signal to start a phase and writes 2, 4
// and 6 when one is won. The default 0 matches no phase, so he waits.
vorn::GameStateVar gBossBattleState("boss_battle_state", 0);

MissionRegistration bossName("skellan_boss", skellanBoss);
MessageHandlerRegistration bossMessageName("skellan_boss_message", skellanBossMessageHandler);

constexpr char kTeleportOut[] = "characters/skellan/fx/fx_teleport_out";
constexpr char kTeleportIn[] = "characters/skellan/fx/fx_teleport_in";
constexpr char kFrogSpecies[] = "frog";
constexpr float kSafeTeleportSeconds = 3.0f;
constexpr float kHitSafetySeconds = 3.0f;
// Smallest share of health with which he stays in the phase. With 300 health, a hit that leaves
// 210 gives 0.70 and phase one goes on, while 200 gives about 0.667 and wins it.
constexpr float kPhaseOneKeep = 0.67f;
constexpr float kPhaseTwoKeep = 0.34f;
constexpr float kHideDepth = 10000.0f;
constexpr int kDefeatDamage = 100;
/// Where phases start and end in "boss_battle_state".
constexpr float kPhaseOneStart = 1, kPhaseOneWon = 2, kPhaseTwoStart = 3, kPhaseTwoWon = 4, kPhaseThreeStart = 5,
                kBattleWon = 6;

const vorn::ConfigTable& tuning(const AIDispatch* dispatch) {
    return dispatch->getSpecies().configTable;
}

void killFrogs() {
    if (Species* frogs = Species::byName(kFrogSpecies))
        frogs->genocide();
}

/// Starts `effect` where the ground lies under the boss, if there is ground within twice his half-height.
void effectOnGroundBelow(const Critter& boss, const char* effect) {
    // The segment starts at his position and runs down two half-heights. With a half-height of 3
    // it ends 6 below him, so ground farther down gets no effect.
    vorn::SimCollisionResult hit;
    const Vec3f from = boss.getPosition();
    const Vec3f to = from - Vec3f{0, 0, 2 * boss.bodyZRadius()};
    if (vorn::g_sim && vorn::g_sim->thingTree &&
        vorn::g_sim->thingTree->collideSegment(&boss, from, to, plim::collision::kSolid, &hit))
        startEffectAt(effect, hit.point, boss);
}

}  // namespace

// Hides the boss far below the level instead of removing him, yields until the duration has
// passed, then puts him at the target and pops.
FrameResult SkellanTeleportMission::update() {
    Critter& self = *critter();
    if (firstRun) {
        firstRun = false;
        // Must come before the warp, because the ground is searched for from his current position.
        effectOnGroundBelow(self, kTeleportOut);
        self.warp(self.getPosition() - Vec3f{0, 0, kHideDepth}, targetOrientation, self.getCell());
    }
    if (startTime.getElapsedTime() <= duration)
        return FrameResult::Yield;
    const Species& species = self.getSpecies();
    // The target is a point on the ground, so he is raised by his collision half-height. A base
    // radius of 2 with an aspect ratio of 1.5 lifts him by 3.
    self.warp(targetPosition + Vec3f{0, 0, species.baseCollisionRadius * species.collisionAspectRatio},
              targetOrientation, self.getCell());
    effectOnGroundBelow(self, kTeleportIn);
    dispatch->sit(targetOrientation);
    return FrameResult::Pop;
}

AISkellanBossMission::AISkellanBossMission(Critter* critter)
    : shownHealth(critter->getHealth()), maxHealth(static_cast<float>(critter->getHealth())) {
    // Stops at the first node that is not a generator instead of skipping it, since a skipped
    // entry would shift the later indices, and spawnFrogs uses a teleport spot's index to pick a
    // generator.
    for (vorn::Node* node : findNumberedNodes("frog%02d")) {
        auto* generator = dynamic_cast<CritterGeneratorNode*>(node);
        if (!generator)
            break;
        frogGenerators.push_back(generator);
    }
    teleportSpots = findNumberedLocators("teleport%d");
    homeSpot = findShapeLocator("teleport0");
    skellanBossCritter = critter;
}

// The victory is published here and only from the defeated state, so a battle torn down early
// leaves the variable as it was. The global pointer is cleared so that others do not keep using
// the boss after the battle.
AISkellanBossMission::~AISkellanBossMission() {
    if (currentState == kDefeated)
        gBossBattleState = kBattleWon;
    skellanBossCritter = nullptr;
    BossMeter::hide(maxHealth);
}

// Returns null for an index out of range, including the -1 that means no spot; teleportTo accepts
// null.
vorn::LocatorNode* AISkellanBossMission::spot(int index) const {
    if (index < 0 || index >= static_cast<int>(teleportSpots.size()))
        return nullptr;
    return teleportSpots[static_cast<std::size_t>(index)];
}

void AISkellanBossMission::endNewerThreads() {
    dispatch->getDispatcher().killNewerThreads(getThread());
}

// Keeps yielding, so the mission does not end itself. A request made by runBody or by a message
// takes effect at the next update.
FrameResult AISkellanBossMission::update() {
    Critter& self = *critter();
    if (currentState == kNotStarted) {
        shownHealth = self.getHealth();
        // If phase one has already been started when the mission begins, the first wait is skipped
        // and he goes straight to the frogs. Otherwise he goes home and the default request,
        // kWait1, stands.
        if (gBossBattleState.get() == kPhaseOneStart) {
            requestedState = kFrogs1;
            endNewerThreads();
            safeSpotTeleport(kSafeTeleportSeconds);
        } else {
            teleportTo(homeSpot, tuning(dispatch).getFloat("bossTeleportTime", 3));
        }
    }
    // Entry actions run once, on the change of state, so that a resumed phase does not restart them every tick.
    if (requestedState != currentState) {
        // Old threads have to go before enterState, which starts the attack threads of the new
        // state; the other way round those would be killed at once.
        endNewerThreads();
        enterState(requestedState);
        currentState = requestedState;
    }
    BossMeter::update(static_cast<float>(shownHealth), true);
    runBody();
    return FrameResult::Yield;
}

// The hit, frog and won states have no entry actions; their work is done in runBody.
void AISkellanBossMission::enterState(int state) {
    switch (state) {
    case kWait1:
    case kWait2:
    case kWait3:
        BossMeter::hide(maxHealth);
        killFrogs();
        spawnBossTurnToAttackMission(dispatch);
        break;
    case kFight1:
    case kFight2:
    case kFight3:
        BossMeter::setPath(tuning(dispatch), "bossHUDPath", "characters/skellan/fx/fx_boss_hud");
        BossMeter::show(static_cast<float>(shownHealth), maxHealth);
        spawnSkellan(dispatch);
        break;
    case kDefeated:
        killFrogs();
        knockbackMission(dispatch, critter()->getPosition(), kDefeatDamage);
        break;
    default: break;
    }
}

void AISkellanBossMission::waitForPhase(float phaseValue, int next, bool endThreads) {
    if (gBossBattleState.get() != phaseValue)
        return;
    if (endThreads)
        endNewerThreads();
    // Sets teleportIndex as well, which the frog state requested next needs for its generator.
    safeSpotTeleport(kSafeTeleportSeconds);
    requestedState = next;
}

// Picks where he returns to and queues the whole reaction in one call, then requests the following
// state.
void AISkellanBossMission::hitSequence(bool stay, int next, int won) {
    Critter& self = *critter();
    const float seconds = tuning(dispatch).getFloat("bossTeleportTime", 3);
    vorn::LocatorNode* target = homeSpot;
    if (stay) {
        teleportIndex = findSafeTeleportSpot();
        target = spot(teleportIndex);
    }
    // The missions are pushed in reverse, as the last one pushed runs first: he plays ouch, then
    // teleport_out, then teleports, and gloats on arrival.
    animDeltaXYZMission(dispatch, "gloating", static_cast<int>(kPlayOnce), true, 0, 1);
    teleportTo(target, seconds);
    animDeltaXYZMission(dispatch, "teleport_out", static_cast<int>(kPlayOnce), true, 0, 1);
    animDeltaXYZMission(dispatch, "ouch", static_cast<int>(kPlayOnce), true, 0, 1);
    new InvulnerabilityTask(vorn::g_sim->gameScheduler, &self, kHitSafetySeconds);
    requestedState = stay ? next : won;
}

// Frog and won states request their successor in the same pass, so their bodies run once. Waits
// are polled on each pass, and fights have no body because takeDamage moves them on.
void AISkellanBossMission::runBody() {
    switch (currentState) {
    case kWait1: waitForPhase(kPhaseOneStart, kFrogs1, true); break;
    case kHit1: hitSequence(critter()->getHealthPercent() >= kPhaseOneKeep, kFrogs1, kWon1); break;
    case kFrogs1:
        spawnFrogs(1);
        requestedState = kFight1;
        break;
    case kWon1:
        gBossBattleState = kPhaseOneWon;
        requestedState = kWait2;
        break;
    case kWait2: waitForPhase(kPhaseTwoStart, kFrogs2, true); break;
    case kHit2: hitSequence(critter()->getHealthPercent() >= kPhaseTwoKeep, kFrogs2, kWon2); break;
    case kFrogs2:
        spawnFrogs(2);
        requestedState = kFight2;
        break;
    case kWon2:
        gBossBattleState = kPhaseTwoWon;
        requestedState = kWait3;
        break;
    // Here older attack threads are not ended before the teleport, but by update when the state
    // changes.
    case kWait3: waitForPhase(kPhaseThreeStart, kFrogs3, false); break;
    // Both outcomes lead back to the frogs, because the end of phase three comes from takeDamage
    // requesting kDefeated and not from a health threshold.
    case kHit3: hitSequence(critter()->getHealthPercent() > 0, kFrogs3, kFrogs3); break;
    case kFrogs3:
        spawnFrogs(3);
        requestedState = kFight3;
        break;
    default: break;
    }
}

void AISkellanBossMission::teleportTo(const vorn::LocatorNode* target, float seconds) {
    // Without the spot he teleports in place.
    Critter& self = *critter();
    // Without a target his own position is lowered by his half-height, since the teleport mission
    // raises its target by the collision half-height again.
    const Vec3f position = target ? target->getWorldPosition() : self.getPosition() - Vec3f{0, 0, self.bodyZRadius()};
    const kesh::Quat4f orient = target ? target->getWorldOrientation() : self.getOrient();
    dispatch->push(new SkellanTeleportMission(position, orient, seconds));
}

void AISkellanBossMission::safeSpotTeleport(float seconds) {
    teleportIndex = findSafeTeleportSpot();
    teleportTo(spot(teleportIndex), seconds);
}

// Returns -1 without spots, but 0 when there are spots and no player to measure from.
int AISkellanBossMission::findSafeTeleportSpot() const {
    const Critter* player = controlledChild();
    if (teleportSpots.empty() || !player)
        return teleportSpots.empty() ? -1 : 0;
    int farthest = 0;
    // Starting below zero lets the first spot win even at distance 0. Squared distances are enough
    // for comparing, and ties keep the lower index: 25, 100, 100 gives 1.
    float best = -1.0f;
    for (std::size_t i = 0; i < teleportSpots.size(); ++i) {
        const float distance = (teleportSpots[i]->getWorldPosition() - player->getPosition()).lengthSquared();
        if (distance > best) {
            best = distance;
            farthest = static_cast<int>(i);
        }
    }
    return farthest;
}

void AISkellanBossMission::spawnFrogs(int wave) {
    static constexpr const char* kWaveKeys[] = {"bossFrogsToSpawnRound1", "bossFrogsToSpawnRound2",
                                                "bossFrogsToSpawnRound3"};
    static constexpr float kWaveDefaults[] = {3, 4, 5};
    if (wave < 1 || wave > 3)
        return;
    const vorn::ConfigTable& table = tuning(dispatch);
    const int wanted = static_cast<int>(table.getFloat(kWaveKeys[wave - 1], kWaveDefaults[wave - 1]));
    const int cap = static_cast<int>(table.getFloat("bossMaxFrogsAlive", 8));
    int alive = 0;
    for (const CritterGeneratorNode* generator : frogGenerators)
        alive += static_cast<int>(generator->attr(CritterGeneratorNode::NumAlive));
    // Limits the wave to the room left under the cap. With 4 wanted, a cap of 8 and 6 alive, 2 are
    // spawned; with more alive than the cap the count is negative and the loop does not run.
    const int count = std::min(wanted, cap - alive);
    if (teleportIndex < 0 || teleportIndex >= static_cast<int>(frogGenerators.size()))
        return;
    for (int i = 0; i < count; ++i)
        frogGenerators[static_cast<std::size_t>(teleportIndex)]->emit();
}

// Damage counts only during a fight state, so one hit moves him out of it and further ones are
// ignored until he fights again.
void AISkellanBossMission::takeDamage(int amount) {
    Critter& self = *critter();
    const bool fighting = currentState == kFight1 || currentState == kFight2 || currentState == kFight3;
    if (self.invulnerable || !fighting)
        return;
    if (self.getHealth() - amount > 0) {
        self.setHealth(self.getHealth() - amount);
        shownHealth = self.getHealth();
        // Relies on each fight state being followed directly by its hit state in the enum: 1 to 2,
        // 6 to 7, 11 to 12.
        requestedState = currentState + 1;
    } else {
        // The critter's own health is left alone here; the knockback started on entering kDefeated
        // deals the final damage.
        requestedState = kDefeated;
        shownHealth = 0;
    }
}

// Lets him block a shot only while waiting, and not when a block is already under way. What he was
// doing is interrupted and the other threads suspended before the block starts.
void AISkellanBossMission::warnOfShot() {
    Critter& self = *critter();
    const bool waiting = currentState == kWait1 || currentState == kWait2 || currentState == kWait3;
    if (!waiting || self.blocking)
        return;
    kesh::Dispatcher& threads = dispatch->getDispatcher();
    if (kesh::DispatchThread* thread = threads.getCurrentThread())
        thread->raiseException(nullptr);
    threads.suspendAllThreads();
    char name[10];
    std::snprintf(name, sizeof name, "block_%d", kesh::irand(1, 3));
    blockMission(dispatch, name);
}

void skellanBoss(AIDispatch* dispatch, const char*) {
    dispatch->push(new AISkellanBossMission(dispatch->getCritter()));
}

// Without a running battle he reacts to messages like an ordinary critter. During one, messages
// other than damage and the shot warning are dropped.
void skellanBossMessageHandler(AIDispatch* dispatch, const vorn::Message& message) {
    AISkellanBossMission* boss = AISkellanBossMission::running();
    if (!boss) {
        knockbackHandler(dispatch, message);
        return;
    }
    if (const auto* damage = message.as<WendleDamageMessage>())
        boss->takeDamage(damage->amount);
    else if (message.type == Inhaler::kShotWarning)
        boss->warnOfShot();
}

}  // namespace game
