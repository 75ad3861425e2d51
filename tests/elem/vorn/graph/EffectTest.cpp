/*
 * Runs small effect graphs, described as text, against a driver that supplies their origin, cells
 * and inputs and receives their outputs. Handles start the effects and decide by their flags what
 * letting go does; effect nodes do the same from inside another graph and act as the driver
 * themselves. Most changes take hold as the simulation ticks, so the tests change something, tick,
 * and then look at positions, outputs and the list of running graphs.
 */
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/graph/GenericTransform.h"
#include "elem/vorn/nodes/EffectNode.h"
#include "elem/vorn/nodes/TransformNode.h"
#include "support/GraphTest.h"
#include "support/Speakers.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace vorn {
namespace {

using kesh::Mat4f;
using kesh::Vec3f;

// A driver whose answers the tests set through its fields. It knows one named input, "hand", and
// takes part in the value exchange by filling slot 2 and keeping a copy of whatever comes out.
struct Puppet : EffectDriver {
    static constexpr int kHand = 5;

    void getEffectOrigin(Mat4f* origin) const override { *origin = Mat4f::fromTranslation(position); }
    void getEffectCells(plim::CellSet* out) const override { *out = cells; }
    void getEffectIOArrayInput(EffectIOArray* values) const override { (*values)[2] = input; }
    void onEffectOutputChanged(const EffectIOArray& values) override { outputs = values; }
    int findEffectInput(const char* name) const override { return std::strcmp(name, "hand") == 0 ? kHand : kNoInput; }
    void getEffectInput(int id, GenericTransform* transform) const override {
        transform->matrix = Mat4f::fromTranslation(hand);
        // For any other id the matrix is marked invalid, though it has been filled in.
        transform->matrixValid = id == kHand;
    }

    Vec3f position{10, 0, 0};
    Vec3f hand{0, 0, 2};
    plim::CellSet cells{plim::CellID{3}};
    float input = 0;
    EffectIOArray outputs{};
};

class EffectTest : public support::GraphTest {
protected:
    // The graphs differ in what ends them: "wand" has a control node with autoUnload, "stubborn"
    // has one without it, and "plain" has none. The translateX of 99 in "wand" shows up in a
    // position if the driver's input fails to replace it.
    EffectTest() {
        addGraph("plain", R"({"transform", "root", {"locator", "spot", localPositionY = 1, cells = {9}}})");
        addGraph("wand", R"({"transform", "hand", effectInput = true, translateX = 99, {"locator", "tip"}},
                            {"effectControl", "control", autoUnload = true},
                            connections = {{"control.fxIn[2]", "control.fxOut[3]", outputScale = 2}})");
        addGraph("stubborn", R"({"effectControl", "control"})");
        addGraph("broken", R"({"pComponent", "p"})");
        addGraph("holder", R"({"transform", "root", {"effect", "inner", effect = "wand", loadEffect = true}})");
    }

    void play(const char* name, EffectFlags flags = {}) { handle.init(name, {}, flags, driver.get(), nullptr); }
    Vec3f positionOf(const char* locator) { return node<LocatorNode>(locator).getWorldPosition(); }

