// A small level, from its description through play to a saved game.
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/world/Thing.h"
#include "support/GraphTest.h"

namespace vorn {
namespace {

class LevelGraphTest : public support::GraphTest {
protected:
    // The clock gains 1 a tick and lifts the gate by 2 for each, up to 8. At the top a script starts, waits five ticks
    // and lights the sparks.
    LevelGraphTest() {
        lua.run("function import_parent() return _G end");
        addGraph("sparks", R"({"transform", "sparksRoot", {"locator", "spark"}})");
        start(R"(
            {"timer", "clock", stopTime = 4, rate = 30, enable = true, saved = true},
            {"combiner", "arrived", combine = ">=", inputCount = 2, inputs = {0, 4}},
            {"luaScript", "announce", custom = {done = 0}, saved = true, script = [[
                return function(self)
                    coroutine.yield(6)
                    self.done = 1
                    coroutine.yield(1000)
                    finished = true
                end]]},
            {"toggle", "lamp", saved = true},
            {"damper", "dial", output = 3.25, saved = true},
            {"transform", "gate", {"effect", "fx", effect = "sparks", autoStop = false, saved = true}},
            connections = {
                {"clock.currentTime", "gate.translateZ", curve = {{0, 0}, {4, 8}}},
                {"clock.currentTime", "arrived.inputs[0]"},
                {"arrived.output", "announce.run"},
                {"announce.done", "lamp.turnOn"},
                {"announce.done", "fx.loadEffect"},
            })");
    }

    float heightOf(const char* locator) { return node<LocatorNode>(locator).getWorldPosition().z; }
};

TEST_F(LevelGraphTest, PlaysThrough) {
    tick();
    EXPECT_FLOAT_EQ(heightOf("fx"), 4);
    tick(2);
    EXPECT_FLOAT_EQ(heightOf("fx"), 8);

    tick(5);
    EXPECT_EQ(get("announce.done"), 0);
    tick();
    EXPECT_EQ(get("announce.done"), 1);
    tick();
    EXPECT_FLOAT_EQ(heightOf("spark"), 8);

    delete std::exchange(sim.levelGraph, nullptr);
    tick(3);
    ASSERT_EQ(sim.effectGraphs.size(), 1u);
    EXPECT_EQ(sim.effectGraphs.front()->getEffectDriver(), nullptr);
    EXPECT_FLOAT_EQ(heightOf("spark"), 8);
}

TEST_F(LevelGraphTest, UnloadsInTheMiddleOfEverything) {
    tick(12);
    const kesh::WeakPtr<Thing> queued = new Thing;
    queued->destroyThing();
    ASSERT_EQ(NodeGraph::s_totalNodeGraphs, 2) << "the level and its sparks";

    unloadLevel();
    EXPECT_EQ(NodeGraph::s_totalNodeGraphs, 0);
    EXPECT_EQ(queued.get(), nullptr);
    lua.run("collectgarbage()");
    tick(1000);
    EXPECT_EQ(lua.eval("finished"), "nil") << "the waiting script went with the level";
}

TEST_F(LevelGraphTest, SurvivesASavedGame) {
    tick(12);
    const mkdisc::Bytes state = {
        0,    0,    0, 2,  // version
        0,    0,    0, 5,  // saved nodes
        0x40, 0x80, 0, 0,  // clock: currentTime
        0x3F, 0x80, 0, 0,  // announce: done
        0x1F,              // lamp: output, goal, state; dial: output; fx: fxTotal, fxOut[0] to fxOut[2]
        0,                 // fx: the other fxOut
        0,    0,    0, 1,  // fx: may load
    };
    ASSERT_EQ(saveState(), state);

    restart(state);
    EXPECT_FLOAT_EQ(heightOf("spark"), 8);
    EXPECT_EQ(get("lamp.state"), 1);
    EXPECT_EQ(get("dial.output"), 1) << "a number is saved as one bit";
    EXPECT_EQ(get("fx.fxTotal"), 2);
}

}  // namespace
}  // namespace vorn
