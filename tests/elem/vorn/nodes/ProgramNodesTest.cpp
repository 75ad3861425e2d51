/*
 * Plays sequencers, runs expressions and applies shader nodes, then checks their attributes or the
 * materials they change. Starting a graph already runs one step, so values are expected before the
 * first `tick()`. The tests of broken programs alter the loaded records in place and restart the
 * graph. The shader tests compare a level, where the material itself changes, with an effect,
 * where a copy does.
 */
#include "elem/records/GameShaderResource.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/records/ProgramNodeData.h"
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "support/GraphTest.h"

#include <utility>

namespace vorn {
namespace {

using ProgramNodesTest = support::GraphTest;

// The world's ticks are 1/30 s, so a rate of 15 advances half a unit a tick. Segment s has `Active` at 4s and
// `Enable` at 4s + 1.
TEST_F(ProgramNodesTest, ASequencerPlaysToItsEndAndThenStops) {
    // The first step is part of `start()` and gives 0.5. Three more ticks add 1.5 and land exactly
    // on the end, 2, where the segment still counts as active.
    start(R"({"sequencer", "seq", rate = 15, segments = {{0, 2}}})");
    EXPECT_FLOAT_EQ(get("seq.currentTime"), 0.5f);
    tick(3);
    EXPECT_FLOAT_EQ(get("seq.currentTime"), 2);
    EXPECT_EQ(node("seq").attr(4), 1);
    tick(3);
    EXPECT_FLOAT_EQ(get("seq.currentTime"), 2) << "without a successor it stays at its end";
}

TEST_F(ProgramNodesTest, ASequencerTakesImmediateSuccessorsAtOnceAndOthersAtTheEnd) {
    // Segments count from 1, in `jump` and `next` as in the attributes. The first one runs from 5
    // down to 1, so the same rate lowers the time, and 5 - 0.5 = 4.5.
    start(
        R"({"sequencer", "seq", rate = 15, segments = {{5, 1, jump = {3}, next = {2}}, {10, 20}, {7, 8, enable = false}}})");
    EXPECT_EQ(get("seq.currentSeg"), 1) << "the immediate successor is disabled";
    EXPECT_FLOAT_EQ(get("seq.currentTime"), 4.5f) << "backwards from 5";
    // Seven ticks take 4.5 down to 1, so after the eighth the time already lies past 10, the start
    // of the second segment.
    tick(8);
    EXPECT_EQ(get("seq.currentSeg"), 2);
    EXPECT_EQ(node("seq").attr(4), 0);
    EXPECT_EQ(node("seq").attr(8), 1);
    EXPECT_GT(get("seq.currentTime"), 10);

    // Attribute 13 is 4 * 3 + 1, the `Enable` of segment 3. With the first segment set back to its
    // start, its jump is now open and is taken in the next step, which leaves the time exactly at
    // 7.
    node("seq").setInputAttr(13, 1);
    set("seq.currentSeg", 1);
    set("seq.currentTime", 5);
    tick();
    EXPECT_EQ(get("seq.currentSeg"), 3) << "taken before the first segment ends";
    EXPECT_EQ(get("seq.currentTime"), 7);
}

// Segments that start where they end take no time, so a chain of them is followed within one step.
TEST_F(ProgramNodesTest, ASequencerChainThatComesBackRestartsTheSegmentAndACircleIsCut) {
    // In `again` the first segment ends at the tick that brings 0.5 to 1, and the empty second one
    // leads straight back, so it starts over at 0. In `round` segments 2 and 3 are both empty and
    // lead to each other. Following them must stop somewhere, and it stops at segment 2 with only
    // that one of the first two active.
    start(R"({"sequencer", "again", rate = 15, segments = {{0, 1, next = {2}}, {1, 1, next = {1}}}},
             {"sequencer", "round", rate = 15, segments = {{0, 1, next = {2}}, {5, 5, next = {3}}, {6, 6, next = {2}}}})");
    tick();
    EXPECT_EQ(get("again.currentSeg"), 1);
    EXPECT_EQ(get("again.currentTime"), 0);
    tick();
    EXPECT_FLOAT_EQ(get("again.currentTime"), 0.5f) << "and it plays on";

    EXPECT_EQ(get("round.currentSeg"), 2);
    EXPECT_EQ(get("round.currentTime"), 5);
    EXPECT_EQ(node("round").attr(4), 0);
    EXPECT_EQ(node("round").attr(8), 1);
}

TEST_F(ProgramNodesTest, ProgramsThatReachBeyondTheirNodeFailTheGraph) {
    auto& resource = load(R"({"sequencer", "seq", segments = {{0, 1, next = {2}}, {1, 2}}},
                              {"expression", "sum", source = "output[0] = input[0] + input[1];"})");
    auto& sequencer = static_cast<plim::SequencerNodeData&>(*resource.nodes[0]);
    auto& expression = static_cast<plim::ExpressionNodeData&>(*resource.nodes[1]);
    // These references point into the loaded records, so a write through them is what the next
    // `restart()` reads. A negative successor stands for an immediate one.
    std::int8_t& successor = sequencer.successors[0].get()[0];
    std::uint8_t& inputs = expression.program.get()[2];
    // Puts the old value back whether or not the restart throws, so each case breaks one field
    // alone and the last restart succeeds. Another type of exception would leave the field
    // changed.
    const auto refusedWith = [&](auto& field, auto value) {
        const auto sound = std::exchange(field, value);
        bool refused = false;
        try {
            restart();
        } catch (const std::runtime_error&) {
            refused = true;
        }
        field = sound;
        return refused;
    };
    EXPECT_TRUE(refusedWith(successor, std::int8_t{3})) << "a successor past the last segment";
    EXPECT_TRUE(refusedWith(successor, std::int8_t{-3})) << "nor an immediate one";
    EXPECT_TRUE(refusedWith(sequencer.segmentCount, 40)) << "segments beyond the attributes";
    EXPECT_TRUE(refusedWith(inputs, std::uint8_t{200})) << "inputs and outputs beyond the attributes";
    EXPECT_NO_THROW(restart());
}

TEST_F(ProgramNodesTest, AnExpressionKeepsItsVariablesBetweenRuns) {
    // 2 + 3 = 5. Variables that began afresh at each run would give 3.
    start(R"({"expression", "sum", source = "total = total + input[0]; output[0] = total;"})");
    set("sum.input[0]", 2);
    tick();
    set("sum.input[0]", 3);
    tick();
    EXPECT_EQ(get("sum.output[0]"), 5);
}

TEST_F(ProgramNodesTest, AShaderNodeInALevelChangesTheSharedMaterial) {
    start(R"({"shader", "tint", material = file:material{name = "paint", diffuse = {1, 1, 1}}, diffuseRed = 0.25})");
    // The name finds the same object the node has written to: red went from 1 to 0.25 without a
    // tick.
    const auto& shared = *findResource<plim::GameShaderResource>("paint");
    EXPECT_EQ(shared.diffuse.get().r, 0.25f);
    EXPECT_EQ(shared.animating, 1);
}

// The scroll keeps only what lies past the last even whole number, so a repeating texture looks the same.
TEST_F(ProgramNodesTest, AShaderNodeSetsItsTexturesAndScrollsByItsTransform) {
    start(R"({"transform", "slide", translateX = 3.7, translateY = -3.7},
             {"shader", "sign", material = file:material{name = "board", texture = {frame = 1}},
              textureTransforms = {"slide"}, texture1Scale = 2, texture1TranslateU = 0.5})");
    // A reference into the material itself, so it shows the later changes without another lookup.
    const plim::GameShaderTexture& texture = findResource<plim::GameShaderResource>("board")->textures()[0];
    EXPECT_EQ(texture.scale, 2);
    EXPECT_EQ(texture.frame, 1);
    EXPECT_EQ(texture.offset.get(), kesh::Vec2f(0.5f, 0));
    // 3.7 lies 1.7 past 2, and -3.7 lies 0.3 past -4, so negative values round down too. Row 3
    // keeps the full 3.7. Later 10.25 lies 0.25 past 10.
    EXPECT_NEAR(texture.matrix.get()[2][0], 1.7f, 1e-5);
    EXPECT_NEAR(texture.matrix.get()[2][1], 0.3f, 1e-5);
    EXPECT_EQ(texture.matrix.get()[3][0], 3.7f);

    set("slide.translateX", 10.25f);
    set("sign.texture1CurrentFrame", 4);
    tick();
    EXPECT_NEAR(texture.matrix.get()[2][0], 0.25f, 1e-5);
    EXPECT_EQ(texture.frame, 4);
}

TEST_F(ProgramNodesTest, AShaderNodeInAnEffectChangesOnlyThatEffectsCopy) {
    addGraph("flash", R"({"shader", "tint", material = "paint", diffuseRed = 0.25})",
             R"(file:material{name = "paint", diffuse = {1, 1, 1}})");
    const auto* shared = findResource<plim::GameShaderResource>("paint");
    EffectHandle first, second;
    first.init("flash", {}, {}, nullptr, nullptr);
    second.init("flash", {}, {}, nullptr, nullptr);
    // The map leads from the shared material to the copy that belongs to this effect. If it gave
    // back the shared one, the colour checks below would contradict each other, hence the
    // assertion.
    const auto* copy = first.getNodeGraph()->getShaderMap().find(shared);
    ASSERT_NE(copy, shared);
    EXPECT_NE(copy, second.getNodeGraph()->getShaderMap().find(shared));
    EXPECT_EQ(copy->diffuse.get().r, 0.25f);
    EXPECT_EQ(shared->diffuse.get().r, 1);
}

}  // namespace
}  // namespace vorn
