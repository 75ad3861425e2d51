#include "support/World.h"

#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/script/LuaTask.h"
#include "elem/vorn/world/Features.h"

#include <utility>

namespace support {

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
    delete std::exchange(sim.levelGraph, nullptr);
    cleaner.purge();
    while (sim.hasPendingThings())
        sim.deletePendingThings();
    sim.playerFocus = sim.activePlayer = nullptr;
}

}  // namespace support
