// The developers' free camera. It belongs to the level, so the level's end also takes it.
#pragma once

#include "elem/vorn/world/Camera.h"

namespace game {

/// Holds its pose; the camera base takes it off the stack as it goes.
class FreeCamera : public vorn::Camera {
public:
    FreeCamera();
    ~FreeCamera() override;

    /// Leaves the camera stack and deletes the camera.
    void destroy();

    vorn::Thing* getFocus() const override { return nullptr; }
    void update(float) override {}
    bool isDefault() const override { return false; }
    bool isFreeCam() const override { return true; }
    bool suppressGUI() const override { return false; }
};

}  // namespace game
