// The states of an older child in the air: the jump, the fall and the landing.
#pragma once

#include "main/player/PlayerState.h"
#include "main/player/PlayerStateId.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "main/player/PlayerSteering.h"

#include <string>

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

/// What the two glides share: the climb of a second jump, the slow sink and the end when time or button run out.
template <class T>
class GlideState : public PlayerState<T, kCSJumpGlide> {
public:
    bool verifyTransition(int id) override;

protected:
    enum Step : int { Climb, Open, Gliding, Ending, Closing, Done };

    /// Reads the tuning of the table `tableName`.
    void readTuning(const char* tableName);
    void steer(CSMovementFrame* frame);
    bool touchingDown() const;
    /// The glide time, and its end by time or by letting go of the button.
    void countGlideTime();

    GlideSteering steering;
    float glideTime = 0;  ///< seconds
    float maxGlideTime = 10.0f;
    float dragCoefficient = 1.0f;
    float doubleJumpHeight = 4.5f;
    bool launched = false;
};

/// Tobrek's glide on the propeller shoes.
class CSJumpGlide : public GlideState<CSJumpGlide> {
public:
    ~CSJumpGlide() override;
    void init(const CSParamBlock* params) override;
    void updateMovement(CSMovementFrame* frame) override { steer(frame); }
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    void terminate() override;

private:
    vorn::EffectHandle effect;
};

/// Maren's glide under the umbrella that Pim holds open over her.
class CSUmbrellaGlide : public GlideState<CSUmbrellaGlide> {
public:
    void init(const CSParamBlock* params) override;
    void updateMovement(CSMovementFrame* frame) override { steer(frame); }
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    void terminate() override;

private:
    void tellPim(const char* what) const;

    kesh::WeakPtr<Critter> pim;
};

}  // namespace game
