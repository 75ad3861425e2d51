/*
 * Checks how an inventory read from a Lua table counts components, decides whether an item is held
 * and mirrors its state in shared values. A script first sets the global inventory table, then
 * init builds the items from it, and collecting, dropping or acquiring changes the counts. Shared
 * values outlast a reset, and the component counts can be rebuilt from them. The fixture owns its
 * inventory, except in the debug option's test, which works on the global one and empties it
 * before and after.
 */
#include "main/items/Inventory.h"

#include "elem/vorn/script/SharedValue.h"
#include "main/levels/GameLevel.h"
#include "support/LuaState.h"

#include <gtest/gtest.h>

namespace {

// Returns -1 when no value of that name exists, so a test can tell "not written yet" from a stored
// 0.
float sharedValue(const char* name) {
    const vorn::SharedValue* value = vorn::SharedValue::find(name);
    return value ? value->value : -1.0f;
}

class InventoryTest : public testing::Test {
protected:
    // The script has to run before init, which builds the items from the table as it stands at
    // that moment.
    void read(const char* table) {
        lua.run(table);
        inventory.init();
    }

    support::LuaState lua;
    game::Inventory inventory;
};

// The numbering skips component3 to show that a gap does not end the reading, and component20 lies
// just past the last number read. Only heel asks for a save.
constexpr char kBoots[] = R"(inventory = {
    boots = { pathname = "models/boots",
        component1 = { name = "lace", quantity = 2 },
        component2 = { name = "sole", quantity = 1, hud_code = 1 },
        component4 = { name = "heel", quantity = 1, pathname = "screens/heel", save_after_pickup = 1 },
        component20 = { name = "ghost", quantity = 5 } },
    jumper = {},
})";

TEST_F(InventoryTest, ReadsNumberedComponentsUpToNineteenInOrder) {
    read(kBoots);
    EXPECT_EQ(inventory.getNumComponentRequired("boots"), 3);
    EXPECT_STREQ(inventory.getComponentName("boots", 0), "lace");
    EXPECT_STREQ(inventory.getComponentName("boots", 1), "sole");
    // Indices are packed: component4 is the third one found, so it answers to index 2, not 3.
    EXPECT_STREQ(inventory.getComponentName("boots", 2), "heel");
    EXPECT_EQ(inventory.getComponentName("boots", 3), nullptr);
    EXPECT_EQ(inventory.getParentItemName("ghost"), nullptr);
    EXPECT_STREQ(inventory.getParentItemName("heel"), "boots");
    EXPECT_STREQ(inventory.getItemModelPath("boots"), "models/boots");
    EXPECT_EQ(inventory.getHudCode("sole"), 1);
    // Without components an item is held from the start.
    EXPECT_EQ(inventory.getNumComponentRequired("jumper"), 0);
    // An empty table requires nothing, so the item counts as complete without any pickup.
    EXPECT_EQ(inventory.getItemQuantity("jumper"), 1);
}

TEST_F(InventoryTest, AnItemIsHeldOnceEveryComponentHasItsCount) {
    read(kBoots);
    inventory.collectComponent("lace", 2);
    EXPECT_EQ(inventory.getItemQuantity("boots"), 0);
    // Two laces complete only one of three components, so no shared value for the item has been
    // written.
    EXPECT_EQ(sharedValue("boots"), -1.0f);
    inventory.collectComponent("sole", 1);
    inventory.collectComponent("heel", 1);
    EXPECT_EQ(inventory.getItemQuantity("boots"), 1);
    EXPECT_EQ(sharedValue("boots"), 1.0f);
    EXPECT_EQ(sharedValue("component_lace"), 2.0f);
    EXPECT_EQ(inventory.getComponentQuantity("lace"), 2);

    // Leaves 2 - 1 = 1 lace where two are required, so the item is no longer held.
    inventory.dropComponent("lace", 1);
    EXPECT_EQ(inventory.getItemQuantity("boots"), 0);
    EXPECT_EQ(sharedValue("component_lace"), 1.0f);
    // Dropping rewrites the component's shared value but leaves the item's at 1, so the two can
    // disagree.
    EXPECT_EQ(sharedValue("boots"), 1.0f);
}

TEST_F(InventoryTest, OnlyAComponentMarkedSoAsksForASaveAtTheNextLevel) {
    read(kBoots);
    // The flag is global, so its earlier value is kept here and put back at the end.
    const bool before = game::gSaveInNextLevel;
    game::gSaveInNextLevel = false;
    inventory.collectComponent("lace", 1);
    inventory.collectComponent("sole", 1);
    EXPECT_FALSE(game::gSaveInNextLevel);
    inventory.collectComponent("heel", 1);
    EXPECT_TRUE(game::gSaveInNextLevel);
    game::gSaveInNextLevel = before;
}

