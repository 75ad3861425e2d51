// The steering objects that the player states embed: each fills a movement frame from the stick and the species.
#pragma once

#include "elem/kesh/math/Vec.h"

namespace game {

class NewPlayerControl;
struct CSMovementFrame;

/// Stands still and keeps falling.
struct AnimSteering {
    virtual ~AnimSteering() = default;
    virtual void update(NewPlayerControl* control, CSMovementFrame* frame);
};

/// Walks and runs along the main stick, in the camera's frame.
struct WalkSteering {
    virtual ~WalkSteering() = default;
    virtual void update(NewPlayerControl* control, CSMovementFrame* frame);

    float stickMagnitude = 0;  ///< the damped magnitude of this tick
    float desiredHeading = 0;  ///< radians
    kesh::Vec3f forward;       ///< the critter's Y axis after this tick's turn
    float speed = 0;           ///< units per second
    float turnRate = 7.5f;     ///< radians per second
    float momentum = 1.0f;     ///< 1 takes none of the old velocity
};

/// The walk rules in the air: the vertical velocity is the control's own, and gravity is 40.
struct FallSteering {
    virtual ~FallSteering() = default;
    virtual void update(NewPlayerControl* control, CSMovementFrame* frame);

    float turnRate = 7.5f;
    float lift = 0;
    float acceleration = 0.75f;
    WalkSteering walk;
};

/// Steers a glide: a slow turn, and speed that the stick adds each tick up to the species' run speed.
struct GlideSteering {
    virtual ~GlideSteering() = default;
    virtual void update(NewPlayerControl* control, CSMovementFrame* frame);

    float turnRate = 7.5f;      ///< radians per second
    float lift = 0;             ///< added to the throttle that keeps the horizontal speed
    float acceleration = 0.75f; ///< units per second, added per tick at full stick
};

}  // namespace game
