// A particle system in the world: its steps run on their own timers, and the transparent pass draws it.
#pragma once

#include "elem/vorn/world/RenderableThing.h"

#include <limits>
#include <memory>

namespace kesh {
class DebugOption;
}

namespace vorn {

class PSystem;

/// "no particles [on load]": particle things stop running.
extern kesh::DebugOption dbg_noParticles;

class ParticleThing : public RenderableThing {
public:
    /// Owns `system`, and runs on its scheduler.
    explicit ParticleThing(PSystem* system);
    ~ParticleThing() override;

    void updateTask() override;
    kesh::Quat4f getOrient() const override;
    ObjectType getObjectType() override { return ObjectType::Particles; }
    float getSortOffset() const override { return sortOffset; }
    void renderSelf(RenderPass pass, const RenderableInfo& info) override;
    const kesh::BoundingBox& getRenderExtents() const override { return renderExtents; }

    void setTransform(const kesh::Mat4f& m);
    void recalcExtents();
    /// Seconds between emission steps; a shorter interval brings a sleeping task forward.
    void setEmitDelta(float seconds);
    /// Seconds between update steps; the same.
    void setUpdateDelta(float seconds);
    void setRendererCells(const plim::CellSet& newCells);

    PSystem* getSystem() const { return system.get(); }
    float getEmitDelta() const { return emitDelta; }
    float getUpdateDelta() const { return updateDelta; }

    float sortOffset = 0;
    float maxDrawDistance = std::numeric_limits<float>::max();

private:
    /// Wakes the task within `seconds`, unless it is due sooner.
    void wakeWithin(float seconds);
    void scheduleNextStep();

    std::unique_ptr<PSystem> system;
    float emitCountdown = 0;
    float updateCountdown = 0;
    float emitDelta = 1.0f / 60;
    float updateDelta = 1.0f / 15;
    std::uint32_t lastTick = 0;
    plim::CellSet cells;
    kesh::BoundingBox renderExtents;
};

/// Registers `renderable` in `cells` after taking it out of `registered`, which then holds `cells`.
void moveToCells(Renderable* renderable, plim::CellSet& registered, const plim::CellSet& cells);

}  // namespace vorn
