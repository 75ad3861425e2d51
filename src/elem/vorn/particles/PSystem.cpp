/*
 * Runs the emission, update and draw steps of a particle system over its block of the pool. The
 * first two pass the block through the enabled components; drawing hands the live range to the
 * renderer. They share a count of updates since the last draw, which puts an undrawn system to
 * sleep, and tick stamps that time the steps. A step that did its work marks computed bounds
 * stale, and calculateExtents rebuilds them on demand.
 */
#include "elem/vorn/particles/PSystem.h"

#include "elem/gorel/Transforms.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/particles/PComponent.h"
#include "elem/vorn/particles/PRenderer.h"

#include <algorithm>

namespace vorn {

int gRenderUpdateCutoff = 60;

PSystem::PSystem(kesh::Scheduler* scheduler)
    : scheduler(scheduler), emitStamp(currentTick()), updateStamp(currentTick()) {}

PSystem::~PSystem() = default;

std::uint32_t PSystem::currentTick() const {
    return scheduler ? scheduler->getCurrentFrame() : 0;
}

bool PSystem::init(int maxParticles, int maxComponents) {
    if (maxComponents > 0) {
        components = std::make_unique<PComponent*[]>(maxComponents);
        componentCapacity = maxComponents;
        componentCount = 0;
    }
    block.init(maxParticles);
    return true;
}

void PSystem::addComponent(PComponent* component) {
    // A component beyond the capacity is dropped without a word.
    if (componentCount < componentCapacity)
        components[componentCount++] = component;
}

void PSystem::sortComponents() {
    // Stable, so components of equal sort order keep the order in which they were added.
    std::stable_sort(components.get(), components.get() + componentCount,
                     [](const PComponent* a, const PComponent* b) { return a->getSortOrder() < b->getSortOrder(); });
}

bool PSystem::isLive() const {
    // With a cutoff of 60, the 61 updates that find the count at 0 to 60 do their work; later ones
    // only count and stamp.
    return enabled && updatesSinceRender <= gRenderUpdateCutoff;
}

float PSystem::getEmitDelta() const {
    return scheduler ? float(currentTick() - emitStamp) * scheduler->getScaledFrameTime() : 0;
}

float PSystem::getUpdateDelta() const {
    return scheduler ? float(currentTick() - updateStamp) * scheduler->getScaledFrameTime() : 0;
}

void PSystem::emitParticles() {
    if (isLive()) {
        for (PComponent* component : getComponents())
            if (component->enabled)
                component->emit(block, *this);
        if (!fixedBounds)
            boundsValid = false;
    }
    // Stamped after the components, so getEmitDelta still spans the whole gap inside emit, and
    // stamped while asleep too, so the slept time is not made up on waking.
    emitStamp = currentTick();
}

void PSystem::updateParticles() {
    if (isLive()) {
        for (PComponent* component : getComponents())
            if (component->enabled)
                component->sink(block, *this);
        // All sinks have finished here, so the manipulators get the live range that they left.
        for (PComponent* component : getComponents())
            if (component->enabled)
                component->manipulate(block, *this);
        // Sorts only in the first two updates after a draw.
        if (updatesSinceRender < 2 && renderer && renderer->isDepthSort())
            renderer->doDepthSort(block.getBegin(), block.getLiveEnd());
        if (!fixedBounds)
            boundsValid = false;
    }
    ++updatesSinceRender;
    updateStamp = currentTick();
}

void PSystem::setFixedBounds(const kesh::BoundingBox& box) {
    bounds = box;
    fixedBounds = boundsValid = true;
}

void PSystem::calculateExtents(kesh::BoundingBox& out) {
    if (fixedBounds) {
        out = bounds;
        return;
    }
    if (!boundsValid) {
        kesh::BoundingBox box;
        float largestScale = 0;
        for (const Particle* p = block.getBegin(); p != block.getLiveEnd(); ++p) {
            box.addPoint(p->position);
            largestScale = std::max(largestScale, p->sizeScale);
        }
        boundsValid = true;
        if (renderer && !box.isEmpty()) {
            const float grow = renderer->getMaxSize() * largestScale * 0.5f;
            box = {box.min - kesh::Vec3f{grow, grow, grow}, box.max + kesh::Vec3f{grow, grow, grow}};
        }
        bounds = box.calculateTransformedBox(getTransform());
    }
    out = bounds;
    // Emitters enter the result but not the cached box, so their current positions count even
    // while the cache is valid.
    for (const PComponent* component : getComponents())
        if (component->isEmitter())
            out.addPoint(component->getWorldPosition());
}

void PSystem::renderSelf() {
    // Reset before the early return: being asked to draw is enough to restart the sleep count.
    updatesSinceRender = 0;
    if (!enabled || !renderer || !renderer->enabled)
        return;
    gorel::setWorldMatrix(getTransform());
    kesh::Vec3f nearest = bounds.clampPoint(gorel_internals::g_cameraMatrix.translation());
    lastRenderResult = renderer->render(block.getBegin(), block.getLiveEnd(), getUpdateDelta(), maxSizeScale, nearest);
}

void PSystem::addParticle(const kesh::Vec3f& position, const kesh::Vec3f& velocity) {
    Particle *first, *last;
    // The range comes back empty when the block is at its maximum or the pool has no room.
    block.getEmitRange(1, &first, &last);
    if (first == last)
        return;
    first->position = position;
    first->velocity = velocity;
    first->sizeScale = 1;
    first->age = 0;
}

}  // namespace vorn
