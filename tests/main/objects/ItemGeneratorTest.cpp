/*
 * Runs a generator node with an item as its subject and looks for the item through the collision
 * tree, as a pickup query would. Each test ticks the graph, fetches the item with dropped() and
 * holds it weakly, so that the item's end can be seen.
 */
#include "elem/vorn/world/SimCollision.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/framework/Globals.h"
#include "main/items/Item.h"
#include "main/objects/CritterGeneratorNode.h"
#include "support/game/ObjectsTest.h"

namespace game {
namespace {

class ItemGeneratorTest : public ObjectsTest {
protected:
    // Health starts at 5 of 10, which leaves room for a heart to raise it.
    ItemGeneratorTest() {
        initPigNodesModule();
        resetPuzzlePieceCount();
        addGraph("fx/items/health/fx_health", R"({"transform", "root"})");
        globals.maxGroupHealth = 10;
        globals.setGroupHealth(5);
    }
    ~ItemGeneratorTest() override { cleaner.purge(); }

    /// The item that answers a pickup query anywhere near the origin.
    Item* dropped() {
        // The cast gives null if the thing hit is not an Item, so callers check the result first.
        vorn::SimCollisionResult hit;
        const kesh::BoundingBox around = kesh::BoundingBox::around({0, 0, 0}, 10);
        if (!thingTree.collideBox(nullptr, around, Item::kPickupMask, &hit))
            return nullptr;
        return dynamic_cast<Item*>(hit.hitThing);
    }
};

TEST_F(ItemGeneratorTest, AnItemDropMakesOneItemAtItsPlaceAndAnotherOnceItIsTaken) {
    start(R"({"transform", "shelf", translate = {2, 0, 0},
              {"critterGenerator", "drop", subject = "item:health", localPosition = {0, 1, 0.5}}})");
    tick();
    const kesh::WeakPtr<Item> heart = dropped();
    ASSERT_TRUE(heart);
    // The shelf's (2, 0, 0) plus the local (0, 1, 0.5) gives the centre (2, 1, 0.5).
    EXPECT_EQ(heart->getBooBounds(), kesh::BoundingBox::around({2, 1, 0.5f}, Item::DEFAULT_ITEM_COLLISION));
    tick();
    EXPECT_EQ(dropped(), heart.get()) << "no second one while the first lives";

    heart->onPickup(nullptr);
    // The purge destroys the taken item, which clears the weak pointer; the tick after it lets the
    // generator make the next one.
    cleaner.purge();
    tick();
    EXPECT_FALSE(heart);
    EXPECT_NE(dropped(), nullptr);
    EXPECT_EQ(globals.getGroupHealth(), 6.0f);
}

TEST_F(ItemGeneratorTest, AGluedItemFollowsTheGenerator) {
    start(R"({"transform", "shelf", translate = {2, 0, 0},
              {"critterGenerator", "drop", subject = "item:health", g2g = 1}})");
    tick();
    const kesh::WeakPtr<Item> heart = dropped();
    ASSERT_TRUE(heart);
    set("shelf.translateX", -3);
    tick();
    EXPECT_EQ(heart->getBooBounds(), kesh::BoundingBox::around({-3, 0, 0}, Item::DEFAULT_ITEM_COLLISION));
}

}  // namespace
}  // namespace game
