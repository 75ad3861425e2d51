// Drawing particles: each becomes a camera-facing quad, coloured and sized by its age.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/records/ShaderModes.h"

namespace plim {
struct SurfaceResource;
}

namespace gorel {

/// A particle as its system keeps it, in the system's local space.
struct ParticleRecord {
    kesh::Vec3f position;
    kesh::Vec3f velocity;  ///< units per second
    float age = 0;         ///< seconds
    float sizeScale = 1;
    float depthKey = 0;
};

/// The appearance of a particle system. Each ramp runs from its start to its end value over its span of ages.
struct ParticleShader {
    const plim::SurfaceResource* texture = nullptr;  ///< none draws plain quads
    kesh::Vec3f startColor{1, 1, 1};
    kesh::Vec3f endColor{1, 1, 1};
    float colorAgeStart = 0, colorAgeEnd = 0;
    float startAlpha = 1, endAlpha = 1;
    float alphaAgeStart = 0, alphaAgeEnd = 0;
    float startSize = 0, endSize = 0;  ///< half the quad's side
    float sizeAgeStart = 0, sizeAgeEnd = 0;
    plim::ShaderBlendMode blendMode = plim::ShaderBlendMode::AlphaBlend;
    float timeSinceUpdate = 0;
};

/// 0 when `x` is at most `start`, 1 from `end` on, linear between.
float particleRamp(float x, float start, float end);
/// 1.0 and above give 255; below 0 gives 0.
std::uint8_t particleColorByte(float channel);

/// Draws `count` particles under the current world matrix, each where it will be `timeSinceUpdate` seconds on.
/// Returns 0. The size scale, size mode and nearest point are not used.
int renderParticles(const ParticleShader* shader, int count, const ParticleRecord* particles, float maxSizeScale,
                    int maxSizeMode, kesh::Vec3f& nearestPoint);

/// At the start of every scene; particles need nothing there.
inline void particleStartFrame() {}

}  // namespace gorel
