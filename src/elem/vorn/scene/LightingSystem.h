// The lights of one cell, and their reduction to the few that a character is drawn with.
#pragma once

#include "elem/kesh/math/Vec.h"

#include <span>
#include <vector>

namespace gorel {
class Light;
}

namespace vorn {

class Renderable;

/// Normalises `vector`; the zero vector becomes (0, 0, -1).
void safeNormalizeVector(kesh::Vec3f& vector);

/// It does not own its lights.
class LightingSystem {
public:
    /// Files the light by its type. Lights that are not for characters are left out.
    void addLight(gorel::Light* light);
    void removeLight(gorel::Light* light);
    void resetLighting();

    /// Rewrites `lights`, of which there are at least three, as up to three directional lights that stand for all those
    /// at the centre of the drawable's world box, followed by one ambient light. Returns how many it filled.
    /// `shadowDirection` moves a twentieth of the way towards where most of the light comes from.
    int calculateLighting(const Renderable* drawable, std::span<gorel::Light* const> lights,
                          kesh::Vec3f& shadowDirection) const;

private:
    std::vector<gorel::Light*>* lightsOfType(const gorel::Light& light);

    std::vector<gorel::Light*> ambientLights;
    std::vector<gorel::Light*> pointLights;
    std::vector<gorel::Light*> directionalLights;
};

}  // namespace vorn
