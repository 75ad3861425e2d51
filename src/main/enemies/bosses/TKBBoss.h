// TKB's boss battle: barrels dropped from a grid onto the player's path, then waves thrown out of trap doors, and a
// short gloat out of one door in which he can be hit.
#pragma once

#include "elem/kesh/util/WeakPtr.h"
#include "main/ai/AIMission.h"
#include "main/enemies/RunningBoss.h"

#include <string>
#include <vector>

namespace vorn {
struct Message;
class Node;
class PlayerLocationNode;
}  // namespace vorn

namespace game {

struct WendleDamageMessage;

/// The running one is the way of the message handler to the battle.
class TKBBossMission : public AIMission, public RunningBoss<TKBBossMission> {
public:
    /// The first states have names; the wave cycle runs through the numbered ones.
    enum State {
        kFirstInit = -1,
        kGoOffscreen = 0,
        kWaitOffscreen = 1,
        kPopup = 2,
        kWaitForAttackStart = 3,
        kStartAttack = 4,
        kWaitForAttackEnd = 5,
        kPopdown = 6,
        kWaitToDropBarrels = 7,
        kDropBarrels = 8,
        kReactToHit = 9,
        kHide = 10,
        kStartWave = 11,
        kOpenDoor = 12,
        kThrowFromDoor = 13,
        kCloseDoor = 14,
        kNextDoor = 15,
        kChooseGloatDoor = 16,
        kRiseInDoor = 17,
        kGloat = 18,
        kSink = 19,
        kBattleComplete = 20,
    };
    static constexpr int kMaxTrapDoors = 8;
    /// Doors take turns in fours.
    static constexpr int kDoorCycle = 4;

    explicit TKBBossMission(Critter* critter);
    ~TKBBossMission() override;
    bool canBeSuspended() override { return false; }
    kesh::FrameResult update() override;

    void firstInit();
    void handleStateTransitions();
    void handleRetreat(bool defeated);
    void handleDamage(const WendleDamageMessage& damage);
    /// The index of the door farthest from the player, or -1 without doors or player.
    int findSafeTeleportSpot() const;
    bool isPlayerTooNear(int door) const;
    static const char* stateName(int state);

    int getState() const { return currentState; }
    int getDoorIndex() const { return trapDoorIndex; }
    int getWaveSize() const { return waveSize; }
    int getDropCount() const { return dropCount; }
    float getBarrelSpeed() const { return currentBarrelSpeed; }
    int getShownHealth() const { return shownHealth; }

private:
    void enterState(int state);
    kesh::FrameResult runBody();
    /// Counts the timer down; true once it has run out.
    bool timedOut();
    void warpToSafeSpot();
    void startDropAttack();
    void throwFromDoor();
    void pushTrapdoor(bool closeAll);
    void advanceFromNearDoor();
    int doorCount() const;
    void setAllTrapDoors(float value) const;

    std::vector<vorn::PlayerLocationNode*> trapDoors;
    vorn::Node* safeSpot = nullptr;
    std::vector<vorn::Node*> dropNodes;  ///< rows x columns, row-major; null where the level lacks one
    int currentState = kFirstInit;
    int requestedState;
    int shownHealth;
    float maxHealth;
    float timer = 0.0f;
    float popupDelay = 1.0f;
    float attackTime = 1.0f;
    float popdownDelay = 1.0f;
    float barrelDropDelay = 1.0f;
    int dropRows;
    int dropColumns;
    int dropCount;
    float dropLeadTime;
    int numTrapDoors;  ///< "numTeleports": how many trap-door values the level's graphs listen to
    float barrelSpeed;
    float barrelSpin;
    std::string trapdoorBarrelKind;
    int barrelsInWave;
    int barrelsInWaveStep;
    float vulnerableTime;
    float delayAfterWave;
    float barrelSpeedStep;
    float timeBetweenBarrels;
    float timeBetweenBarrelsStep;
    int dropCountStep;
    float delayAfterDropBarrels;
    float healthThreshold;
    float healthChance;
    std::string healthItemEffect;
    int trapDoorIndex = 0;
    int barrelsLeft = 0;
    int waveSize = 0;
    float currentBarrelSpeed = 0.0f;
    float currentTimeBetweenBarrels = 0.0f;
};

void setupHookBoss(AIDispatch* dispatch, const char* args);
void tkbBossMessageHandler(AIDispatch* dispatch, const vorn::Message& message);
/// Puts the critter on the locator, raised so that its collision shape stands on it.
void warpToLocator(Critter* critter, vorn::Node* locator);

}  // namespace game
