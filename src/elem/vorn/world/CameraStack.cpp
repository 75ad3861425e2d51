/*
 * Keeps the switched-on cameras in one vector whose back is the camera in use, and keeps each
 * camera's `active` flag in step with its place there. `onActivate` is called only after the
 * vector has its new order, so a camera that asks for the active one from inside the call finds
 * itself.
 */
#include "elem/vorn/world/CameraStack.h"

#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/Sim.h"

#include <algorithm>

namespace vorn {

CameraStack::~CameraStack() {
    for (Camera* camera : cameras)
        camera->active = false;
}

void CameraStack::activateCamera(Camera* camera) {
    if (!camera)
        return;
    Camera* previous = getActiveCamera();
    // Erasing first keeps a camera from standing on the stack twice. `previous` is read before
    // this, because the erase may change the top.
    std::erase(cameras, camera);
    cameras.push_back(camera);
    camera->active = true;
    camera->onActivate(previous);
}

void CameraStack::deactivateCamera(Camera* camera) {
    if (!camera || !camera->active)
        return;
    const bool wasOnTop = camera == getActiveCamera();
    camera->active = false;
    std::erase(cameras, camera);
    if (wasOnTop && !cameras.empty())
        cameras.back()->onActivate(camera);
}

bool CameraStack::usingDefaultCamera() const {
    return !cameras.empty() && cameras.back()->isDefault();
}

bool CameraStack::reactivateDefaultCamera() {
    const auto highest = std::find_if(cameras.rbegin(), cameras.rend(), [](Camera* each) { return each->isDefault(); });
    if (highest == cameras.rend())
        return false;
    // A default camera already on top is left alone, so it gets no second `onActivate`.
    if (highest != cameras.rbegin())
        activateCamera(*highest);
    return true;
}

Camera* activeCamera() {
    return g_sim && g_sim->cameraStack ? g_sim->cameraStack->getActiveCamera() : nullptr;
}

}  // namespace vorn
