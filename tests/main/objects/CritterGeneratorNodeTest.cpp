/*
 * Checks what a generator node makes and where it puts it, for an item and for a character. Both
 * fixtures register the node types, load a small level graph and tick it, then search the world
 * for what was made. Positions add up from the parent transform, the generator's local position
 * and its points.
 */
#include "main/objects/CritterGeneratorNode.h"

#include "elem/kesh/memory/StackMem.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/critter/Critter.h"
#include "main/items/Item.h"
#include "support/Near.h"
#include "support/game/GuardWorld.h"
#include "support/game/ObjectsTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

class CritterGeneratorNodeTest : public ObjectsTest {
protected:
    CritterGeneratorNodeTest() {
        initPigNodesModule();
        addGraph("fx/items/health/fx_health", R"({"transform", "root"})");
    }

    // Finds what lies in a box about the origin and keeps the items. The pointers are not owned,
    // so the test asks again after more ticks.
    std::vector<Item*> items() const {
        kesh::StackArray<vorn::Thing*> things;
        sim.thingTree->find(kesh::BoundingBox::around({}, 100.0f), things);
        std::vector<Item*> found;
        for (vorn::Thing* thing : things)
            if (auto* item = dynamic_cast<Item*>(thing))
                found.push_back(item);
        return found;
    }
};

TEST_F(CritterGeneratorNodeTest, AnItemDropMakesOneItemThatAGluedDropCarriesAlong) {
    resetPuzzlePieceCount();
    // The item: prefix chooses an item, and the rest becomes its name.
    start(R"({"transform", "lift", {"critterGenerator", "drop", subject = "item:health", g2g = 1,
                                    localPositionX = 2, points = {{0, 0, 0}}}})");
    tick(5);
    std::vector<Item*> made = items();
    ASSERT_EQ(made.size(), 1u) << "one item, however often the drop runs";
    EXPECT_STREQ(made[0]->name.c_str(), "health");
    EXPECT_THAT(made[0]->getPos(), support::isNear({2, 0, 0}));

    set("lift.translateZ", 5);
    tick(2);
    made = items();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_THAT(made[0]->getPos(), support::isNear({2, 0, 5})) << "carried along at the generator's own place";
}

class CritterGeneratorPlacementTest : public GuardWorldTest {
protected:
    // The anchor 1 below the centre is what lifts the character in the placement test.
    void SetUp() override {
        defineSpecies(R"(species = {roamer = {resourceName = "guard", baseCollisionRadius = 0.5, anchorZ = -1}})");
        initPigNodesModule();
    }
    // Unloads the level while the fixture is still whole.
    void TearDown() override { unloadLevel(); }

    // The graph must be named level and hold a generator called gen, for the cast is dereferenced
    // unchecked. EXPECT_TRUE is used because a gtest ASSERT cannot return from a function with a
    // result.
    CritterGeneratorNode& load(const char* graph) {
        disc.load(graph);
        sim.levelGraph = new vorn::NodeGraph(&gameScheduler, 9);
        EXPECT_TRUE(sim.levelGraph->init(vorn::findResource<plim::NodeGraphResource>("level"), nullptr, {}, nullptr,
                                         sim.highPriAllocator));
        return *dynamic_cast<CritterGeneratorNode*>(sim.levelGraph->getNodeByName("gen"));
    }
};

TEST_F(CritterGeneratorPlacementTest, CharactersAndPathPointsStandAboutTheGeneratorsOwnPlace) {
    CritterGeneratorNode& generator = load(R"(file:graph{name = "level",
        {"transform", "room", translate = {10, 0, 0},
         {"critterGenerator", "gen", subject = "roamer", localPosition = {2, 1, 0}, points = {{0, 0, 1}, {0, 3, 1}}}}})");
    // The generator is at (10, 0, 0) + (2, 1, 0) = (12, 1, 0), and point 1 adds (0, 3, 1). With
    // two points, path index 2 wraps to 0, whereas getPoint does not wrap.
    EXPECT_THAT(generator.getPoint(1), support::isNear({12, 4, 1}));
    EXPECT_THAT(generator.getPathPoint(2).position, support::isNear({12, 1, 1})) << "a path wraps round";
    EXPECT_THAT(generator.getPoint(2), support::isNear({12, 1, 0})) << "past the points: the generator's place";

    tick(2);
    // The first character starts at point 0, (12, 1, 1), and the anchor adds 1 to z.
    Critter* made = Critter::findByGenerator("gen", 0);
    ASSERT_NE(made, nullptr);
    // Raised by the anchor's depth, with a random offset of at most a hundredth.
    EXPECT_THAT(made->getPosition(), support::isNear({12, 1, 2}, 0.02f));
}

}  // namespace
}  // namespace game
