// The crabs of the shooting gallery: they scuttle to a spot in front of the camera, and leap at it when the gallery's
// target comes near.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "main/ai/AIMission.h"

#include <array>

namespace game {

namespace nav {
class Cell;
}

/// Sideways offsets of successive spawn spots, and the next one to take.
inline constexpr std::array<float, 8> acSpawnOffsets{-0.5f, 0.75f, 0.5f, -0.75f, 1.0f, -1.0f, -1.25f, 1.25f};
extern int acSpawnIndex;
/// Crabs between the start of a leap and its landing; a crab waits to leap while more than two are.
extern int acAttackCrabNum;

/// Takes everything that it attacks from the gallery; without a target it stands still. Damage reaches its health by
/// the default handling, and the mission watches the health.
class AssaultCrabAttackMission : public AIMission {
public:
    enum class State {
        Start = 0,
        Wait = 1,
        Watch = 2,
        Prepare = 3,
        Chase = 4,
        Leap = 5,
        FallBack = 6,
        Plan = 7,
        FollowPath = 8,
        NextPoint = 9,
        RunStraight = 10,
        Dying = 12,
    };

    AssaultCrabAttackMission() = default;
    ~AssaultCrabAttackMission() override;

    kesh::FrameResult update() override;
    /// The death reaction: flung away from the target, "defeat", removed 1.5 seconds later.
    void beenHit();

    State getState() const { return state; }
    float getSpeed() const { return speed; }
    float getVerticalSpeed() const { return verticalSpeed; }
    const kesh::Vec3f& getRoamPoint() const { return roamPoint; }

private:
    kesh::FrameResult runState(Critter& self, Critter& target);
    void start(Critter& self);
    void plan(Critter& self);
    void followPath(Critter& self);
    void nextPoint(Critter& self);
    void runStraight(Critter& self);
    void watch(Critter& self, Critter& target);
    void chase(Critter& self, Critter& target);
    void prepare(Critter& self);
    void leap(Critter& self, Critter& target);
    kesh::FrameResult dying(Critter& self);

    /// Turns towards `point` (at half the rate while the timer runs) and moves ahead at `speed`.
    void runForward(Critter& self, const kesh::Vec3f& point, bool halfTurnWhileTimed, bool ignoreCritters);
    void accelerate();
    void slowDown();
    void setUpLeap(Critter& self);
    void backToPlanning();
    void playRun();

    State state = State::Start;
    kesh::Vec3f leapDirection;
    kesh::Vec3f roamPoint;
    nav::Cell* roamCell = nullptr;
    kesh::Vec3f cameraPoint;
    float speed = 0.0f;
    float verticalSpeed = 0.0f;
    float deathTimer = 0.0f;
    float timer = 0.0f;

    float maxRunSpeed = 6.0f;
    float strikingDistance = 3.5f;
    float attackSpeed = 8.0f;
    float pauseAfterAttack = 1.0f;
    float pauseBeforeAttack = 0.15f;
    float attackTriggerDistance = 12.0f;
    float maxDistanceToRoam = 6.0f;
};

/// "assault_crab".
void setupAssaultCrab(AIDispatch* dispatch, const char* args);

}  // namespace game
