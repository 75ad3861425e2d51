// TKB in the hallway: he jumps between three spots across it throwing barrels from both hooks, runs to a second
// spot when the player comes near, and there also swings a barrel at a player in reach. One hit defeats him.
#pragma once

#include "elem/kesh/math/Quat4f.h"
#include "elem/kesh/util/WeakPtr.h"
#include "main/ai/AIMission.h"

#include <array>

namespace vorn {
struct Message;
}

namespace game {

/// Set by the handler at every damage message; the mission reacts to it and clears it.
extern int gbTKBBeenHit;

class TKBHallwayAttackMission : public AIMission {
public:
    enum class State {
        Waiting = 0,
        Jump = 1,
        Throw = 2,
        GloatAfterWave = 3,
        LeaveForStageTwo = 4,
        Run = 5,
        StartCloseCombat = 6,
        Swing = 7,
        GloatAfterSwings = 8,
        Defeated = 9,
    };

    explicit TKBHallwayAttackMission(Critter* critter);
    ~TKBHallwayAttackMission() override;
    kesh::FrameResult update() override;

    State getState() const { return hallwayState; }
    bool inStageTwo() const { return stageTwo; }
    int getPositionIndex() const { return positionIndex; }
    bool nextJumpIsLeft() const { return jumpLeft; }

    void setJumpAnim();
    /// True when it changed the state; the caller then runs the new state in the same tick.
    bool checkNextStageProximity();

private:
    void takeHit();
    void updateCameraState(float distance);
    kesh::FrameResult step();
    void startAttack();
    void jump();
    void throwBarrels();
    void nextJump();
    void run();
    void swing();
    void startJump();
    float distanceToPlayer() const;

    kesh::WeakPtr<Critter> alerted;
    State hallwayState = State::Waiting;
    kesh::Vec3f sideAxis;
    kesh::Vec3f moveDirection;
    kesh::Vec3f secondPosition;
    kesh::Quat4f secondOrientation;
    std::array<kesh::Vec3f, 5> attackPositions{};
    float speed = 0.0f;
    float timer = 0.0f;
    bool thrown = false;
    int barrelsLeft = 0;
    int positionIndex = 0;
    int positionStep = 1;
    bool stageTwo;
    int closeAttacksLeft = 0;
    float lastDistance = 99999.0f;
    bool jumpLeft = false;

    float attackRange;
    float throwFrame;
    float barrelSpeed;
    int numBarrelsPerWave;
    float pauseAfterWave;
    int maxAttackPositions;
    float maxSpeed;
    float barrelRotationSpeed;
    float distanceToStartStageTwo;
    float timeSpentRunningToStageTwo;
    float distanceForCloseCombat;
    int numCloseRangeAttacks;
    float vulnerableTime;
    float sidewaysDistance;
    float closeRangeAttackTriggerDistance;
    int closeRangeAttackDamage;
    float closeRangeAttackMarkerRadius;
    float cameraLockOnDistanceStage1;
    float cameraLockOnDistanceStage2;
    float deathTime;
};

void setupTKBHallway(AIDispatch* dispatch, const char* args);
void tkbHallwayAttackMission(AIDispatch* dispatch);
void tkbHallwayMessageHandler(AIDispatch* dispatch, const vorn::Message& message);

}  // namespace game
