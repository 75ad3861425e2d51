/*
 * Checks the nodes that compute, count, ramp and share values, by reading their outputs after a
 * known number of steps. Starting a graph already runs one step, so tick(2) right after start
 * means three steps in total. A tick lasts 1/30 second, which is why rates of 30 and times given
 * as n / 30 come out as whole steps. Latches and game states also exchange values through the
 * SharedValue table, and those tests fill it before start so that the nodes find the value there.
 */
#include "elem/vorn/nodes/SharedValueNodes.h"
#include "support/GraphTest.h"

namespace vorn {
namespace {

using LogicNodesTest = support::GraphTest;

TEST_F(LogicNodesTest, ArithmeticFollowsItsInputs) {
    start(R"({"blendWeighted", "blend", inputCount = 3, input = {1, 2, 3, 100}, weight = {2, 0.5}},
             {"mathNode", "math", ["function"] = 2, in0 = {1, 2, 3}, in1 = {10, 20, 30}},
             {"combiner", "pick", combine = "select", inputCount = 3, inputs = {5, 6, 7}, index = 1})");
    // 1 * 2 + 2 * 0.5 + 3 * 1 = 6: a missing weight counts as 1, and inputCount 3 keeps the fourth
    // input, 100, out of the sum.
    EXPECT_EQ(get("blend.output"), 6);
    EXPECT_EQ(get("math.out0Z"), 90);
    // The index counts from 0, so 1 selects the second input, 6.
    EXPECT_EQ(get("pick.output"), 6);
    set("pick.index", 2);
    tick();
    EXPECT_EQ(get("pick.output"), 7);
}

TEST_F(LogicNodesTest, TimersRunStopAndWrap) {
    start(R"({"timer", "up", stopTime = 2.5, rate = 30, enable = true},
             {"timer", "down", startTime = 1, stopTime = 9, currentTime = 3.5, rate = -30, enable = true},
             {"timer", "loop", startTime = 1, stopTime = 3.5, currentTime = 1, rate = 30, enable = true, ["repeat"] = 1},
             {"timer", "back", stopTime = 10, rate = -30, enable = true, ["repeat"] = true},
             {"timer", "empty", startTime = 5, stopTime = 5, rate = 30, enable = true},
             {"timer", "held", startTime = 2, stopTime = 9, rate = 30, enable = true, reset = true},
             {"timer", "off", stopTime = 9, rate = 30})");
    tick(2);
    // Without a limit up would reach 3 and down 0.5, so they stop at 2.5 and 1. The loop gets to
    // 4, which is 0.5 past its end, and goes on from its start at 1.5. Counting down from 0, back
    // wraps to 9, then 8 and 7. The range of empty has no length, and it settles on 5 instead of
    // wrapping.
    const std::pair<std::string, float> afterThreeSteps[] = {{"up", 2.5f}, {"down", 1}, {"loop", 1.5f}, {"back", 7},
                                                             {"empty", 5}, {"held", 2}, {"off", 0}};
    for (const auto& [timer, time] : afterThreeSteps)
        EXPECT_FLOAT_EQ(get(timer + ".currentTime"), time) << timer;

    set("up.stopTime", 9);
    tick(2);
    // The timer goes on from where it stopped, 2.5 + 2, and does not catch up on the time it spent
    // at its old limit.
    EXPECT_FLOAT_EQ(get("up.currentTime"), 4.5f);
}

TEST_F(LogicNodesTest, AToggleRampsAndPauses) {
    start(R"({"toggle", "t", onTime = 4 / 30, offTime = 0})");
    set("t.turnOn", 1);
    tick(2);
    set("t.pause", 1);
    tick(5);
    // Four ticks for the full ramp make a quarter per tick, so two ticks give 0.5, and the five
    // paused ones add nothing.
    EXPECT_FLOAT_EQ(get("t.output"), 0.5f);
    // Half way up the toggle is neither on nor settled, so both are 0; at the end of the ramp
    // output, state and stable are 1 each.
    EXPECT_EQ(get("t.state") + get("t.stable"), 0);

    set("t.pause", 0);
    tick(2);
    EXPECT_EQ(get("t.output") + get("t.state") + get("t.stable"), 3);

    set("t.turnOn", 0);
    set("t.turnOff", 1);
    tick();
    // An offTime of 0 drops the output from 1 to 0 in a single tick.
    EXPECT_EQ(get("t.output"), 0);
}

TEST_F(LogicNodesTest, AToggleFlipsOnAnEdgeAndALockedOneFinishesFirst) {
    start(R"({"toggle", "edge", toggle = true}, {"toggle", "free", turnOff = true, toggle = true},
             {"toggle", "locked", lock = true, turnOff = true, toggle = true, onTime = 4 / 30})");
    EXPECT_EQ(get("free.goal"), 0);
    set("edge.onTime", 1);
    tick(3);
    // The toggle input is still on while onTime changes, yet the goal does not flip back: it takes
    // a new edge to flip it.
    EXPECT_EQ(get("edge.goal"), 1);
    // The step at start and these three ticks make up the four of onTime. Until then the lock
    // holds back turnOff, which takes effect in the next tick.
    EXPECT_EQ(get("locked.output"), 1);
    tick();
    EXPECT_EQ(get("locked.output"), 0);
}

TEST_F(LogicNodesTest, ADamperApproachesFromEitherSide) {
    start(R"({"damper", "d", enable = true, goal = 2.5, rate = 30})");
    // The distance is output minus goal, and after the first step that is 1 - 2.5.
    EXPECT_FLOAT_EQ(get("d.distance"), -1.5f);
    tick(4);
    // The last step would go from 2 to 3, past the goal, and is cut to end on 2.5 exactly.
    EXPECT_EQ(get("d.output"), 2.5f);
    set("d.goal", 0);
    tick(2);
    EXPECT_FLOAT_EQ(get("d.output"), 0.5f);
}

TEST_F(LogicNodesTest, ARandomNumberJumpsOrGlidesToEachDraw) {
    // Equal bounds make each draw predictable. Once they are raised to 9, an output of 2 must stem
    // from the first draw and a 9 from the next.
    start(R"({"randomNumber", "jump", enable = true, minNumber = 2, maxNumber = 2, updateTime = 3.5 / 30},
             {"randomNumber", "glide", enable = true, minNumber = 2, maxNumber = 2, updateTime = 3.5 / 30,
              smoothTransition = true})");
    for (const char* bound : {"jump.minNumber", "jump.maxNumber", "glide.minNumber", "glide.maxNumber"})
        set(bound, 9);
    tick(2);
    // Three steps are still short of the 3.5 in updateTime, so the new draw happens in the fourth.
    EXPECT_EQ(get("jump.output"), 2);
    tick();
    EXPECT_EQ(get("jump.output"), 9);
    EXPECT_EQ(get("glide.output"), 2);
    tick(2);
    // The glide starts at 2 when the new number is drawn and has covered 2 of 3.5 ticks: 2 + 7 * 2
    // / 3.5 = 6.
    EXPECT_FLOAT_EQ(get("glide.output"), 6);
}

TEST_F(LogicNodesTest, LatchesShareTheirValueByName) {
    SharedValue::findOrCreate("door")->value = 4;
    start(R"({"latch", "writer", shared = "door", input = 7}, {"latch", "reader", shared = "door"},
             {"latch", "alone", input = 3, update = true})");
    // The writer's input of 7 is not passed on before its update input is set, so the reader shows
    // the value stored before start.
    EXPECT_EQ(get("reader.output"), 4);
    EXPECT_EQ(get("alone.output"), 3);
    EXPECT_EQ(SharedValue::find(""), nullptr);

    set("writer.update", 1);
    tick();
    EXPECT_EQ(get("reader.output"), 7);

    SharedValue::resetTable();
    set("writer.input", 8);
    tick();
    EXPECT_EQ(get("writer.output"), 8);
    // Resetting the table cuts the two latches apart: the writer still follows its input, but the
    // reader keeps the last value it saw.
    EXPECT_EQ(get("reader.output"), 7);
}

TEST_F(LogicNodesTest, GameStateMirrorsBothWaysAndTheSharedSideWins) {
    SharedValue& keys = *SharedValue::findOrCreate("keys");
    keys.value = 2;
    start(R"({"gameState", "state", shared = {"keys", "", "* tunable"}, value0 = 9, value1 = 5})");
    // The shared value 2 replaces the 9 of the record, while value1 has no shared partner and
    // keeps its 5.
    EXPECT_EQ(get("state.value0"), 2);
    EXPECT_EQ(get("state.value1"), 5);

    set("state.value0", 3);
    tick(2);
    EXPECT_EQ(keys.value, 3);

    set("state.value0", 4);
    keys.set(6);
    tick();
    // Both sides changed before the same tick, the node to 4 and the shared value to 6, and the
    // shared one is kept.
    EXPECT_EQ(get("state.value0"), 6);

    const auto& state = node<GameStateNode>("state");
    EXPECT_NE(state.getSharedValue(2), nullptr);
    EXPECT_EQ(state.getSharedValue(10), nullptr);
    SharedValue::resetTable();
    // The node must not hand out a pointer from before the reset, so a slot that was bound a
    // moment ago answers null.
    EXPECT_EQ(state.getSharedValue(2), nullptr);
}

}  // namespace
}  // namespace vorn
