// The aiming cross of the first-person mini-games: moved by the stick in screen pixels, drawn in the HUD cell, and
// turned into a ray through the active camera.
#pragma once

#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/math/Vec.h"
#include "elem/records/CellID.h"
#include "elem/vorn/graph/EffectHandle.h"

#include <array>

namespace vorn {
class Camera;
class EffectDriver;
class Thing;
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

/// The buttons that fire, in the order in which they are looked at.
std::array<kesh::Button, 4> fireButtons();

/// A peppermint from `origin` in `cell` towards what the aimed segment from `start` along `ray` meets first, leaving
/// out `asker`; along the ray when it meets nothing, or when that point is the origin itself.
struct AimedShot {
    kesh::Vec3f origin;
    plim::CellID cell;
    kesh::Vec3f start;
    kesh::Vec3f ray;
    const vorn::Thing* asker = nullptr;
    vorn::Thing* owner = nullptr;
    int lifetime = 0;  ///< ticks
};
/// Nothing when the disc has no peppermint.
void firePeppermint(const AimedShot& shot);

}  // namespace game
