// The state machine of an older child under the player's hands: sticks read in the camera's frame, buttons
// turned into transitions, and the walk, idle and air states.
#pragma once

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
    virtual void maybeActivateInvention() {}
    /// Brings the chosen invention out, and keeps it out.
    virtual void showInvention();

    /// Safe from touch damage for `seconds`.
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

private:
    StickInput sticks[2];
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
