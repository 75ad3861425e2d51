// Decides which camera the game is seen through.
#pragma once

#include <vector>

namespace vorn {

class Camera;

/// The cameras that are switched on; the one on top is in use. It owns none of them.
class CameraStack {
public:
    CameraStack() = default;
    CameraStack(const CameraStack&) = delete;
    CameraStack& operator=(const CameraStack&) = delete;
    /// Cameras still on the stack become inactive, so that they may outlive it.
    virtual ~CameraStack();

    /// Moves the camera to the top and tells it which was there before, even if that was itself. Ignores null.
    virtual void activateCamera(Camera* camera);
    /// Takes an active camera off. If it was on top, the one below is told that it has taken over.
    virtual void deactivateCamera(Camera* camera);

    Camera* getActiveCamera() const { return cameras.empty() ? nullptr : cameras.back(); }
    bool usingDefaultCamera() const;
    /// Brings the highest default camera to the top; false when there is none.
    bool reactivateDefaultCamera();

protected:
    std::vector<Camera*> cameras;  ///< bottom first
};

/// The camera on top of the world's stack; null when there is none, or no world.
Camera* activeCamera();

}  // namespace vorn
