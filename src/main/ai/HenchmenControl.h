// The patrol controller of most enemies, and the visibility and marker queries that enemies share.
#pragma once

#include "elem/kesh/math/Mat4f.h"
#include "main/ai/AIMission.h"

#include <optional>

namespace vorn {
class AIPath;
}

namespace game {

/// Drives one henchman through patrol, detect, attack and the way back. Enemies plug in the missions that it pushes
/// for each step; without an attack mission it never detects.
class HenchmenControl : public AIMission {
public:
    enum class PatrolState { Start = 0, Patrol = 1, Detect = 2, Attack = 3, FindPath = 4 };
    using PatrolMission = void (*)(AIDispatch* dispatch, HenchmenControl* control);
    using AttackMission = void (*)(AIDispatch* dispatch);

    /// The path may be null; it is not owned.
    HenchmenControl(vorn::AIPath* path, Critter* critter);

    void setWalkMission(PatrolMission mission) { walkMission = mission; }
    void setIdleMission(PatrolMission mission) { idleMission = mission; }
    void setAttackMission(AttackMission mission) { attackMission = mission; }
    /// Each float of -1 takes the species' value.
    void setPatrolWalk(int anim, float speed, float animSpeed, float turnSpeed);
    void setState(PatrolState newState) { patrolState = newState; }
    PatrolState getState() const { return patrolState; }

    /// Pushes the walk or idle and forks it off as the patrol thread.
    void init();
    /// The first of the nearest path points becomes the current one.
    void setNearestPoint();
    /// One point on in the patrol direction, wrapping.
    void setNextPoint();
    kesh::Vec3f getCurrentPos() const;
    bool isPlayerVisible() const;
    bool isWalkPathValid() const;
    void pickRandomDirection();
    void flipDirection() { forward = !forward; }
    void startWalkMission();
    void startIdleMission();

    kesh::FrameResult update() override;
    /// Takes every exception; "hurt" restarts the count.
    bool handleException(const char* name) override;

    vorn::AIPath* getPath() const { return path; }
    int currentPoint;
    bool forward = true;
    int walkAnim;
    float walkSpeed;
    float walkAnimSpeed;
    float walkTurnSpeed;
    bool walkIgnoresCritters = false;
    int restartCounter = 0;

protected:
    /// nullopt carries on with the state just set.
    virtual std::optional<kesh::FrameResult> handleDetect();
    virtual std::optional<kesh::FrameResult> handleAttack();
    virtual std::optional<kesh::FrameResult> handleFindPath();
    virtual bool probeDetectQuarrells();

    vorn::AIPath* path;
    PatrolState patrolState = PatrolState::Start;
    float detectDistance;
    float detectHalfAngle;  ///< radians
    float attackTurnSpeed;  ///< degrees per second
    bool turnOnDetect;
    PatrolMission walkMission;
    PatrolMission idleMission;
    AttackMission attackMission = nullptr;

private:
    void startPatrolThread();

    bool patrolJustRestarted = false;  ///< no detection until the next tick
};

/// Whether the controlled child is within `distance` and `halfAngle` (radians) of the character's facing. Walls do
/// not hide it; a child in a stealth zone is never seen.
bool isPlayerVisibleToCritter(const Critter* critter, float distance, float halfAngle);
/// The world transform of a body marker; false when the body lacks it.
bool getAttachmentXform(const Critter* critter, const char* marker, kesh::Mat4f* out);

}  // namespace game
