// The gallery's stage hands who keep behind the scenery: hiders who peek out and pop up to throw, and jumpers who leap
// out and keep throwing.
#pragma once

#include "elem/kesh/util/FString.h"
#include "main/ai/AIMission.h"
#include "main/minigames/GalleryMissions.h"

namespace game {

/// Where a stage hand hides: behind something low, or to one side of it; `Either` picks a side each time.
enum class HideSide { Duck = 0, Left = 1, Right = 2, Either = 3 };

/// "duck", "left" and "right"; anything else, or none, is `Either`.
HideSide parseHideSide(const char* argument);

/// A hider: idles out of sight, peeks out and pops up to throw. Hurt, it runs back to its spot; dead, it fades away.
class GalleryShooterMission3 : public AIMission {
public:
    enum class State {
        Start,
        Decide,
        Idle,
        Peek,
        Ouch,
        Return,
        Face,
        Defeat,
        FadeOut,
        // The jumper's.
        WaitToJump,
        Jump,
        Reload,
    };
    enum class Action { None, Idle, Peek, Shoot };

    explicit GalleryShooterMission3(HideSide side);

    kesh::FrameResult update() override;
    bool handleException(const char* name) override;

    State getState() const { return hiderState; }
    Action getPreviousAction() const { return previousAction; }
    HideSide getSide() const { return side; }

protected:
    virtual kesh::FrameResult handleOuch();
    virtual kesh::FrameResult handleShoot();
    virtual kesh::FrameResult handleDead();
    /// The peek of its side; `Either` picks left or right.
    virtual int selectPeekAnim() const;
    /// What comes after an idle, a peek, a throw or a return.
    virtual kesh::FrameResult decide();
    /// Runs a state that the hider does not know; the jumper's.
    virtual kesh::FrameResult runOwnState() { return kesh::FrameResult::Yield; }

    void setState(State next);
    kesh::FrameResult idle();
    kesh::FrameResult peek();
    kesh::FrameResult runBack();
    kesh::FrameResult faceTarget();

    HideSide side;
    State hiderState = State::Start;
    Action previousAction = Action::None;
    int fadeCounter = 0;
    kesh::FString<60> attachJointName;
    kesh::FString<60> attachEffectName;
    float timer = 0.0f;
    bool animStarted = false;
};

/// A hider's next move for a draw of 0 to 4: two in five throw, one peeks, and two idle, but it never throws twice in a
/// row, and peeks rather than idle twice.
GalleryShooterMission3::Action chooseHiderAction(unsigned draw, GalleryShooterMission3::Action previous);

/// A jumper: waits a moment, leaps out from its cover and throws eggs until it is stopped. A blow in mid-leap fells it.
class GalleryShooterMission4 : public GalleryShooterMission3 {
public:
    explicit GalleryShooterMission4(HideSide side);
    bool handleException(const char* name) override;

protected:
    kesh::FrameResult handleShoot() override;
    kesh::FrameResult decide() override;
    kesh::FrameResult runOwnState() override;

private:
    kesh::FrameResult waitToJump();
};

/// A hider's throw: it pops up with the animation of its side, moves with its "m_anchor" marker, and throws at the
/// species' "crouchthrowtime" or "popinthrowtime"; launched and paused as the egg throw.
class PopShotSGMission : public GalleryEggAttackMission {
public:
    static constexpr char kAnchor[] = "m_anchor";

    PopShotSGMission(Critter* critter, HideSide side);

protected:
    Result handleThrow() override;
    Result handleMove() override;
    int getAttackThrowAnim() const override;

private:
    /// Moves the critter as far as the anchor marker moved since the last tick, in the critter's frame; without
    /// `move` it only notes where the marker is.
    void followAnchor(bool move);

    HideSide side;
    int throwAnim;
    kesh::Vec3f lastMarkerPosition{0, 0, 0};
};

}  // namespace game
