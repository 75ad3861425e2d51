// The blend camera, which the level unload destroys.
#pragma once

#include "elem/vorn/world/Camera.h"

namespace game {

/// Holds its pose. While one exists, `s_BlendCamera` refers to it; the camera base takes it off the stack as it goes.
class BlendCamera : public vorn::Camera {
public:
    BlendCamera();
    ~BlendCamera() override;

    /// Destroys the blend camera, if there is one.
    static void destroyAll();

    vorn::Thing* getFocus() const override { return nullptr; }
    void update(float) override {}
    bool isDefault() const override { return false; }
    bool suppressGUI() const override { return false; }
};

/// The blend camera, or null.
extern BlendCamera* s_BlendCamera;

}  // namespace game
