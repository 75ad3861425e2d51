// A particle system: a range of the pool, the components that emit, move and remove its particles, and its renderer.
#pragma once

#include "elem/kesh/geometry/BoundingBox.h"
#include "elem/vorn/particles/ParticlePool.h"

#include <cstdint>

namespace kesh {
class Scheduler;
}

namespace vorn {

class PComponent;
class PRenderer;

/// Updates without a draw after which a system stops emitting and updating until it is drawn again.
extern int gRenderUpdateCutoff;

/// Placed in the world by its transform; its particles live in its local space. It holds its components and its
/// renderer without owning them.
class PSystem : public PLocator {
public:
    explicit PSystem(kesh::Scheduler* scheduler);
    ~PSystem() override;

    /// Once, before the first emission. Returns false when the component array cannot be had.
    bool init(int maxParticles, int maxComponents);
    /// Never beyond the capacity given to `init`.
    void addComponent(PComponent* component);
    /// Ascending by `getSortOrder`.
    void sortComponents();
    void setRenderer(PRenderer* newRenderer) { renderer = newRenderer; }
    PRenderer* getRenderer() const { return renderer; }
    std::span<PComponent* const> getComponents() const { return {components.get(), std::size_t(componentCount)}; }

    void emitParticles();
    void updateParticles();
    /// Draws the live particles under the system transform, and counts the system as seen.
    void renderSelf();
    /// World space, with the world position of every emitter.
    void calculateExtents(kesh::BoundingBox& out);

    /// Seconds since the last emission step, and since the last update step.
    float getEmitDelta() const;
    float getUpdateDelta() const;
    /// One particle of size scale 1 and age 0, when the block has room.
    void addParticle(const kesh::Vec3f& position, const kesh::Vec3f& velocity);

    kesh::Scheduler* getScheduler() const { return scheduler; }
    PBlock& getBlock() { return block; }
    bool isEnabled() const { return enabled; }
    void setEnabled(bool on) { enabled = on; }
    int getUpdatesSinceRender() const { return updatesSinceRender; }

    /// For a system whose bounds come from outside: they are never recomputed.
    void setFixedBounds(const kesh::BoundingBox& box);

    /// The largest size scale that any emitter hands out; emitters write it.
    float maxSizeScale = 1;
    int lastRenderResult = 0;

private:
    bool isLive() const;
    std::uint32_t currentTick() const;

    kesh::Scheduler* scheduler;
    PBlock block;
    std::unique_ptr<PComponent*[]> components;
    int componentCount = 0;
    int componentCapacity = 0;
    PRenderer* renderer = nullptr;
    std::uint32_t emitStamp;
    std::uint32_t updateStamp;
    int updatesSinceRender = 0;
    bool enabled = true;
    kesh::BoundingBox bounds;
    bool boundsValid = false;
    bool fixedBounds = false;
};

}  // namespace vorn
