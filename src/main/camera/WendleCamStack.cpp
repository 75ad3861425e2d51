/*
 * Wraps the base stack's activation and deactivation so that each restarts the tick count and an
 * emptied stack falls back on the default camera. The per-tick update covers a stack that is empty
 * without a deactivation, such as at the start.
 */
#include "main/camera/WendleCamStack.h"

#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/Coords.h"
#include "main/camera/PlayerCamera.h"

namespace game {

void WendleCamStack::activateCamera(vorn::Camera* camera) {
    if (vorn::Camera* active = getActiveCamera())
        sPrevHeading = vorn::coords::heading(active->getOrient());
    sTicksSinceChange = 0;
    vorn::CameraStack::activateCamera(camera);
    if (camera == defaultCamera)
        resetDefault(camera);
}

void WendleCamStack::deactivateCamera(vorn::Camera* camera) {
    sTicksSinceChange = 0;
    vorn::CameraStack::deactivateCamera(camera);
    // Cleared before the fallback below, so a default camera that is itself deactivated is not put
    // straight back.
    if (camera == defaultCamera)
        defaultCamera = nullptr;
    if (!getActiveCamera() && defaultCamera)
        vorn::CameraStack::activateCamera(defaultCamera);
    // Both may be null here; the cast in resetDefault then yields null and nothing happens.
    if (getActiveCamera() == defaultCamera)
        resetDefault(defaultCamera);
}

void WendleCamStack::update() {
    if (!getActiveCamera())
        activateCamera(defaultCamera);
    ++sTicksSinceChange;
}

void WendleCamStack::resetDefault(vorn::Camera* camera) const {
    if (auto* player = dynamic_cast<PlayerCamera*>(camera))
        player->resetPosition();
}

}  // namespace game
