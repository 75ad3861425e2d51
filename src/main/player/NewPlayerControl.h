// The state machine of an older child under the player's hands: sticks read in the camera's frame, buttons
// turned into transitions, and the walk, idle and air states.
#pragma once

#include "elem/kesh/util/WeakPtr.h"
#include "elem/vorn/world/Thing.h"
#include "main/nav/Mesh.h"
#include "main/player/CritterStateControl.h"
#include "main/player/StickInput.h"

namespace kesh {
struct ControllerState;
}

namespace game {

class NewPlayerControl : public CritterStateControl {
public:
    NewPlayerControl();
    ~NewPlayerControl() override;

    /// The idle that the children's own controls register: one that holds a weapon stands ready.
    static CritterState* newIdleCreator(CritterStateControl* control, const CSParamBlock* params);
    /// Whether the control stands on something.
    static bool probeTouchdown(NewPlayerControl* control);

    void processMovementFrame(CSMovementFrame* frame) override;
    void handleMessage(const CSMessage& message) override;
    void update() override;

    virtual void probeAction() {}
    virtual void handleItems();
    virtual bool canSwitchPlayers() const;
    virtual bool canAttack() const;
    virtual bool canAction() const;
    /// Starts aiming at the targeter's attack target, or straight ahead without one.
    virtual void attack();
    /// Advances an aimed attack; true once it is over, and the caller then sets the stage to `Idle`.
    virtual bool attackFinished();
    virtual void maybeActivateInvention() {}
    /// Puts the held invention away, and keeps it away.
    virtual void hideInvention();
    /// Brings the chosen invention out, and keeps it out.
    virtual void showInvention();
    /// Turns the "spine0" bone towards the attack target, or back to rest while no attack runs.
    virtual void updateSpineJoint();

    /// How far an aimed attack has got.
    enum class AttackStage : int {
        Idle = 0,
        Aiming = 1,
        Aimed = 2,  ///< the spine points at the target: the invention may fire
        Playing = 3,
        PlayingOn = 4,
        TargetLock = 5,  ///< the inhaler bag holds a target without attacking it
    };
    AttackStage getAttackStage() const { return attackStage; }
    vorn::Thing* getAttackTarget() const { return attackTarget.get(); }
    float getAimYaw() const { return aimYaw; }
    float getAimPitch() const { return aimPitch; }

    /// Invulnerable for `seconds` (the bopper's window), beside any longer hold, which this leaves alone.
    void setTempInvulnerable(float seconds, bool unused);

    StickInput& mainStick() { return sticks[0]; }
    StickInput& cStick() { return sticks[1]; }
    /// What the sticks and buttons are read from: the host's input, or the game controller.
    void setInput(kesh::ControllerState* state) { input = state; }
    kesh::ControllerState& getInput() const;
    /// The probe of the last move.
    const TryMoveInfo& lastMove() const { return moveProbe; }

protected:
    void processSticks();
    void applyInputRules();
    /// Keeps the child's navigation cell, searching a little each tick when it has walked away from it.
    void trackNavCell();
    /// Gives the "spine0" bone back to the animation and forgets the target.
    void endAim();

    AttackStage attackStage = AttackStage::Idle;
    kesh::WeakPtr<vorn::Thing> attackTarget;

private:
    StickInput sticks[2];
    float aimYaw = 0;    ///< radians, of the "spine0" bone
    float aimPitch = 0;  ///< radians
    float cameraSwitchDuration = 0.5f;
    float invulnerableTime = 0;
    kesh::ControllerState* input = nullptr;
    nav::CellSearch navSearch;
    kesh::Vec3f navSearchOrigin;
};

/// A control with the shared states alone; the children's own add theirs.
NewPlayerControl* makeNewPlayerControl();
NewPlayerControl* makeNewTobrekControl();
NewPlayerControl* makeNewMarenControl();

}  // namespace game