    std::unique_ptr<Puppet> driver = std::make_unique<Puppet>();
    EffectHandle handle;
};

TEST_F(EffectTest, FollowsItsDriverFromTheStartAndOutlivesIt) {
    play("plain");
    EXPECT_EQ(handle.getNodeGraph()->getPriority(), 9);
    // Checked before any tick, so the origin must be applied as the effect starts: 10 from the
    // driver and 1 from the locator.
    EXPECT_EQ(positionOf("spot"), Vec3f(10, 1, 0));
    // The driver's cells replace the graph's own {9}.
    EXPECT_EQ(node<LocatorNode>("spot").getCells(), driver->cells);

    driver->position.z = 4;
    tick(2);
    driver.reset();
    tick(2);
    ASSERT_FALSE(handle.empty());
    // With the driver gone the effect stays at the last origin it was given, including the move to
    // z = 4.
    EXPECT_EQ(positionOf("spot"), Vec3f(10, 1, 4));

    handle.setEffectOrigin(Mat4f::identity);
    tick();
    EXPECT_EQ(positionOf("spot"), Vec3f(0, 1, 0));
}

TEST_F(EffectTest, AnOriginInputCarriesTheOriginAndWithoutADriverThereIsNone) {
    play("plain");
    handle.setOriginTransform("hand");
    tick(2);
    // The input is applied on top of the driver's origin: (10, 0, 0) and the hand's (0, 0, 2),
    // then the locator's 1 in y.
    EXPECT_EQ(positionOf("spot"), Vec3f(10, 1, 2));

    EffectHandle loose;
    loose.init("plain", {}, {}, nullptr, nullptr);
    loose.setOriginTransform("hand");
    tick(2);
    EXPECT_EQ(loose.getNodeGraph()->getNodeByName("spot")->isLocatorNode()->getWorldPosition(), Vec3f(0, 1, 0));
}

TEST_F(EffectTest, ExchangesTransformsAndValuesWithItsDriver) {
    driver->input = 4;
    play("wand");
    EXPECT_EQ(positionOf("tip"), Vec3f(10, 0, 2));
    tick(2);
    // fxIn[2] is 4 and the connection doubles it on its way to fxOut[3].
    EXPECT_EQ(driver->outputs[3], 8);

    handle.setOriginTransform("hand");
    tick();
    // The hand now counts twice, 2 in the origin and 2 in the transform named "hand".
    EXPECT_EQ(positionOf("tip"), Vec3f(10, 0, 4));

    set("control.detachEffect", 1);
    tick();
    EXPECT_EQ(handle.getNodeGraph()->getEffectDriver(), nullptr);
}

// By default an effect runs on with its driver after the handle lets go. DetachOnRelease takes the
// driver away, and StopOnRelease ends the effect unless its control node lacks autoUnload, in
// which case it keeps running and stays driven.
TEST_F(EffectTest, TheHandleFlagsSayWhatLettingGoDoes) {
    const struct {
        const char* name;
        EffectFlags flags;
        bool runsOn, driven;
    } cases[] = {
        {"wand", {}, true, true},
        {"wand", EffectFlag::DetachOnRelease, true, false},
        {"wand", EffectFlag::StopOnRelease, false, false},
        {"plain", EffectFlag::StopOnRelease, false, false},
        {"stubborn", EffectFlag::StopOnRelease, true, true},
    };
    for (const auto& [name, flags, runsOn, driven] : cases) {
        play(name, flags);
        EffectHandle watcher;
        // A second handle without flags, which shows whether the graph is alive without affecting
        // it.
        watcher.init(handle.getNodeGraph(), {}, nullptr, nullptr);
        handle.uninit();
        tick(2);
        EXPECT_EQ(!watcher.empty(), runsOn) << name << flags.bits();
        // The test of runsOn comes first so that an empty watcher isn't asked for its graph's
        // driver.
        EXPECT_EQ(runsOn && watcher.getNodeGraph()->getEffectDriver(), driven) << name << flags.bits();
        // Ends even "stubborn", so that each case starts with no effects running.
        watcher.stop(true);
        tick();
        EXPECT_TRUE(sim.effectGraphs.empty());
    }
}

TEST_F(EffectTest, MayStopWithItsDriver) {
    play("wand", EffectFlag::StopWithDriver);
    tick(3);
    EXPECT_FALSE(handle.empty());
    driver.reset();
    tick();
    EXPECT_TRUE(handle.empty());
}

TEST_F(EffectTest, NamesThatStartNothing) {
    play("plain");
    play("");
    play(nullptr);
    EXPECT_FALSE(handle.empty()) << "no name keeps the old effect";
    // A name that can't be started still makes the handle let go of its old effect. That one had
    // no flags and runs on, which is the single graph counted below.
    for (const char* name : {"unknown", "broken"}) {
        play(name);
        EXPECT_TRUE(handle.empty());
    }
    tick();
    EXPECT_EQ(sim.effectGraphs.size(), 1u);
}

TEST_F(EffectTest, ItsSoundPlaysWhereItStartsEvenWithoutAGraph) {
    disc.load(R"(file:sound{name = "bell_sfx", pitch = 500, seconds = 0.2})");
    support::Speakers speakers;
    // The listener is at the origin, with +X on the right.
    const auto loudnessRightOverLeft = [&](EffectDriver* source, const Mat4f* origin) {
        // There is a sound for "bell" but no graph, so the handle stays empty while the sound
        // plays.
        handle.init("bell", {}, {}, source, origin);
        const support::Recording heard = speakers.listen(0.5);
        EXPECT_GE(std::max(heard.left.onset(), heard.right.onset()), 0) << "nothing was heard";
        return heard.right.level() - heard.left.level();
    };
    driver->position = {1, 0, 0};
    const Mat4f left = Mat4f::fromTranslation({-1, 0, 0});
    EXPECT_NEAR(loudnessRightOverLeft(nullptr, nullptr), 0, 0.1);
    EXPECT_GT(loudnessRightOverLeft(driver.get(), nullptr), 3);
    // The origin passed in wins over the driver's, which is on the right.
    EXPECT_LT(loudnessRightOverLeft(driver.get(), &left), -3);
    EXPECT_TRUE(handle.empty());
}

TEST_F(EffectTest, AMovedHandleTakesTheEffectWithIt) {
    play("plain", EffectFlag::StopOnRelease);
    {
        const EffectHandle moved = std::move(handle);
        // The handle was emptied by the move, so letting go of it must not stop the effect.
        handle.uninit();
        EXPECT_FALSE(moved.getNodeGraph()->isStopped());
    }
    // The destructor of the moved handle stopped the effect. The graph is still in the list
    // because no tick has run since.
    EXPECT_TRUE(sim.effectGraphs.front()->isStopped());
}

TEST_F(EffectTest, ANestedEffectReachesTheInputsOfTheOuterDriver) {
    play("holder");
    tick(3);
    // The holder has no "hand" of its own, so the inner effect's request goes on to the outer
    // driver.
    EXPECT_EQ(positionOf("tip"), Vec3f(10, 0, 2));
    EXPECT_EQ(node<LocatorNode>("tip").getCells(), driver->cells);
    EXPECT_EQ(node("tip").getGraph()->getAllocator(), sim.lowPriAllocator);
}

TEST_F(EffectTest, AnEffectNodeDrivesItsEffectWhileItIsWantedAndVisible) {
    start(R"({"transform", "hand", effectInput = true, translateY = 3},
             {"transform", "base", translateX = 1, lodVisibility = false,
                 {"effect", "fx", effect = "wand", loadEffect = true, localPositionZ = 5, fxIn = {0, 0, 6}}},
             {"latch", "listener"}, connections = {{"fx.fxActive", "listener.input"}})");
    // loadEffect is set, but the node is invisible through its parent, so nothing has started.
    EXPECT_EQ(get("fx.fxTotal"), 0);

    set("base.lodVisibility", 1);
    tick(4);
    // x comes from the base, z from the effect node, and y from the level's own "hand", which
    // serves as the input of that name.
    EXPECT_EQ(positionOf("tip"), Vec3f(1, 3, 5));
    EXPECT_EQ(node("tip").getGraph()->getAllocator(), sim.highPriAllocator);
    // Twice the 6 in fxIn[2], by the connection inside "wand".
    EXPECT_EQ(get("fx.fxOut[3]"), 12);
    EXPECT_EQ(get("listener.input"), 1);

    set("fx.stopEffect", 1);
    tick(3);
    EXPECT_TRUE(sim.effectGraphs.empty());
    EXPECT_EQ(get("listener.input"), 0);
    // The count stays at 1: a stopped effect isn't started again although loadEffect is still set.
    EXPECT_EQ(get("fx.fxTotal"), 1);
}

TEST_F(EffectTest, AnEffectNodeLetsGoAsItsSwitchesSay) {
    start(R"({"effect", "stops", effect = "plain", loadEffect = true},
             {"effect", "leaves", effect = "plain", loadEffect = true, autoStop = false, autoDetach = true},
             {"effect", "missing", effect = "unknown", loadEffect = true})");
    EXPECT_EQ(get("missing.fxTotal"), 0);
    set("stops.loadEffect", 0);
    set("leaves.loadEffect", 0);
    tick();
    // "stops" ended its effect by default. With autoStop off and autoDetach on, "leaves" let its
    // own run on without a driver, and that is the graph left.
    ASSERT_EQ(sim.effectGraphs.size(), 1u);
    EXPECT_EQ(sim.effectGraphs.front()->getEffectDriver(), nullptr);
}

TEST_F(EffectTest, AnEffectThatEndedBeforeASaveNeverPlaysAgain) {
    start(R"({"effect", "once", effect = "plain", loadEffect = true, stopEffect = true, saved = true},
             {"effect", "lasting", effect = "stubborn", loadEffect = true, saved = true})");
    // Long enough for "once" to start and be stopped by its stopEffect, while "lasting" ignores
    // nothing and simply runs on into the save.
    tick(2);
    restart(saveState());
    EXPECT_TRUE(node<EffectNode>("once").getEffect().empty());
    EXPECT_FALSE(node<EffectNode>("lasting").getEffect().empty());
}

}  // namespace
}  // namespace vorn
