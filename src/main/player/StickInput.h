// One stick of the controller as the player states read it: dead zone, damped throttle and camera-relative heading.
#pragma once

#include "elem/kesh/math/Vec.h"

namespace game {

/// Headings are radians about the vertical, as `vorn::coords::heading` gives them.
struct StickInput {
    /// Takes a new reading; `reference` is the heading of the camera frame, `dt` the tick in seconds.
    void process(const kesh::Vec2f& value, float reference, float dt);

    kesh::Vec2f raw;
    kesh::Vec2f worldDirection;  ///< of the world heading
    float magnitude = 0;
    float input = 0;     ///< past the dead zone, 0 to 1
    float throttle = 0;  ///< `input` damped, 0 to 1
    float throttleThreshold = 0.15f;
    float riseRate = 2.0f;  ///< of the throttle, per second
    float fallRate = 5.0f;
    float localHeading = 0;
    float worldHeading = 0;
    float headingChange = 0;  ///< since the last tick
    float headingChangeWorld = 0;
    float deadZone = 0.15f;
    float smoothing = 1.0f;
    kesh::Vec2f smoothed;
    kesh::Vec2f cameraVector;   ///< `raw` turned into the camera frame
    bool releaseLatch = false;  ///< the input reads 0 until the stick is back in the dead zone
    float previousLocalHeading = 0;
};

}  // namespace game
