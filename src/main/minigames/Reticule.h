// The aiming cross of the first-person mini-games: moved by the stick in screen pixels, drawn in the HUD cell, and
// turned into a ray through the active camera.
#pragma once

#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/math/Vec.h"
#include "elem/vorn/graph/EffectHandle.h"

namespace vorn {
class Camera;
class EffectDriver;
}  // namespace vorn

namespace game {

class Reticule {
public:
    static constexpr char kEffect[] = "interface/fx_reticule";
    /// The length of an aimed ray, in units.
    static constexpr float kRayLength = 30.0f;

    ~Reticule();

    /// The HUD transform of a point of the screen, in pixels from its centre.
    static kesh::Mat4f hudTransform(float x, float y);
    /// The unscaled direction of the ray through the screen point (pixels from the centre) of `camera`; a camera of
    /// no field of view, or none, is taken to see 60 degrees.
    static kesh::Vec3f aimDirection(const vorn::Camera* camera, float x, float y);

    /// Starts the effect with `driver` on the first call; every call puts it at the reticule's place.
    void show(vorn::EffectDriver* driver);
    void stop();

    float x = 0.0f;
    float y = 0.0f;
    vorn::EffectHandle effect;
};

/// `value` moved by `delta` and held within `limit` either side of 0.
float moveClamped(float value, float delta, float limit);

}  // namespace game
