// The walking modes: the stick turned into speed and heading, the soft walk over the ground, the platform under the
// feet, footsteps and the action button; and the transition probes of the modes that the player drives.
#pragma once

#include "main/player/ControlMode.h"

#include <optional>

namespace game {

/// The base of every dispatch mode that walks its critter over the ground. The heading lives on the player
/// dispatch and survives changes of mode.
class GroundControlBase : public ControlMode {
public:
    /// Rate of the soft acceleration and of the soft turn, per second.
    static constexpr float kWalkRate = 6.0f;

    /// Sets the desired speed and, when the stick is off centre, the dispatch's heading.
    virtual void readStickState();
    /// One collision-aware move step at `velocity`; answers the critter's new position.
    virtual kesh::Vec3f groundControlMoveLocal(const kesh::Vec3f& velocity);
    virtual void setWalkAnim(float /*speed*/) {}

    /// One walking step: velocity, facing, move, walk animation and footsteps.
    void handleWalk();
    /// Tells the platform under the critter that the critter touches it.
    void handlePlatform();
    /// Probes the ground under the critter and records it on the dispatch; true on ground.
    bool probeGround(vorn::SimCollisionResult* result);
    /// Footstep sounds where the walk cycle passes a foot-fall between the last tick and this one.
    void playWalkSound(const kesh::Vec3f& position);
    /// The action button towards the targeter's action target; always false.
    bool probeAction();

    /// The speed that the stick asks for, in units per second, for a stick deflection of `length`.
    static float stickSpeed(float length, float walkSpeed, float runSpeed);

protected:
    /// The heading to walk to; the critter's facing on a dispatch that keeps none.
    float desiredHeading() const;
    void setDesiredHeading(float heading);

    float desiredSpeed = 0;  ///< units per second
};

/// The transition probes, the idle and walk animations and suspension of the player's own walking modes. Only a
/// concrete mode is made; it supplies `update`, `readStickState` and the probes that answer false here.
class GroundControlMode : public GroundControlBase {
public:
    /// Mission states that the animation choice reads.
    static constexpr int kStateJustStopped = 1;
    static constexpr int kStateResettingIdle = 2;

    void handleSuspend() override;
    void handleResume() override;
    void setWalkAnim(float speed) override;

    virtual bool probeJump() { return false; }
    virtual bool probeAttack() { return false; }
    virtual bool probeBite() { return false; }
    virtual bool probeFirstPerson() { return false; }
    /// Pushes the fall mode once the ground has been missed on more than five ticks.
    virtual bool probeFall();
    /// Runs the probes in order; nothing when none fired and the mode goes on with its own movement.
    virtual std::optional<kesh::FrameResult> handleTransitions();
    virtual void updateIdleAnim();

    /// The base's action, then pushing, climbing and the other actions that take the critter over.
    bool probeAction();
    /// Pushes the launch mode when the ground pushes the critter.
    bool probeLaunch();
    /// Turns in place towards the heading and plays the idle.
    void handleIdle();
    /// "run_holding" or "run", or the walk animation when the species lacks it.
    int runAnim() const;
    void updateStickActiveFrames();

protected:
    /// The idle group for this critter and mission state.
    unsigned idleGroup() const;
    bool holdsWeapon() const;

    int noGroundTicks = 0;
    int stickActiveTicks = 0;
    bool suspended = false;
};

}  // namespace game
