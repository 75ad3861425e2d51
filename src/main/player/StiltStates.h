// Maren on her stilts: climbing on, standing, stepping, being hit and climbing off; the ripples that her stilt legs
// make in water and the feet that keep to the ground; and taking an invention out and putting it away.
#pragma once

#include "elem/kesh/task/Task.h"
#include "elem/kesh/util/WeakPtr.h"
#include "main/player/PlayerState.h"
#include "main/player/PlayerStateId.h"
#include "main/player/PlayerSteering.h"

namespace game {

class Critter;

/// On stilts, a hit costs the party health and always leads to the stilt hurt state.
bool stiltsHandleMessage(NewPlayerControl& player, const CSMessage& message);

/// Registers the stilt states, which Maren's control has.
void registerStiltStates(CritterStateControl& control);
/// Registers the two invention states, which every player control has.
void registerInventionStates(CritterStateControl& control);

/// While its state lives: a ripple where a stilt leg stands in water, the more often the faster the leg moves.
class StiltsContactWaterTask : public kesh::Task {
public:
    static constexpr int kPriority = 8;
    static constexpr const char* kRippleEffect = "fx_instances/fx_ripple";

    explicit StiltsContactWaterTask(NewPlayerControl& player);
    void updateTask() override;

private:
    struct Leg {
        const char* top;
        const char* bottom;
        int ticks = 0;
        kesh::Vec3f lastRipple;
    };
    void updateLeg(Critter& self, Leg& leg);

    kesh::WeakPtr<Critter> critter;
    Leg legs[2] = {{"L_stilt_1", "L_stilt_6"}, {"R_stilt_1", "R_stilt_6"}};
};

/// While the stilts are on: the stilt feet end at the ground they touch instead of inside it.
class StiltSnapTask : public kesh::Task {
public:
    static constexpr int kPriority = 9;

    StiltSnapTask(Critter* critter, kesh::Scheduler* scheduler);
    void updateTask() override;

private:
    void updateBones(Critter& self, const char* upper, const char* lower);

    kesh::WeakPtr<Critter> critter;
};

class CSStiltsIdle : public PlayerState<CSStiltsIdle, kCSStiltsIdle> {
public:
    struct ParamBlock {
        int takeOff = 0;  ///< step off the stilts at once
    };

    void init(const CSParamBlock* params) override;
    void updateMovement(CSMovementFrame*) override {}
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    bool handleMessage(const CSMessage& message) override { return stiltsHandleMessage(player(), message); }
    void resume() override { step = 0; }
    void terminate() override;
    bool verifyTransition(int id) override { return id == kCSStiltsDeactivate || id == kCSOuch; }

private:
    bool takeOff = false;
    std::unique_ptr<StiltsContactWaterTask> ripples;
};

class CSStiltsWalk : public PlayerState<CSStiltsWalk, kCSStiltsWalk> {
public:
    struct ParamBlock {
        int backwards = 0;
    };
    /// Ticks without ground before the walk becomes a fall.
    static constexpr int kMaxAirborneTicks = 15;
    static constexpr int kDone = 100;

    void init(const CSParamBlock* params) override;
    void updateMovement(CSMovementFrame* frame) override;
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    bool handleMessage(const CSMessage& message) override { return stiltsHandleMessage(player(), message); }
    void terminate() override;
    bool verifyTransition(int id) override;

private:
    void playFootsteps();

    float throttleCopy = 0;
    float targetHeading = 0;
    kesh::Vec3f forward;
    float throttle = 0;
    bool backwards = false;
    bool takeOffRequested = false;
    float previousProgress = 0;
    float progress = 0;
    int airborneTicks = 0;
    std::unique_ptr<StiltsContactWaterTask> ripples;
};

/// Maren climbs onto her stilts, sliding to a stop first if she was moving.
class CSStiltsActivate : public PlayerState<CSStiltsActivate, kCSStiltsActivate> {
public:
    static constexpr int kSliding = 100;

    void init(const CSParamBlock* params) override;
    void updateMovement(CSMovementFrame* frame) override;
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    void resume() override { step = 0; }

private:
    float slideSpeed = 0;  ///< a share of the run speed
};

class CSStiltsOuch : public PlayerState<CSStiltsOuch, kCSStiltsOuch> {
public:
    void updateMovement(CSMovementFrame*) override {}
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    void resume() override { step = 0; }
};

class CSStiltsDeactivate : public PlayerState<CSStiltsDeactivate, kCSStiltsDeactivate> {
public:
    void updateMovement(CSMovementFrame* frame) override { steering.update(&player(), frame); }
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;
    /// However she leaves, she does not walk off at the speed she had before.
    void terminate() override;
    void resume() override { step = 0; }

private:
    AnimSteering steering;
};

/// Takes an invention out; the control is asked to activate it on every tick of the animation.
class CSActivateInvention : public PlayerState<CSActivateInvention, kCSActivateInvention> {
public:
    void updateMovement(CSMovementFrame* frame) override;
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;

private:
    AnimSteering steering;
};

/// Puts the invention away once the animation is over.
class CSDeactivateInvention : public PlayerState<CSDeactivateInvention, kCSDeactivateInvention> {
public:
    void updateMovement(CSMovementFrame* frame) override { steering.update(&player(), frame); }
    void updateAnimation(CSAnimationFrame* frame) override;
    void updateState() override;

private:
    AnimSteering steering;
};

}  // namespace game
