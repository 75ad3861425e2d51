// Hook throwers: henchmen who throw bouncing barrels from alternate hooks, and crouch when the player comes close.
#pragma once

#include "main/ai/ThrowerAttackMission.h"

namespace game {

/// The thrower attack with left and right throws, each followed by its own pause, and a crouch while the player is
/// within "cowerDistance". Other behaviours derive from it and construct it directly.
class HookThrowerAttackMission : public ThrowerAttackMission {
public:
    explicit HookThrowerAttackMission(Critter* critter);

protected:
    Result handleThrow() override;
    Result handlePause() override;
    /// Half the horizontal distance to the player.
    float calculateThrowDistance() const override;
    const char* getWeaponMarker() const override { return leftHand ? "L_hook" : "R_hook"; }
    int getAttackThrowAnim() const override;
    /// A barrel from the current hook at "barrelSpeed" and "barrelAngle"; `distance` is not used.
    void launchWeapon(float distance, vorn::EffectHandle* effect) override;

    float attackPauseL;
    float attackPauseR;
    float barrelSpeed;
    float barrelAngle;  ///< degrees above the horizontal
    float cowerDistance;
    bool leftHand = false;  ///< the current throw is with the left hook
};

/// The boss battle's thrower: always the right hook and "attack_3", with the pauses still alternating.
class HookBossThrowerAttackMission : public HookThrowerAttackMission {
public:
    using HookThrowerAttackMission::HookThrowerAttackMission;

protected:
    const char* getWeaponMarker() const override { return "R_hook"; }
    int getAttackThrowAnim() const override;
};

/// The attack mission of "hook_thrower_patrol": pushes a `HookThrowerAttackMission`.
void hookThrowerAttackMission(AIDispatch* dispatch);
/// Starts a `HookBossThrowerAttackMission` at the bottom of a new thread.
void spawnHookBossThrowerAttackMission(AIDispatch* dispatch);

}  // namespace game
