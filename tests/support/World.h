// A real, empty world with a Lua state, put together as the game loop does it.
#pragma once

#include "elem/kesh/math/Random.h"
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

/// While it lives, the default random stream starts where the first of them in the program found it, so that a test
/// draws the same numbers in whatever order the tests run.
class RepeatedRandom {
public:
    RepeatedRandom();
    ~RepeatedRandom() { kesh::setDefaultRandomStream(previous); }
    RepeatedRandom(const RepeatedRandom&) = delete;
    RepeatedRandom& operator=(const RepeatedRandom&) = delete;

private:
    kesh::RandomStream stream;
    kesh::RandomStream* previous;
};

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

    RepeatedRandom random;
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
