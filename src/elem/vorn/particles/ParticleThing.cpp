/*
 * Drives a particle system as a scheduled task and registers it in the world's cells. updateTask
 * counts two timers down by the elapsed time, runs the steps that are due, refreshes the extents
 * and schedules itself for the nearer timer. Setting a shorter interval pulls that wake-up
 * forward.
 */
#include "elem/vorn/particles/ParticleThing.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/particles/PSystem.h"
#include "elem/vorn/scene/CellPortalGraph.h"
#include "elem/vorn/world/Sim.h"

#include <algorithm>

namespace vorn {
namespace {

constexpr int kTaskPriority = 10;
// Float countdowns can end a hair above 0; without this margin the step would wait for another
// tick.
constexpr float kDueEpsilon = 1e-5f;

std::uint32_t ticksFor(float seconds) {
    // Truncation may wake the task early, and updateTask then schedules the remainder. At 60 ticks
    // a second, 0.04 s gives 2 ticks, and 0.005 s gives 1 instead of 0.
    return static_cast<std::uint32_t>(std::max(1, kesh::truncateTo(seconds * g_updateTicksPerSecond)));
}

}  // namespace

kesh::DebugOption dbg_noParticles("no particles [on load]", 0, 0, 2);

void moveToCells(Renderable* renderable, plim::CellSet& registered, const plim::CellSet& cells) {
    CellPortalGraph* graph = g_sim ? g_sim->getCellGraph() : nullptr;
    if (graph)
        for (const plim::CellID id : registered)
            graph->unregisterRenderable(renderable, id);
    // The set is replaced even when there is no graph to register with.
    registered = cells;
    if (graph)
        for (const plim::CellID id : registered)
            graph->registerRenderable(renderable, id);
}

ParticleThing::ParticleThing(PSystem* owned) : system(owned) {
    emitCountdown = emitDelta;
    updateCountdown = updateDelta;
    passMask = RenderFlag::Transparent | RenderFlag::Moved;
    setScheduler(system->getScheduler());
    setPriority(kTaskPriority);
    lastTick = getScheduler() ? getScheduler()->getCurrentFrame() : 0;
    scheduleNextStep();
}

ParticleThing::~ParticleThing() {
    moveToCells(this, cells, {});
}

void ParticleThing::scheduleNextStep() {
    if (getScheduler())
        scheduleIn(ticksFor(std::min(emitCountdown, updateCountdown)));
}

void ParticleThing::updateTask() {
    // Returns before scheduleNextStep, so the task sets itself no further wake-up.
    if (dbg_noParticles.get() != 0)
        return;
    const std::uint32_t now = getScheduler()->getCurrentFrame();
    const float elapsed = float(now - lastTick) * getScheduler()->getScaledFrameTime();
    lastTick = now;
    emitCountdown -= elapsed;
    updateCountdown -= elapsed;
    if (emitCountdown <= kDueEpsilon) {
        // Restarted in full, with no catching up: after a long gap one step runs, and the system's
        // own stamp gives it the whole time.
        emitCountdown = emitDelta;
        system->emitParticles();
    }
    if (updateCountdown <= kDueEpsilon) {
        updateCountdown = updateDelta;
        system->updateParticles();
    }
    recalcExtents();
    scheduleNextStep();
}

kesh::Quat4f ParticleThing::getOrient() const {
    return kesh::Quat4f::fromMatrixUScale(system->getTransform());
}

void ParticleThing::renderSelf(RenderPass pass, const RenderableInfo& info) {
    // A skipped draw does not reset the system's count of updates, so one beyond the draw distance
    // falls asleep in the end.
    if (pass == RenderFlag::Transparent && info.sortDistance <= maxDrawDistance)
        system->renderSelf();
}

void ParticleThing::setTransform(const kesh::Mat4f& m) {
    system->setTransform(m);
    recalcExtents();
}

void ParticleThing::recalcExtents() {
    system->calculateExtents(renderExtents);
    passMask.set(RenderFlag::Moved);
}

void ParticleThing::wakeWithin(float seconds) {
    kesh::Scheduler* scheduler = getScheduler();
    if (!scheduler)
        return;
    const std::uint32_t ticks = ticksFor(seconds);
    const std::uint32_t due = scheduler->getCurrentFrame() + ticks;
    // If the task is due in 4 ticks, a call for 2 brings it forward and a call for 6 changes
    // nothing.
    if (!isScheduled() || getDueFrame() > due)
        scheduleIn(ticks);
}

void ParticleThing::setEmitDelta(float seconds) {
    emitDelta = seconds;
    // A longer interval starts only after the current countdown: with 0.05 s left, setting 0.5 s
    // leaves 0.05 s, while setting 0.02 s cuts it to 0.02 s.
    emitCountdown = std::min(emitCountdown, seconds);
    wakeWithin(emitDelta);
}

void ParticleThing::setUpdateDelta(float seconds) {
    updateDelta = seconds;
    updateCountdown = std::min(updateCountdown, seconds);
    wakeWithin(updateDelta);
}

void ParticleThing::setRendererCells(const plim::CellSet& newCells) {
    moveToCells(this, cells, newCells);
}

}  // namespace vorn
