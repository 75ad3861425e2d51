/*
 * Combines all active sources into one rumble and one shake for a listener. A handle adds itself
 * to a shared list when a strength rises above 0 and leaves it when all are 0 or it is destroyed.
 * The getters return what the last update computed, so new strengths or distances show only after
 * the next one.
 */
#include "elem/kesh/gamecube/RumbleHandle.h"

#include "elem/kesh/util/NeverDestroyed.h"

#include <algorithm>
#include <vector>

namespace kesh {
namespace {

struct RumbleData {
    // Not owned. Each handle removes itself on destruction, so no pointer outlives its object.
    std::vector<const RumbleHandle*> activeHandles;
    RumbleHandle::ControllerRumble rumble;
    RumbleHandle::CameraShake shake;
    bool rumbleEnabled = true;
    bool shakeEnabled = true;
};

RumbleData& rumbleData() {
    static NeverDestroyed<RumbleData> sRumbleData;
    return *sRumbleData;
}

}  // namespace

RumbleHandle::~RumbleHandle() {
    if (active)
        std::erase(rumbleData().activeHandles, this);
}

void RumbleHandle::setControllerRumble(float big, float little) {
    rumble = {big, little};
    updateActive();
}

void RumbleHandle::setCameraShake(float vertical, float horizontal) {
    shake = {vertical, horizontal};
    updateActive();
}

void RumbleHandle::setDistanceAttenuation(const Vec3f& newPosition, float inner, float outer) {
    position = newPosition;
    // A negative inner distance stands for "no attenuation", so negative input becomes 0 here.
    innerDistance = inner >= 0.0f ? inner : 0.0f;
    outerDistance = std::max(innerDistance, outer);
}

void RumbleHandle::updateActive() {
    const bool hasEffect =
        rumble.big > 0.0f || rumble.little > 0.0f || shake.vertical > 0.0f || shake.horizontal > 0.0f;
    // Acting only on a change keeps a handle from being listed twice.
    if (hasEffect == active)
        return;
    active = hasEffect;
    if (active)
        rumbleData().activeHandles.push_back(this);
    else
        std::erase(rumbleData().activeHandles, this);
}

float RumbleHandle::attenuationAt(const Vec3f& listener) const {
    if (innerDistance < 0.0f)
        return 1.0f;
    const float distance = (position - listener).length();
    if (distance <= innerDistance)
        return 1.0f;
    // With inner 10 and outer 30, a distance of 15 gives (15 - 30) / (10 - 30) = 0.75. Equal
    // distances never reach the division.
    return distance < outerDistance ? (distance - outerDistance) / (innerDistance - outerDistance) : 0.0f;
}

void RumbleHandle::updateRumbleHandles(const Vec3f& listener) {
    RumbleData& data = rumbleData();
    // Cleared first, so sources that have stopped leave nothing behind.
    data.rumble = {};
    data.shake = {};
    if (!data.rumbleEnabled && !data.shakeEnabled)
        return;
    for (const RumbleHandle* handle : data.activeHandles) {
        const float factor = handle->attenuationAt(listener);
        data.rumble.big = std::max(data.rumble.big, handle->rumble.big * factor);
        data.rumble.little = std::max(data.rumble.little, handle->rumble.little * factor);
        data.shake.vertical = std::max(data.shake.vertical, handle->shake.vertical * factor);
        data.shake.horizontal = std::max(data.shake.horizontal, handle->shake.horizontal * factor);
    }
}

void RumbleHandle::setRumbleState(bool controllerRumbleEnabled, bool cameraShakeEnabled) {
    rumbleData().rumbleEnabled = controllerRumbleEnabled;
    rumbleData().shakeEnabled = cameraShakeEnabled;
}

RumbleHandle::ControllerRumble RumbleHandle::getControllerRumble() {
    // Checked here as well, so switching off takes effect without waiting for an update.
    return rumbleData().rumbleEnabled ? rumbleData().rumble : ControllerRumble{};
}

RumbleHandle::CameraShake RumbleHandle::getCameraShake() {
    return rumbleData().shakeEnabled ? rumbleData().shake : CameraShake{};
}

}  // namespace kesh
