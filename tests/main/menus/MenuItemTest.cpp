/*
 * Drives a single menu item through its active, selected and locked states and reads the result
 * back from the input values it keeps for an effect. No effect is at work here, so the tests see
 * the item's own bookkeeping: the guards on state changes, a pulse that runs down as it is read,
 * and scrolling through a range of textures.
 */
#include "main/menus/MenuItem.h"

#include "support/World.h"

#include <gmock/gmock.h>

namespace game {
namespace {

class MenuItemTest : public support::WorldTest {
protected:
    MenuItem item{"menus/hud/fx_missing", plim::CellID{}, true, false};
};

TEST_F(MenuItemTest, StateChangesKeepToTheirGuards) {
    EXPECT_EQ(item.getInput(kInputActive), 1.0f);
    item.lock(3);
    EXPECT_EQ(item.getInput(kInputSelection), 1.0f) << "locking needs no selection";
    item.select(1);
    item.deselect(1);
    EXPECT_EQ(item.getInput(kInputSelection), 1.0f) << "a locked item is neither selected nor deselected";
    // The selection input holds 1 while locked and 0.5 while selected but not locked, so unlocking
    // falls back to selected. The argument lands in the parameter input.
    item.unlock(2);
    EXPECT_EQ(item.getInput(kInputSelection), 0.5f);
    EXPECT_EQ(item.getInput(kInputParameter), 2.0f);

    item.deactivate(4);
    item.deactivate(5);
    EXPECT_EQ(item.getInput(kInputParameter), 4.0f) << "a refused change leaves input 8 alone";
    item.lock(6);
    EXPECT_FALSE(item.isLocked());
}

TEST_F(MenuItemTest, APulseReachesTheEffectOnSixReads) {
    item.setInput(kInputPulse, 1.0f);
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        vorn::EffectIOArray inputs{};
        // Reading is what uses the pulse up: six calls copy it into the array, and from the
        // seventh on the slot stays 0.
        item.getEffectIOArrayInput(&inputs);
        seen.push_back(inputs[kInputPulse]);
    }
    EXPECT_THAT(seen, testing::ElementsAre(1, 1, 1, 1, 1, 1, 0, 0));
}

TEST_F(MenuItemTest, ScrollingWrapsOrRefuses) {
    item.setTexture(3);
    EXPECT_TRUE(item.scroll(0, 3, MenuItemDirection::Up, true, 1));
    EXPECT_EQ(item.getTexture(), 0);
    EXPECT_FALSE(item.scroll(0, 3, MenuItemDirection::Down, false, 1));
    EXPECT_EQ(item.getTexture(), 0);
    EXPECT_EQ(item.getInput(kInputScrollDirection), -1.0f) << "the direction is set even when refused";
}

TEST_F(MenuItemTest, WithoutAnEffectTheLookSettersDoNothing) {
    item.load(MenuItemDirection::InPlace, {});
    item.setAlpha(0.5f);
    item.overrideTexture("interface/hud/letterbox.tif", "node");
    EXPECT_TRUE(item.isIdle());
    item.flyOff(MenuItemDirection::InPlace);
    EXPECT_EQ(item.getInput(kInputFlyDirection), 2.0f);
    EXPECT_EQ(item.getInput(kInputFlyTrigger), 1.0f);
}

}  // namespace
}  // namespace game
