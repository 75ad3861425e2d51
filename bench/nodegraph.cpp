// Evaluation passes of a level graph: one where every node moves each tick, and one where a single input changes
// among many nodes that stand still.
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "support/TestDisc.h"
#include "support/World.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

/// A graph of `count` repeating timers, each of which swings a transform with a locator under it through a curve.
std::string swingingDoors(int count) {
    std::string nodes;
    std::string connections;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        nodes += "{'timer', 'clock" + n +
                 "', stopTime = 2, rate = 1, enable = true, [\"repeat\"] = true}, {'transform', 'door" + n +
                 "', {'locator', 'knob" + n + "', localPositionX = 1}},";
        connections += "{'clock" + n + ".currentTime', 'door" + n + ".rotateZ', curve = {{0, 0}, {1, 1.5}, {2, 0}}},";
    }
    return nodes + "connections = {" + connections + "}";
}

/// `count` transforms that nothing moves, and one that the benchmark moves.
std::string stillRoom(int count) {
    std::string nodes = "{'transform', 'moved', {'locator', 'spot'}},";
    for (int i = 0; i < count; ++i)
        nodes += "{'transform', 'pillar" + std::to_string(i) + "', {'locator', 'base" + std::to_string(i) + "'}},";
    return nodes;
}

class Level {
public:
    explicit Level(const std::string& body) {
        vorn::initNodesModule();
        disc.load("file:graph{name = 'bench', " + body + "}");
        graph.init(vorn::findResource<plim::NodeGraphResource>("bench"), nullptr, {}, nullptr,
                   world.sim.highPriAllocator);
        graph.updateNodegraph();
    }

    support::TestDisc disc;
    support::World world;
    vorn::NodeGraph graph{&world.gameScheduler, 0};
};

void everyNodeMoves(benchmark::State& state) {
    Level level(swingingDoors(static_cast<int>(state.range(0))));
    for (auto _ : state)
        level.world.tick();
    state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
}
BENCHMARK(everyNodeMoves)->Arg(64)->Arg(512);

void oneInputChanges(benchmark::State& state) {
    Level level(stillRoom(static_cast<int>(state.range(0))));
    vorn::Node& moved = *level.graph.getNodeByName("moved");
    const int translateX = moved.lookupAttr("translateX");
    float x = 0;
    for (auto _ : state) {
        moved.setInputAttr(translateX, x += 1);
        level.graph.updateNodegraph();
    }
}
BENCHMARK(oneInputChanges)->Arg(64)->Arg(4096);

void nothingChanges(benchmark::State& state) {
    Level level(stillRoom(static_cast<int>(state.range(0))));
    for (auto _ : state)
        level.graph.updateNodegraph();
}
BENCHMARK(nothingChanges)->Arg(4096);

}  // namespace
