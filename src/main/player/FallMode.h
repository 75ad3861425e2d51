// The fall of the controlled child through the air when it leaves the ground without a jump of its own.
#pragma once

#include "main/player/ControlMode.h"

#include <optional>

namespace game {

/// Steers with the stick, lands on ground that a ray finds, hands over to the cheat flight, and decides fall death.
/// Pushed over the current mode; it pops on landing, on death or for the cheat flight.
class FallMode : public ControlMode {
public:
    /// Reads "FALL_DEATH_HEIGHT", "FALL_DEATH_VELOCITY" and "touchdownAnimBlend" from the globals.
    FallMode(float startHeight, bool killable);

    kesh::FrameResult update() override;

    /// The air-control rate, per second.
    virtual float accelRate() const { return 3.0f; }
    /// True when the fall killed the child; the level is then reset.
    bool probeKilledByFall();
    /// Lands at `groundPoint`, world space; always pops.
    kesh::FrameResult handleCollision(const kesh::Vec3f& groundPoint);

protected:
    /// The ground ray and the cheat flight; nothing when it returns.
    virtual std::optional<kesh::FrameResult> handleTransitions();
    virtual void readStickState();

    float startHeight;
    float deathHeight;   ///< the greatest drop survived
    float deathSpeed;    ///< the greatest downward speed survived at landing
    float touchdownBlend;  ///< seconds of the cross-fade into the landing
    bool killable;
};

/// Pushes a fall mode on the dispatch, starting at the child's height.
void fallMode(PlayerDispatch* dispatch, bool killable);

}  // namespace game
