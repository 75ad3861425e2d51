// The older children's states that the base control registers for rarer moments: a one-shot animation, the skid,
// the defeat, the frozen player and the first-person view.
#pragma once

#include "main/player/PlayerState.h"
#include "main/player/PlayerStateId.h"
#include "main/player/PlayerSteering.h"

namespace vorn {
class Camera;
}

namespace game {

/// Plays one animation, then replaces itself with the next state.
class CSPlayAnim : public PlayerState<CSPlayAnim, kCSPlayAnim> {
public:
    struct ParamBlock {
        float blendTime = 0.25f;
        float blendWeight = 1.0f;
        float rate = 1.0f;
        unsigned playFlags = kPlayOnce;
        int spare = 0;
        int animId = critteranim::None;
        int nextState = -1;  ///< -1: the control's default state
    };

    void init(const CSParamBlock* params) override;
    void updateMovement(CSMovementFrame* frame) override { steering.update(&player(), frame); }
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    bool verifyTransition(int) override { return false; }

private:
    static constexpr int kFinished = 100;

    AnimSteering steering;
    ParamBlock block;
};

/// Slides forward along the child's facing and slows to a stop, then pops.
class CSSkid : public PlayerState<CSSkid, kCSSkid> {
public:
    struct ParamBlock {
        float factor = 1.0f;  ///< of the run speed
    };

    void init(const CSParamBlock* params) override;
    void updateMovement(CSMovementFrame* frame) override;
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    bool verifyTransition(int id) override { return id == kCSOuch; }

    float skidFactor() const { return block.factor; }

private:
    static constexpr int kStopped = 100;

    ParamBlock block;
};

/// The player has lost: the level restarts.
class CSDefeat : public PlayerState<CSDefeat, kCSDefeat> {
public:
    void updateMovement(CSMovementFrame*) override {}
    void updateAnimation(CSAnimationFrame*) override {}
    void updateState() override;
};

class CSFreezePlayer : public PlayerState<CSFreezePlayer, kCSFreezePlayer> {
public:
    void updateMovement(CSMovementFrame*) override {}
    void updateAnimation(CSAnimationFrame*) override {}
    void updateState() override {}
    bool verifyTransition(int id) override { return id == kCSOuch; }
};

/// Looks through the child's eyes while the game wants the first-person camera; the child and what she carries
/// are hidden meanwhile.
class CSFirstPerson : public PlayerState<CSFirstPerson, kCSFirstPerson> {
public:
    ~CSFirstPerson() override;
    void updateMovement(CSMovementFrame*) override {}
    void updateAnimation(CSAnimationFrame*) override {}
    void updateState() override;
    void terminate() override;

    vorn::Camera* getCamera() const { return camera; }

private:
    void enter();
    void show(bool shown) const;
    void releaseCamera();

    vorn::Camera* camera = nullptr;
    bool ownsCamera = false;
};

}  // namespace game
