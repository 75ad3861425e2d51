// What a tick of the game spends on a crowd of patrolling henchmen while the child stands out of their sight.
#include "main/critter/Critter.h"
#include "support/game/GuardWorld.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr char kSpecies[] = R"(species = {
    guard = {resourceName = "guard", specialAI = "henchman", baseCollisionRadius = 0.4, walkSpeed = 1.2,
             runSpeed = 3.5, turnSpeed = 270, hitPoints = 3, detectDistance = 6, awakeDistance = 0},
    kid = {resourceName = "hench", baseCollisionRadius = 0.3, hitPoints = 6},
})";

void patrolTick(benchmark::State& state) {
    game::GuardWorld world;
    world.defineSpecies(kSpecies);
    world.addFloor(0);
    world.spawnChild({-48, -48, 1});

    // Each henchman walks round a square of its own, 4 units a side, on a grid 6 units apart that keeps 160 of them
    // on the floor, which ends 50 from the origin.
    constexpr int kColumns = 13;
    constexpr float kSpacing = 6.0f, kCorner = -39.0f;
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<game::TestPath>> paths;
    std::vector<game::Critter*> henchmen;
    for (int i = 0; i < count; ++i) {
        const float x = kCorner + kSpacing * static_cast<float>(i % kColumns);
        const float y = kCorner + kSpacing * static_cast<float>(i / kColumns);
        const std::string name = "patrol" + std::to_string(i);
        paths.push_back(std::make_unique<game::TestPath>(
            name.c_str(), std::vector<kesh::Vec3f>{{x, y, 1}, {x + 4, y, 1}, {x + 4, y + 4, 1}, {x, y + 4, 1}}));
        henchmen.push_back(&world.spawnWith("guard", ("butler_patrol " + name).c_str(), {x, y, 1}));
    }
    world.tick(30);

    std::vector<kesh::Vec3f> before;
    for (const game::Critter* henchman : henchmen)
        before.push_back(henchman->getPosition());
    for (auto _ : state)
        world.tick();
    // How far a henchman has got from where the timed ticks found it, on average: they are walking, not standing.
    double moved = 0;
    for (std::size_t i = 0; i < henchmen.size(); ++i)
        moved += (henchmen[i]->getPosition() - before[i]).length();
    state.counters["henchmen"] = static_cast<double>(count);
    state.counters["moved"] = moved / static_cast<double>(count);
    world.removeCritters();
}
BENCHMARK(patrolTick)->Arg(40)->Arg(160)->Unit(benchmark::kMicrosecond);

}  // namespace
