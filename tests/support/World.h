// A real, empty world with a Lua state, put together as the game loop does it.
#pragma once

#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Fader.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingCleaner.h"
#include "elem/vorn/world/ThingTree.h"
#include "support/LuaState.h"

#include <gtest/gtest.h>

#include <memory>

namespace support {

/// `vorn::g_sim` while it lives. It has no renderer, and so no cells, until a test puts one into `sim.renderer`.
/// Things that a test owns must die first, so declare them after the world.
class World {
public:
    static constexpr float kTicksPerSecond = 30.0f;
    static constexpr float kSecondsPerTick = 1.0f / kTicksPerSecond;

    World();
    ~World();

    /// Runs the fader, menu and game schedulers, then deletes ended effects and queued things; `count` times.
    void tick(int count = 1);
    /// Deletes what dies with a level: script tasks, effects, `sim.levelGraph`, the cleaner's and the queued things.
    void unloadLevel();

    LuaState lua;
    vorn::Sim sim;
    vorn::ThingCleaner cleaner;
    vorn::ThingTree thingTree;
    kesh::Scheduler gameScheduler;
    kesh::Scheduler menuScheduler;
    kesh::Scheduler faderScheduler;
    vorn::CameraStack cameraStack;
    std::unique_ptr<vorn::Fader> fader = vorn::Fader::make(&faderScheduler);
};

/// A test that runs in a fresh world.
class WorldTest : public testing::Test, public World {};

}  // namespace support
