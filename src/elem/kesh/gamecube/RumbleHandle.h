// Sources of controller rumble and camera shake, and what they come to at the listener.
#pragma once

#include "elem/kesh/math/Vec.h"

namespace kesh {

/// One source. It takes part while any of its four strengths is above 0.
class RumbleHandle {
public:
    struct ControllerRumble {
        float big = 0.0f;
        float little = 0.0f;
    };
    struct CameraShake {
        float vertical = 0.0f;
        float horizontal = 0.0f;
    };

    RumbleHandle() = default;
    RumbleHandle(const RumbleHandle&) = delete;
    RumbleHandle& operator=(const RumbleHandle&) = delete;
    ~RumbleHandle();

    void setControllerRumble(float big, float little);
    void setCameraShake(float vertical, float horizontal);
    /// Fades the source linearly from full strength at `inner` from `position` (world space) to none at `outer`.
    void setDistanceAttenuation(const Vec3f& position, float inner, float outer);
    void clearDistanceAttenuation() { innerDistance = kNoAttenuation; }

    /// Takes, for each strength, the largest that any source has at `listener`.
    static void updateRumbleHandles(const Vec3f& listener);
    /// The player's options; both are on at first.
    static void setRumbleState(bool controllerRumbleEnabled, bool cameraShakeEnabled);
    /// The results of the last update, or zeros while switched off.
    static ControllerRumble getControllerRumble();
    static CameraShake getCameraShake();

private:
    static constexpr float kNoAttenuation = -1.0f;

    void updateActive();
    float attenuationAt(const Vec3f& listener) const;

    ControllerRumble rumble;
    CameraShake shake;
    Vec3f position{};
    float innerDistance = kNoAttenuation;
    float outerDistance = kNoAttenuation;
    bool active = false;
};

}  // namespace kesh
