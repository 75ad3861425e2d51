// How a particle system is drawn: ramps of colour, alpha and size over particle age, a texture and a blend mode.
#pragma once

#include "elem/gorel/Particles.h"
#include "elem/kesh/math/Color.h"
#include "elem/kesh/memory/Heaps.h"
#include "elem/vorn/particles/Particle.h"

namespace vorn {

class PRenderer : public kesh::HeapObject {
public:
    PRenderer() = default;
    PRenderer(const PRenderer&) = delete;
    PRenderer& operator=(const PRenderer&) = delete;
    virtual ~PRenderer() = default;

    /// Draws [first, last), each particle where it would be `timeSinceUpdate` seconds after its last update.
    virtual int render(Particle* first, Particle* last, float timeSinceUpdate, float maxSizeScale,
                       kesh::Vec3f& nearestPoint) const = 0;
    virtual void doDepthSort(Particle* first, Particle* last) const = 0;
    virtual bool isDepthSort() const = 0;
    /// The largest quad half-size before the particle's size scale.
    virtual float getMaxSize() const = 0;

    bool enabled = true;
};

/// The drawing state of particles: they are drawn from their records in place.
struct PRState {
    static bool verifyParticleVertexFormat() { return true; }
    static Particle* getVertexBuffer(Particle* p) { return p; }
    /// Farthest first along the current view direction, in the space of the current world matrix.
    static void depthSortParticles(Particle* first, Particle* last);
};

/// The renderer that the particle-renderer nodes configure.
class PNodeRenderer : public PRenderer {
public:
    enum Flag : std::uint32_t { ZWrites = 1, Lighting = 2, DepthSort = 4 };

    PNodeRenderer();

    int render(Particle* first, Particle* last, float timeSinceUpdate, float maxSizeScale,
               kesh::Vec3f& nearestPoint) const override;
    void doDepthSort(Particle* first, Particle* last) const override;
    bool isDepthSort() const override { return (flags & DepthSort) != 0; }
    float getMaxSize() const override;

    /// Keeps the first; there is no use for the second.
    void setTextures(const plim::SurfaceResource* first, const plim::SurfaceResource* second);
    void setColors(const kesh::Color4f& start, const kesh::Color4f& end);
    void setSizes(float start, float end);
    void setColorAge(float start, float end);
    void setAlphaAge(float start, float end);
    void setSizeAge(float start, float end);
    /// Maps the node's modes 0 to 6 to blend modes; any other leaves the mode as it was.
    void setBlendMode(int mode);
    void setMaxSizeMode(int mode) { maxSizeMode = mode; }

    const gorel::ParticleShader& getShader() const { return shader; }

    std::uint32_t flags = 0;

private:
    mutable gorel::ParticleShader shader;
    int maxSizeMode = 0;
};

}  // namespace vorn
