// What hidden rooms add to a frame: the camera looks into one room, and a row of others lies behind it.
#include "elem/gorel/Transforms.h"
#include "elem/records/LevelResource.h"
#include "elem/vorn/scene/CellPortalGraph.h"
#include "elem/vorn/scene/Renderer.h"
#include "platform/gx/Graphics.h"
#include "support/Screen.h"
#include "support/TestDisc.h"
#include "support/World.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

/// Rooms 1 (the camera's) and 2 (ahead) and `hidden` rooms in a row behind the camera, each joined to the last.
std::string describeLevel(int hidden) {
    return R"(
        local room = require "room"
        local rooms = {{min = {0, 0}, size = {10, 8, 3}}, {min = {10, 0}, size = {10, 8, 3}}}
        local doors = {{1, 2, width = 6, height = 2.8}}
        for i = 1, )" +
           std::to_string(hidden) + R"( do
            rooms[#rooms + 1] = {min = {-10 * i, 0}, size = {10, 8, 3}}
            doors[#doors + 1] = {i == 1 and 1 or #rooms - 1, #rooms}
        end
        room.level(file, {name = "row", rooms = rooms, doors = doors})
    )";
}

/// `state.range(1)` withholds the draws from the driver, which leaves what the engine itself spends.
void hiddenRooms(benchmark::State& state) {
    support::Screen screen;
    support::TestDisc disc;
    support::World world;
    disc.load(describeLevel(static_cast<int>(state.range(0))));
    const auto* level = vorn::findResource<plim::LevelResource>("row");
    vorn::Renderer renderer;
    renderer.initializeRenderer(level, 4096);
    world.sim.renderer = &renderer;

    const kesh::Vec3f eye{3, 4, 1.6f};
    const kesh::Quat4f lookingAlongX =
        kesh::Quat4f::fromMatrix(kesh::Mat4f::fromAxes({0, -1, 0}, {0, 0, 1}, {-1, 0, 0}));
    platform::gx::setDrawsWithheld(state.range(1) != 0);
    for (auto _ : state) {
        screen.beginFrame();
        gorel::setPerspProjectionAndFrustum(70, 55, 4.0f / 3, 0.1f, 200);
        gorel::setViewMatrixFromCamera(lookingAlongX, eye);
        renderer.setupFrame(renderer.getGraph()->getCell(plim::CellID{0}));
        renderer.renderFrame();
        screen.endFrame();
    }
    platform::gx::setDrawsWithheld(false);
    world.sim.renderer = nullptr;
}
BENCHMARK(hiddenRooms)
    ->ArgNames({"hidden", "withheld"})
    ->ArgsProduct({{10, 40, 160}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
