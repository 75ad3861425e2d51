/*
 * Wires the parts of the world into one `sim` and publishes it as `vorn::g_sim` until the
 * destructor has unloaded the level. Setup and each tick go through the schedulers in the same
 * order: fader, menu, game.
 */
#include "support/World.h"

#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/script/LuaTask.h"
#include "elem/vorn/world/Features.h"

#include <array>
#include <cstdint>
#include <utility>

namespace support {
namespace {

/// The default stream as it stood when this was first called.
const kesh::RandomStream& firstDefaultStream() {
    static const kesh::RandomStream s_first = [] {
        // Made from a seed, since a stream made without one would change the seeds of those made after it.
        const std::array<std::uint32_t, kesh::RandomStream::kWordCount> blank{};
        kesh::RandomStream placeholder{blank};
        // Setting a stream returns the one before it, so a placeholder goes in for a moment to
        // learn the current pointer. The lambda returns a copy, which later draws leave alone.
        kesh::RandomStream* current = kesh::setDefaultRandomStream(&placeholder);
        kesh::setDefaultRandomStream(current);
        return *current;
    }();
    return s_first;
}

}  // namespace

RepeatedRandom::RepeatedRandom() : stream(firstDefaultStream()), previous(kesh::setDefaultRandomStream(&stream)) {}

World::World() {
    vorn::g_sim = &sim;
    sim.cleaner = &cleaner;
    sim.thingTree = &thingTree;
    sim.gameScheduler = &gameScheduler;
    sim.menuScheduler = &menuScheduler;
    sim.cameraStack = &cameraStack;
    sim.fader = fader.get();

    vorn::featuresInit();
    vorn::beginUpdate(kSecondsPerTick, kTicksPerSecond);
    for (kesh::Scheduler* scheduler : {&faderScheduler, &menuScheduler, &gameScheduler})
        scheduler->setFrameTiming(kSecondsPerTick, kTicksPerSecond);
}

World::~World() {
    unloadLevel();
    vorn::endUpdate();
    vorn::g_sim = nullptr;
}

void World::tick(int count) {
    for (int i = 0; i < count; ++i) {
        for (kesh::Scheduler* scheduler : {&faderScheduler, &menuScheduler, &gameScheduler})
            scheduler->runFrame();
        sim.purge();
    }
}

void World::unloadLevel() {
    vorn::LuaTask::abortAll();
    sim.deleteAllEffects();
    // The exchange clears `sim.levelGraph` before the delete runs, so nothing can reach the dying
    // graph through it.
    delete std::exchange(sim.levelGraph, nullptr);
    cleaner.purge();
    // Deleting a thing may queue others, so this repeats until none is left.
    while (sim.hasPendingThings())
        sim.deletePendingThings();
    sim.playerFocus = sim.activePlayer = nullptr;
}

}  // namespace support
