// Hanging on a ladder: the child is snapped in front of it, mounts by the animation's root motion and stays there
// until the player jumps off or the climb is interrupted.
#pragma once

#include "main/player/ControlMode.h"

#include <optional>

namespace game {

/// The climbing base: the child does not move while it hangs.
class BaseClimbMode : public ControlMode {
public:
    kesh::FrameResult update() override;
    void handleSuspend() override { suspended = true; }

    /// An interruption or a jump press ends the climb in a fall; nothing otherwise.
    virtual std::optional<kesh::FrameResult> handleTransitions();

private:
    bool suspended = false;  ///< the dispatch's threads were suspended, by a hurt mode for one
};

class LadderClimbMode : public BaseClimbMode {};

/// Starts a climb on the targeter's action target, which must be a ladder platform.
void ladderClimbMode(PlayerDispatch* dispatch);

}  // namespace game
