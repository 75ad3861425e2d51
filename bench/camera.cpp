// What an update of the player camera costs with a child in open ground, and under a roof 0.2 above her middle where
// no line round her or up has room for the eye.
#include "elem/records/CollisionSectionResource.h"
#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Platform.h"
#include "main/camera/PlayerCamera.h"
#include "main/critter/Critter.h"
#include "support/game/CritterWorld.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr char kRoof[] = R"(disc.resources("roof.res"):collision{name = "roof", surfaces = {{boxes = {
    {{-5, -5, 0.95}, {5, 5, 1.05}},
}}}})";

/// Turns the child on the spot, a degree a frame, with the camera following; under the roof when `roofed`.
void playerCameraUpdate(benchmark::State& state, bool roofed) {
    support::CritterWorld world;
    world.addFloor();
    std::unique_ptr<vorn::Platform> roof;
    if (roofed) {
        world.disc.describe(kRoof);
        wendle::loadResFile("roof.res", wendle::Cache::Level);
        roof = std::make_unique<vorn::Platform>(
            vorn::PlatformInit{.collision = vorn::findResource<plim::CollisionSectionResource>("roof"),
                               .allocator = world.sim.highPriAllocator});
        roof->setMatrix(kesh::Mat4f::identity);
        roof->setGroundType({plim::collision::kSolid | plim::collision::kAny});
    }
    world.defineSpecies("species = {child = {baseCollisionRadius = 0.3, collisionAspectRatio = 2.5}}");
    game::Critter& child = world.spawn("child");
    vorn::Cell cell;
    child.warp({0, 0, 0.75f}, kesh::Quat4f::identity, &cell);
    game::PlayerCamera camera;
    camera.setFocus(&child);
    float heading = 0;
    for (auto _ : state) {
        heading = kesh::wrapAngle(heading + 0.0174533f);
        child.warp({0, 0, 0.75f}, vorn::coords::orient(heading, 0, 0), &cell);
        camera.update(1.0f / 60);
    }
}
BENCHMARK_CAPTURE(playerCameraUpdate, openGround, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(playerCameraUpdate, underALowRoof, true)->Unit(benchmark::kMicrosecond);

}  // namespace
