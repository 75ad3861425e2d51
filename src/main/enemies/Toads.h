// Swarming toads: each sits a while, flicks its tongue at a player it sees, and jumps, at random or homing on her.
#pragma once

#include "main/ai/Boid.h"
#include "main/enemies/LinkedListMember.h"

#include <optional>
#include <string>

namespace vorn {
struct SimCollisionResult;
}

namespace game {

/// One toad of the swarm: idle and jump in turn, steering as a boid only while in the air. Touching the player with
/// its body or its tongue hurts her.
class ToadSwarmMission : public AIBoidControl, public LinkedListMember<ToadSwarmMission> {
public:
    enum class State { Idle = 0, Jump = 1 };

    ToadSwarmMission(AIDispatch* dispatch, HenchmenControl* control);

    kesh::FrameResult update() override;
    float getTargetSpeed() const override { return targetSpeed; }
    float getMaxSpeed() const override { return jumpMaxSpeed; }

    State getState() const { return static_cast<State>(state); }
    bool isHoming() const { return homing; }
    const kesh::Vec2f& getJumpTarget() const { return jumpTarget; }
    /// How far the tongue reaches `t` seconds into its flick.
    float tongueReach(float t) const;

    /// Chooses the next jump: its heading, speed and target.
    void setupJump();
    kesh::Vec2f attackPlayer() const;
    kesh::Vec2f avoidOtherToads() const;

private:
    void setState(State next) { state = static_cast<int>(next); }
    /// Each returns nullopt to run the new state at once.
    std::optional<kesh::FrameResult> updateIdle();
    std::optional<kesh::FrameResult> updateJump();
    void testForCollision();
    void hurtSomeone(const vorn::SimCollisionResult& contact);
    void tongueGob();
    /// Plays it at once, without blending from the last.
    void playNow(int anim, unsigned flags);

    float idleMinTime, idleMaxTime;
    float jumpAirTime;
    float jumpCruiseTurn, jumpMaxTurn;  ///< radians
    float jumpCruiseSpeed, jumpMaxSpeed;
    float jumpAggression;
    float homingDistance;
    float tongueLength, tongueExtendTime, tongueSpitTime, tongueSpitJumpTime;
    std::string tongueEffectJoint;

    float targetSpeed = 0;
    kesh::Vec2f jumpTarget;
    bool homing = false;
    float timeInState = 0;  ///< seconds
    float idleTime = 0;     ///< seconds
    bool tongueDone = false;
};

void setupSwarmingToad(AIDispatch* dispatch, const char* args);
void toadSwarmMission(AIDispatch* dispatch, HenchmenControl* control);

}  // namespace game
