#include "main/objects/CritterGeneratorNode.h"

#include "elem/kesh/memory/StackMem.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/items/Item.h"
#include "support/Near.h"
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
    EXPECT_NEAR(made[0]->getPos().z, 5.0f, 1e-4f);
}

}  // namespace
}  // namespace game
