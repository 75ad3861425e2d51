// The states of an older child in the air: the jump, the fall and the landing.
#pragma once

#include "main/player/PlayerState.h"
#include "main/player/PlayerStateId.h"
#include "main/player/PlayerSteering.h"

namespace game {

class CSJump : public PlayerState<CSJump, kCSJump> {
public:
    /// Units per second: the launch that peaks 2.25 units up under a gravity of 40.
    static constexpr float kLaunchSpeed = 13.416408f;

    void updateMovement(CSMovementFrame* frame) override;
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    bool verifyTransition(int id) override;

private:
    enum Step : int { Anticipate, Begin, Launch, Rising, Falling, Landed = 6 };
    FallSteering steering;
};

class CSFall : public PlayerState<CSFall, kCSFall> {
public:
    struct ParamBlock {
        int value = 0;
    };

    void init(const CSParamBlock* params) override;
    void updateMovement(CSMovementFrame* frame) override;
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    bool verifyTransition(int id) override { return id == kCSOuch; }

private:
    int value = 0;
    FallSteering steering;
};

class CSJumpLand : public PlayerState<CSJumpLand, kCSJumpLand> {
public:
    void updateMovement(CSMovementFrame* frame) override;
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    bool verifyTransition(int id) override;

private:
    int landAnim = critteranim::None;
    WalkSteering steering;
};

}  // namespace game
