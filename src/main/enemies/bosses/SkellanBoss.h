// Skellan's boss battle in three phases: he waits and blasts until the level starts a phase, then teleports between
// spots, lets frogs loose and fights with a ground ring and a blast until his health falls to the next third.
#pragma once

#include "elem/kesh/math/Quat4f.h"
#include "elem/kesh/util/Timer.h"
#include "main/ai/AIMission.h"
#include "main/enemies/RunningBoss.h"

#include <string>
#include <vector>

namespace vorn {
class LocatorNode;
struct Message;
class Node;
}  // namespace vorn

namespace game {

class CritterGeneratorNode;

/// The boss while his battle runs; snakes and toads keep away from him.
extern Critter* skellanBossCritter;
/// Set by the first turn-to-attack thread of the program's run; nothing clears it.
extern int g_attackMissionActive;

/// The running one is the way of the message handler to the battle.
class AISkellanBossMission : public AIMission, public RunningBoss<AISkellanBossMission> {
public:
    /// Three phases of waiting, fighting, being hit and frogs; the numbers are what the level's resume relies on.
    enum State {
        kNotStarted = -1,
        kWait1 = 0,
        kFight1 = 1,
        kHit1 = 2,
        kFrogs1 = 3,
        kWon1 = 4,
        kWait2 = 5,
        kFight2 = 6,
        kHit2 = 7,
        kFrogs2 = 8,
        kWon2 = 9,
        kWait3 = 10,
        kFight3 = 11,
        kHit3 = 12,
        kFrogs3 = 13,
        kDefeated = 14,
    };

    explicit AISkellanBossMission(Critter* critter);
    ~AISkellanBossMission() override;

    kesh::FrameResult update() override;
    bool canBeSuspended() override { return false; }
    bool handleException(const char*) override { return true; }

    /// The index of the teleport spot farthest from the player; -1 without spots or player.
    int findSafeTeleportSpot() const;
    void spawnFrogs(int wave);
    /// What the message handler does with a damage message and with the inhaler's shot warning.
    void takeDamage(int amount);
    void warnOfShot();

    int getState() const { return currentState; }
    int getShownHealth() const { return shownHealth; }
    int getTeleportIndex() const { return teleportIndex; }

private:
    void enterState(int state);
    void runBody();
    /// Once the level has written `phaseValue`, teleports to a safe spot and requests `next`.
    void waitForPhase(float phaseValue, int next, bool endThreads);
    /// Reels, vanishes and comes back at a safe spot and requests `next` while he `stay`s in the phase, or comes back
    /// home and requests `won`.
    void hitSequence(bool stay, int next, int won);
    void teleportTo(const vorn::LocatorNode* spot, float seconds);
    void safeSpotTeleport(float seconds);
    void endNewerThreads();
    vorn::LocatorNode* spot(int index) const;

    int currentState = kNotStarted;
    int requestedState = kWait1;
    int shownHealth;
    int teleportIndex = -1;
    float maxHealth;
    std::vector<CritterGeneratorNode*> frogGenerators;
    std::vector<vorn::LocatorNode*> teleportSpots;
    vorn::LocatorNode* homeSpot = nullptr;
};

/// Vanishes, and after `duration` seconds of real time appears at the target.
class SkellanTeleportMission : public AIMission {
public:
    SkellanTeleportMission(const kesh::Vec3f& position, const kesh::Quat4f& orientation, float duration)
        : duration(duration), targetPosition(position), targetOrientation(orientation) {}
    kesh::FrameResult update() override;

private:
    kesh::Timer startTime;
    float duration;
    kesh::Vec3f targetPosition;
    kesh::Quat4f targetOrientation;
    bool firstRun = true;
};

void skellanBoss(AIDispatch* dispatch, const char* args);
void skellanBossMessageHandler(AIDispatch* dispatch, const vorn::Message& message);
void spawnBossTurnToAttackMission(AIDispatch* dispatch);
void spawnSkellan(AIDispatch* dispatch);
void skellanCombatAttackMission(AIDispatch* dispatch);
void skellanGroundAttackMission(AIDispatch* dispatch);
void skellanOneshotAttackMission(AIDispatch* dispatch, bool turnToPlayer);
void skellanLeadTargetAndCountdownMission(AIDispatch* dispatch, float leadAngle, float countdown);

}  // namespace game
