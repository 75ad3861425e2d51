// The cast of the shooting gallery: the invisible target in front of the camera, and the stage hands who run a path
// and throw at it.
#pragma once

#include "elem/kesh/util/FString.h"
#include "main/ai/AIBase.h"
#include "main/ai/AIMission.h"
#include "main/ai/ThrowerAttackMission.h"
#include "main/critter/Critter.h"

namespace vorn {
class AIPath;
class Message;
}  // namespace vorn

namespace game {

/// Stays half a unit in front of the active camera with the group health as its own, and registers as the gallery's
/// target. "hurt" and "dead" reach it as exceptions from its message handler.
class GalleryTargetMission : public AIMission {
public:
    enum class State { Register = 0, Follow = 1, Hurt = 2, Dead = 3, GameOver = 4 };
    static constexpr float kDistanceAhead = 0.5f;

    ~GalleryTargetMission() override;
    kesh::FrameResult update() override;
    bool handleException(const char* name) override;

    /// Null once the critter has gone.
    Critter* getTargetCritter() const { return critter(); }
    bool isGameOver() const { return targetState == State::GameOver; }
    State getState() const { return targetState; }

private:
    void followCamera();

    State targetState = State::Register;
};

/// A stage hand that runs its path point by point, and now and then stops to throw eggs at the target.
class GalleryShooterMission1 : public AIMission {
public:
    enum class State { Start, Run, Throw, AfterThrow, Idle, Ouch, Defeat, FadeOut };

    /// A null path makes a shooter that stays where it is and throws.
    explicit GalleryShooterMission1(vorn::AIPath* path);

    kesh::FrameResult update() override;
    bool handleException(const char* name) override;

    State getState() const { return shooterState; }
    int getPointIndex() const { return pointIndex; }

protected:
    virtual kesh::FrameResult handleOuch();
    virtual kesh::FrameResult handleShoot();
    virtual kesh::FrameResult handleDead();

    const char* defaultAttachEffect() const { return "characters/stagehand_shooter/fx_eggcarton"; }
    kesh::FrameResult run();
    /// At a reached point: on to the next, or stop and throw.
    kesh::FrameResult decide();
    kesh::FrameResult afterThrow();
    kesh::FrameResult idle();
    kesh::FrameResult fadeOut();
    void setState(State next);

    State shooterState = State::Start;
    State firstState = State::Run;
    float speed = 0.0f;
    float acceleration = 5.0f;
    int fadeCounter = 0;
    kesh::FString<60> attachJointName;
    kesh::FString<60> attachEffectName;
    int pointIndex = 0;
    vorn::AIPath* path = nullptr;
    float timer = 0.0f;
    bool animStarted = false;
};

/// The gallery's target, when there is one.
Critter* galleryTarget();

/// The throw and the pause between throws of a thrower's attack, aimed at the gallery's target rather than at the
/// player: without a target the thrower only waits, and it gives up when the target lies beyond its quit distance.
template <class Thrower>
class GalleryAimedThrow : public Thrower {
public:
    using Thrower::Thrower;

protected:
    using Result = ThrowerAttackMission::Result;
    using Step = ThrowerAttackMission::Step;
    /// How far from the target's heading, in radians, a thrower may face and still count as facing it.
    static constexpr float kAimTolerance = 0.1f;

    /// Called as each throw starts, before its animation.
    virtual void startThrow() {}

    Result handleThrow() override {
        const Critter* target = galleryTarget();
        if (this->stepTime == 0) {
            startThrow();
            launched = 0;
            this->dispatch->setAnim(this->getAttackThrowAnim(), kPlayOnce);
            this->dispatch->setAnimRate(this->animRateMultiplier);
        } else if (this->dispatch->animFinished()) {
            this->step = Step::Pause;
            return std::nullopt;
        }
        if (!target)
            return kesh::FrameResult::Yield;
        this->turnToFace(target, kAimTolerance);
        // The missile leaves at the throw's moment whatever the thrower holds.
        if (this->stepTime >= this->throwTime && !launched) {
            launched = 1;
            this->launchWeapon(calculateThrowDistance(), nullptr);
        }
        return kesh::FrameResult::Yield;
    }

    Result handlePause() override {
        const Critter* target = galleryTarget();
        if (!target || this->stepTime >= this->attackPause) {
            this->step = Step::Move;
            return std::nullopt;
        }
        const float quit = this->quitDistance;
        if (quit > 0 && (target->getPosition() - this->critter()->getPosition()).lengthSquared() > quit * quit)
            return kesh::FrameResult::Pop;
        if (this->critter()->getAnimId() != this->getAttackIdleAnim())
            this->dispatch->setAnim(this->getAttackIdleAnim(), kPlayLoop);
        this->turnToFace(target, kAimTolerance);
        return kesh::FrameResult::Yield;
    }

    /// The distance to the target; 0 without one.
    float calculateThrowDistance() const override {
        const Critter* target = galleryTarget();
        return target ? (target->getPosition() - this->critter()->getPosition()).length() : 0.0f;
    }

    int launched = 0;  ///< 1 once this throw's missile is away
};

/// The gallery's egg throw: aimed at the target, a slow lob, and over once the pause ends with the target beyond the
/// quit distance.
class GalleryEggAttackMission : public GalleryAimedThrow<ThrowerAttackMission> {
public:
    explicit GalleryEggAttackMission(Critter* critter);

protected:
    Result handleMove() override;
    kesh::Vec3f calculateLaunchDirection(float maxAngle) const override;
    void launchWeapon(float distance, vorn::EffectHandle* effect) override;
    int getAttackThrowAnim() const override;
};

/// Plays `anim` once the first time it is asked while `started` is false, and tells whether it has finished since.
bool playThrough(AIDispatch* dispatch, int anim, bool& started);
/// What every stage hand starts with: the thing in the species' "AttachJointName" and "AttachFXName" (their names
/// are kept in `joint` and `effect`), and full opacity.
void attachCarton(Critter& self, kesh::FString<60>& joint, kesh::FString<60>& effect, const char* defaultEffect);
/// One tick of the fade over a second that ends a defeated stage hand; true once it has gone, with its other threads.
bool fadeOutStep(AIDispatch* dispatch, int& counter);

/// The handlers of the gallery's target and its stage hands.
void gstargetCallBack(AIDispatch* dispatch, const vorn::Message& message);
void gshooterCallBack(AIDispatch* dispatch, const vorn::Message& message);

/// The splat that a blow from `sender` leaves on the screen; null when there is no sender.
const char* gallerySplatEffect(const vorn::Thing* sender);

}  // namespace game
