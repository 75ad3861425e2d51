// What the level's props give and take: broken crates leave items, pickups fill the inventory, apples answer the
// inhaler.
#include "main/critter/WendleDamageMessage.h"
#include "main/items/InventionData.h"
#include "main/items/Inventory.h"
#include "main/items/Item.h"
#include "main/objects/Breakable.h"
#include "main/objects/PlatformKinds.h"
#include "support/game/ObjectsTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

class LevelObjectsTest : public ObjectsTest {
protected:
    // The factory registration is global, so the destructor sets it back to null. The graph is the
    // effect a heart needs when the crate spawns one.
    LevelObjectsTest() {
        vorn::registerPlatformFactory(nullptr, WendlePlatform::factory);
        addGraph("fx/items/health/fx_health", R"({"transform", "root"})");
    }
    ~LevelObjectsTest() override { vorn::registerPlatformFactory(nullptr, nullptr); }
};

/// Keeps what it is told.
struct Listener : vorn::MessageHandler {
    // Stores a copy of the base message only. Type and sender survive, but whatever a derived
    // message adds is cut off.
    void onMessage(const vorn::Message& message) override { heard.push_back(message); }
    std::vector<vorn::Message> heard;
};

TEST_F(LevelObjectsTest, ABrokenCrateLeavesItsItemWhereItStood) {
    lua.run("breakables = {crate = {hitpoints = 1, spawn = 'health'}}");
    // Reads the breakables table, so it comes after the script and before the crate is started.
    // The uninit at the end is its counterpart.
    Breakable::init();
    start(R"({"transform", "place", translate = {3, 4, 0},
              {"platform", "crate", type = "luabreakable", custom = {wendleBreakable = "crate"}}})");
    Toucher attacker(feature::kTobrek);
    // One point of damage equals the crate's one hitpoint, so a single blow breaks it.
    platform("crate").onMessage(WendleDamageMessage(&attacker, {}, 1, DamageType::Bopper, {}));
    kesh::StackArray<vorn::Thing*> found;
    // The search may return other things near the spot, so the heart is picked out by its type.
    thingTree.find({3, 4, 0}, 0.1f, found);
    const auto item = std::find_if(found.begin(), found.end(),
                                   [](vorn::Thing* thing) { return dynamic_cast<HealthPickup*>(thing) != nullptr; });
    // Has to stop the test here, because the next line dereferences the iterator.
    ASSERT_NE(item, found.end());
    EXPECT_EQ((*item)->getCellPosition(), kesh::Vec3f(3, 4, 0));
    Breakable::uninit();
}

TEST_F(LevelObjectsTest, APickupAddsTheComponentItsTypeNames) {
    lua.run("inventory = {gearbox = {component1 = {name = 'gear', quantity = 2}}}");
    // Pickups add to the global inventory, which other tests may have filled, so it is rebuilt and
    // its counts cleared first.
    Inventory& inventory = *Inventory::getGlobalInventory();
    inventory.init();
    inventory.reset();
    // The word after "pickup" in the type names the component. The custom value lets the same
    // platform give it again on the second press.
    start(R"({"platform", "again", type = "pickup gear", custom = {wendlePickupReAttainability = 1}})");
    Toucher child(feature::kMaren);
    for (int press = 0; press < 2; ++press)
        platform("again").onMessage(vorn::ActionButtonMessage(&child, 1.0f, true));
    EXPECT_EQ(inventory.getComponentQuantity("gear"), 2);
    // Two presses give 2 gears, exactly the quantity the gearbox requires.
    EXPECT_EQ(inventory.getItemQuantity("gearbox"), 1);
}

TEST_F(LevelObjectsTest, ARottenAppleAnswersOnceItHasBeenInhaledLongerThanTheDelay) {
    lua.run("inventions = {inhaler = {inhaleDelay = 2}, bopper = {}}");
    // Takes the delay from the table, so it must run after the script.
    InventionData::init();
    start(R"({"platform", "apple", type = "rottenapple"})");
    auto& apple = platform<RottenApple>("apple");
    EXPECT_EQ(apple.getAmmoType().param1, 3);
    Listener inhaler;
    // With a delay of 2, the first two messages bring no answer and the third exceeds it. The
    // world does not tick in between, so the messages alone are counted.
    for (int tick = 0; tick < 3; ++tick)
        apple.onMessage(InhaleMessage(nullptr, &inhaler));
    ASSERT_EQ(inhaler.heard.size(), 1u);
    EXPECT_EQ(inhaler.heard[0].type, vorn::MessageType::InhaleAnswer);
    EXPECT_EQ(inhaler.heard[0].sender, &apple);
}

}  // namespace
}  // namespace game
