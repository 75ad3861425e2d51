// The states of an older child on the ground: settling, standing, fidgeting, walking and running.
#pragma once

#include "main/player/PlayerState.h"
#include "main/player/PlayerStateId.h"
#include "main/player/PlayerSteering.h"

namespace game {

/// Settles into the idle pose, unless the stick sends the child walking first.
class CSIdleReset : public PlayerState<CSIdleReset, kCSIdleReset> {
public:
    void updateMovement(CSMovementFrame*) override {}
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    bool verifyTransition(int id) override;
};

class CSIdle : public PlayerState<CSIdle, kCSIdle> {
public:
    struct ParamBlock {
        int holding = 0;  ///< holds a weapon: the idle loops and no fidget comes
    };
    /// Seconds to the next fidget: 5 to 10.
    static float calcNextFidgetTime();

    CSIdle() : nextFidgetTime(calcNextFidgetTime()) {}
    void init(const CSParamBlock* params) override;
    void updateMovement(CSMovementFrame* frame) override;
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    void resume() override;
    bool verifyTransition(int id) override;

private:
    enum Step : int { Start, Waiting, Reset, Resetting, Settle, Settled };

    float wait = 5.0f;
    float elapsed = 0;
    float nextFidgetTime;
    bool holding = false;
    AnimSteering steering;
};

/// One fidget animation over the idle.
class CSFidget : public PlayerState<CSFidget, kCSFidget> {
public:
    void updateMovement(CSMovementFrame*) override {}
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    bool verifyTransition(int id) override;
};

class CSWalk : public PlayerState<CSWalk, kCSWalk> {
public:
    void updateMovement(CSMovementFrame* frame) override;
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    bool verifyTransition(int id) override;
    void suspend() override { terminate(); }
    void resume() override { init(nullptr); }

    /// The footstep of each foot whose mark the animation passed since the last tick.
    void playWalkSound();

private:
    WalkSteering steering;
    float previousProgress = 0;
    float progress = 0;
};

}  // namespace game
