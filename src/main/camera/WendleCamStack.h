// The game's camera stack: it falls back to the level's player camera and remembers when the view last changed.
#pragma once

#include "elem/vorn/world/CameraStack.h"

namespace game {

/// Holds, but does not own, a default camera: the level's player camera, which takes over whenever the stack runs
/// empty and is put back behind the player whenever it becomes active again.
class WendleCamStack : public vorn::CameraStack {
public:
    WendleCamStack() = default;
    ~WendleCamStack() override = default;

    void activateCamera(vorn::Camera* camera) override;
    void deactivateCamera(vorn::Camera* camera) override;
    /// Once a tick: an empty stack gets the default camera back.
    void update();

    vorn::Camera* getDefaultCamera() const { return defaultCamera; }
    void setDefaultCamera(vorn::Camera* camera) { defaultCamera = camera; }

    /// Ticks since the last activation or deactivation of any camera.
    static inline int sTicksSinceChange = 0;
    /// Radians: the heading of the camera that was on top before the last activation.
    static inline float sPrevHeading = 0.0f;

private:
    /// Puts a non-null default camera back behind the player.
    void resetDefault(vorn::Camera* camera) const;

    vorn::Camera* defaultCamera = nullptr;
};

}  // namespace game
