// What a hit does to the controlled child while no state machine hosts it (Pim, Pim sliding, or an older child
// under a pushed mode): the party's health, Pim's knock-back, the sliding Pim's brake, and three seconds of safety.
// Also the goo reaction and the developer's god mode and full health.
#pragma once

#include "main/player/GroundControlMode.h"

namespace game {

class Projectile_Goo;

/// Pim thrown back by a hit: flight, slump and getting up, braking on the ground.
class PimKnockBack : public GroundControlBase {
public:
    PimKnockBack(const kesh::Vec3f& direction, float speed, float deceleration)
        : speed(speed), deceleration(deceleration), direction(direction) {}

    kesh::FrameResult update() override;

private:
    void init();
    void step();

    float speed;         ///< units per second
    float deceleration;  ///< units per second squared, on the ground
    kesh::Vec3f direction;
    bool grounded = false;
};

/// Keeps the child invulnerable for a number of ticks, beside the other modes; with god mode on, for ever.
class InvulnerableMode : public ControlMode {
public:
    explicit InvulnerableMode(int ticks) : ticks(ticks) {}

    kesh::FrameResult update() override;

private:
    int ticks;
};

void playerOuchMode(PlayerDispatch* dispatch, int amount, const kesh::Vec3f& direction);
/// Takes `amount` off the dispatch's speed, stopping it when it is slower than that.
void applyBrakeImpulse(AIDispatch* dispatch, float amount);
void pimKnockBack(PlayerDispatch* dispatch, const kesh::Vec3f& direction);
void stuckInGoo(PlayerDispatch* dispatch, Projectile_Goo* goo);
/// Toggles the world's player between invulnerable and vulnerable; the value is not used.
void setGodMode(int value);
/// The party's shared health to its maximum; the value is not used.
void setFullHealth(int value);

}  // namespace game
