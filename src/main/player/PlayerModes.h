// The small player modes: launched by the ground, one animation under physics, the developer's cheat flight, and
// moving by an animation's root motion. Each is pushed over the mode below and pops when it is done.
#pragma once

#include "main/player/GroundControlMode.h"

namespace game {

/// Flies under gravity along the dispatch's velocity until the launch animation ends, then always falls killably.
class LaunchMode : public ControlMode {
public:
    kesh::FrameResult update() override;
};

/// Plays one animation while following the ground and moving by its root motion; pops when it finishes.
class StartAnimWithPhysicsMission : public GroundControlBase {
public:
    StartAnimWithPhysicsMission(int anim, unsigned flags, float rate) : anim(anim), flags(flags), rate(rate) {}

    kesh::FrameResult update() override;

private:
    int anim;
    unsigned flags;
    float rate;
};

/// Flies while the cheat-fly button is held: the stick steers and each jump press climbs one height step; the
/// height decays by one step a second.
class CheatMode : public ControlMode {
public:
    /// Vertical speed of one height step, in units per second.
    static constexpr float kStepSpeed = 0.5f;

    explicit CheatMode(float stepTicks) : stepTimer(stepTicks) {}

    kesh::FrameResult update() override;

private:
    int heightSteps = 0;
    float stepTimer;  ///< ticks until the next step is taken away
};

/// Moves the child by its animation's root motion until the animation ends; it tests no collision.
class PlayerAnimDeltaMode : public ControlMode {
public:
    kesh::FrameResult update() override;
};

/// One swing of the held bopper: it activates the invention and hands over to the swing's animation at once, the low
/// swing at a target below the child or one that is down.
class BopperAttackMode : public ControlMode {
public:
    /// Played by the swing over a target that stands, and over one below or down.
    static constexpr int kHighSwing = 101;  ///< "attack_1"
    static constexpr int kLowSwing = 102;   ///< "attack_2"
    /// The animation group of a target that is down.
    static constexpr unsigned kDownGroup = 0x4000;

    kesh::FrameResult update() override;
};

void launchMode(PlayerDispatch* dispatch);
void startAnimWithPhysicsMission(AIDispatch* dispatch, int anim, unsigned flags, float rate);
void cheatMode(PlayerDispatch* dispatch);
void playerAnimDeltaMode(PlayerDispatch* dispatch);
/// Both push a `BopperAttackMode`; the ground's attack probe reaches it through the first.
void inhalerAttackMode(PlayerDispatch* dispatch);
void bopperAttackMode(PlayerDispatch* dispatch);

}  // namespace game
