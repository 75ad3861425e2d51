// What the world does with its level graph and its effects.
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/world/Thing.h"
#include "support/GraphTest.h"

namespace vorn {
namespace {

class SimGraphsTest : public support::GraphTest {
protected:
    // The handle is a local and is gone on return, while the tests go on using the graph: the
    // graph has to outlive the handle that started it.
    EffectGraph* play(const char* name) {
        EffectHandle handle;
        handle.init(name, {}, {}, nullptr, nullptr);
        return handle.getNodeGraph();
    }
};

TEST_F(SimGraphsTest, NamesAreLookedUpInTheLevelBeforeTheEffects) {
    const NodeGraph& level = start(R"({"transform", "both", {"locator", "spot"}})");
    // "both" is also a node of the level, so it shows which is searched first; "own" exists only
    // in the effect, as its node 1.
    addGraph("spark", R"({"transform", "both"}, {"transform", "own", global = "handle", effectInput = true})");
    const EffectGraph* older = play("spark");
    // A second instance of the same effect makes "own" and "handle" ambiguous; the lookups below
    // expect the node of the older one.
    play("spark");

    EXPECT_EQ(sim.getNodeByName("both"), level.getNode(0));
    EXPECT_EQ(sim.getNodeByName("own"), older->getNode(1));
    EXPECT_EQ(sim.getGlobalNode("handle"), older->getNode(1));
    EXPECT_EQ(sim.getNodeByName("none"), nullptr);
    EXPECT_EQ(sim.getShapeNodeByName(nullptr), nullptr);
    for (const char* notALocation : {"spot", "none", ""})
        EXPECT_FALSE(sim.triggerNamedTeleport(notALocation)) << notALocation;
}

TEST_F(SimGraphsTest, UnloadingARangeEndsTheEffectsWhoseRecordsLieInIt) {
    plim::NodeGraphResource& record = addGraph("stubborn", R"({"effectControl", "control"})");
    addGraph("other", R"({"transform", "root"})");
    // The range covers the record of "stubborn" alone, so "other" has to survive the unload.
    kesh::MonitoredMemoryRange range(&record, sizeof record);
    range.activate();
    const EffectGraph* stubborn = play("stubborn");
    EffectGraph* other = play("other");
    const kesh::WeakPtr<Thing> queued = new Thing;
    queued->destroyThing();

    // A slow unload asks the effect to end and answers false as long as it still runs.
    EXPECT_FALSE(sim.onSlowUnload(&range));
    EXPECT_FALSE(stubborn->isStopped()) << "its control node was only asked";

    // An immediate unload does not wait for the control node: the effect is gone afterwards, and
    // so is the thing that was queued for destruction.
    EXPECT_TRUE(range.unload(kesh::UnloadSpeed::Immediate));
    EXPECT_EQ(sim.effectGraphs, std::vector{other});
    EXPECT_EQ(queued.get(), nullptr);
    EXPECT_TRUE(sim.onFastUnload(&range));
}

}  // namespace
}  // namespace vorn
