// The other child follows the one under the player's hands: within a tuned distance, around other critters and
// designer-placed zones, over the navigation mesh when the leader is out of direct reach, and waiting while the
// leader pushes something.
#pragma once

#include "elem/kesh/util/WeakPtr.h"
#include "main/player/GroundControlMode.h"

namespace game {

namespace nav {
class Cell;
}

/// What one tick of following steers by.
struct MovementInfo {
    kesh::Vec3f position;
    kesh::Vec3f velocity;
    kesh::Vec3f goal;
    kesh::Vec3f toGoal;
    kesh::Vec3f zero;
    Critter* critter = nullptr;
    float distance = 0;  ///< to the goal, less the collision radius
    float maxAccel = 0;  ///< units per second squared
    float maxSpeed = 0;  ///< units per second
};

/// The only mission of a playable child who is not controlled, on a plain `AIDispatch`.
class FollowPlayerMission : public GroundControlBase {
public:
    enum class FollowState : int { Following = 0, HoldRequested = 4, Holding = 5, WaitingAtBlockedGoal = 6 };

    /// Tuning from the Lua table "followControl".
    struct Tuning {
        float distMax = 5.0f;  ///< beyond this distance from the leader the follower closes in
        float distMin = 2.0f;  ///< the personal space kept from other critters
    };
    static Tuning tuning;

    FollowPlayerMission() = default;

    void setTarget(Critter* leader, const kesh::Vec3f& offset);
    const kesh::Vec3f& targetOffset() const { return offset; }

    kesh::FrameResult update() override;
    /// Hold and resume; every other message is ignored, and all while following is disabled.
    void onMessage(const vorn::Message& message) override;

    /// While the game-state "disableFollowing" is set or the debug option turns the follower AI off.
    static bool disabled();
    static void initFollowControlAttributes();

private:
    kesh::FrameResult updateFollowing();
    kesh::Vec3f goalPoint();
    kesh::Vec3f calcArrivalAccel(const MovementInfo& info) const;
    int pickIdleAnim() const;
    void setIdleAnim(float rate);
    void handleIdle();
    bool inBadPlace() const;
    /// The separation from other critters and avoid zones; true when anything pushed.
    bool separate(kesh::Vec3f& goal);
    /// Where the navigation mesh leads; the goal is kept when the leader is in direct reach.
    kesh::Vec3f navigationGoal(const kesh::Vec3f& goal);
    void leavePath();

    kesh::WeakPtr<Critter> leader;
    kesh::Vec3f offset;
    FollowState followState = FollowState::Following;
    kesh::Vec3f lookAtPoint;
    float lookTimer = 0;      ///< seconds
    float lookPeriod = 10.0f;  ///< seconds
    bool lookAtLeader = false;
    bool onNavPath = false;
    bool noPath = false;
    bool inAvoidZone = false;
    bool stuck = false;
    int sameCellTicks = 0;
    nav::Cell* leaderLastCell = nullptr;
    nav::Cell* ownLastCell = nullptr;
};

/// Gives the dispatch a follower mission on `leader` at `offset`; answers it, or null without a dispatch.
FollowPlayerMission* followPlayerMission(AIDispatch* dispatch, Critter* leader, const kesh::Vec3f& offset);

}  // namespace game
