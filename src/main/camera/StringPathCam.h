// A camera that glides beside the child on the nearest enabled rail of the level.
#pragma once

#include "main/camera/WendleCamera.h"

namespace game {

class StringPathCam : public WendleCamera {
public:
    /// The share of the way to its goal that the camera covers per second.
    static constexpr float kGlideSpeed = 6.0f;

    /// `stringDistance` is kept from the camera node; nothing in the camera's motion uses it.
    explicit StringPathCam(float stringDistance) : stringDistance(stringDistance) {}

    /// Glides towards the rail point nearest to the child plus the offset (the offset alone without an enabled
    /// rail), then runs the base camera. Stays put while there is no child.
    void update(float dt) override;
    /// Whatever the follow flag says, the rail follows the player's character.
    vorn::Thing* getFocus() const override;

    float stringDistance;
};

}  // namespace game