TEST_F(InventoryTest, ResetKeepsTheSavedValuesAndLoadingRebuildsTheCounts) {
    read(kBoots);
    inventory.collectComponent("lace", 2);
    inventory.collectComponent("sole", 1);
    // Fills in the missing heel without collecting it: its count becomes 1, but component_heel is
    // not written.
    inventory.acquireItem("boots");
    EXPECT_EQ(inventory.getComponentQuantity("heel"), 1);
    EXPECT_EQ(sharedValue("component_heel"), -1.0f);

    inventory.reset();
    EXPECT_EQ(inventory.getItemQuantity("boots"), 0);
    EXPECT_EQ(sharedValue("boots"), 1.0f);

    // Counts come back from the component values alone. The heel has none, so it returns as 0 even
    // though it was held before the reset.
    inventory.updateFromGameStates();
    EXPECT_EQ(inventory.getComponentQuantity("lace"), 2);
    EXPECT_EQ(inventory.getComponentQuantity("sole"), 1);
    EXPECT_EQ(inventory.getComponentQuantity("heel"), 0);
}

TEST_F(InventoryTest, UnknownNamesChangeNothingAndAnswerNothing) {
    // The entry with a numeric key is skipped. The flute stays although its component has no name,
    // which then reads as an empty string, not null.
    read(R"(inventory = { [1] = { component1 = { name = "numbered", quantity = 1 } },
                          flute = { component1 = { quantity = 1 } } })");
    EXPECT_EQ(inventory.items.size(), 1u);
    EXPECT_STREQ(inventory.getComponentName("flute", 0), "");

    inventory.collectComponent("nothing", 3);
    inventory.dropComponent(nullptr, 1);
    inventory.acquireItem("nothing");
    EXPECT_EQ(vorn::SharedValue::find("component_nothing"), nullptr);
    EXPECT_EQ(inventory.getItemQuantity(nullptr), 0);
    EXPECT_EQ(inventory.getItemQuantity(""), 0);
    EXPECT_EQ(inventory.getItemQuantity("nothing"), 0);
    EXPECT_EQ(inventory.getComponentQuantity("nothing"), 0);
    EXPECT_EQ(inventory.getComponentName("nothing", 0), nullptr);
    EXPECT_EQ(inventory.getItemModelPath("nothing"), nullptr);
    EXPECT_EQ(inventory.getHudCode("nothing"), 0);
    EXPECT_EQ(inventory.getNumComponentRequired("nothing"), 0);
}

TEST_F(InventoryTest, AbsentTableIsEmpty) {
    inventory.init();
    EXPECT_TRUE(inventory.items.empty());
    // A global that is not a table is treated like an absent one.
    read("inventory = 5");
    EXPECT_TRUE(inventory.items.empty());
}

TEST_F(InventoryTest, LongNamesAreKeptAsTheirFirst29Characters) {
    // The name has 36 characters. The 29 that are kept are the 26 letters and "012", and a lookup
    // by the full name still finds the count.
    read(R"(inventory = { item = { component1 = { name = "abcdefghijklmnopqrstuvwxyz0123456789", quantity = 1 } } })");
    inventory.collectComponent("abcdefghijklmnopqrstuvwxyz012", 1);
    EXPECT_EQ(inventory.getComponentQuantity("abcdefghijklmnopqrstuvwxyz0123456789"), 1);
    EXPECT_STREQ(inventory.getComponentName("item", 0), "abcdefghijklmnopqrstuvwxyz012");
}

TEST_F(InventoryTest, DebugOptionAcquiresTheInventionsAndEquipsThem) {
    lua.run(kBoots);
    lua.run(R"(inventory.bopper = { component1 = { name = "glove", quantity = 1 } })");
    // The debug option acts on the global inventory, so the fixture's own would show no change.
    game::Inventory* global = game::Inventory::getGlobalInventory();
    *global = {};
    global->init();
    game::DebugToggleAllInventions(0);
    EXPECT_EQ(global->getItemQuantity("bopper"), 0);
    game::DebugToggleAllInventions(1);
    EXPECT_EQ(global->getItemQuantity("bopper"), 1);
    EXPECT_EQ(global->getItemQuantity("boots"), 1);
    EXPECT_EQ(sharedValue("bopper_equipped"), 1.0f);
    // This value is set although the table defines no popper.
    EXPECT_EQ(sharedValue("popper_equipped"), 1.0f);
    *global = {};
}

}  // namespace
