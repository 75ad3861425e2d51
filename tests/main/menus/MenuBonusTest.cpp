/*
 * Works the bonus movie grid and the world map with stick pushes and button presses, then checks
 * the focused item, its lock and the level switch that accept signals. Locks follow shared script
 * values, which a test sets before it opens the menu. A choice also leaves a number in
 * g_fromFEndPageID, 1 from the movies and 2 from the map.
 */
#include "main/menus/MenuBonus.h"

#include "elem/vorn/script/SharedValue.h"
#include "main/save/SaveGame.h"
#include "MenuWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using testing::MenuWorldTest;

class MenuBonusTest : public MenuWorldTest {
protected:
    // The shared values sit in a static table, so it is reset to keep one test's unlocks out of
    // the next.
    MenuBonusTest() { vorn::SharedValue::resetTable(); }
    ~MenuBonusTest() override {
        sim.signals.pendingLevelSwitch = nullptr;
        g_fromFEndPageID = 0;
    }

    void share(const char* name, float value) { vorn::SharedValue::findOrCreate(name)->value = value; }
};

TEST_F(MenuBonusTest, TheStickMovesRowsOfThreeAndSidewaysOnTheEdgeRows) {
    struct Move {
        float x, y;
        int selection;
    };
    MenuBonus& menu = open(std::make_unique<MenuBonus>());
    step(2);
    // Each move starts from the selection the last one left, so the order matters. A step between
    // rows changes the selection by 3, as in 0, 3, 6, and on the edge rows it changes by 1 until
    // it stops at 0 or 8.
    const Move moves[] = {
        {0, 1, 0},   // up on the top row stays
        {0, -1, 3},  // a row down
        {0, -1, 6},  // and another
        {1, 0, 7},   //
        {0, -1, 8},  // down on the bottom row moves right
        {0, -1, 8},  // and stops at the end
        {0, 1, 5},   // a row up
        {0, 1, 2},   // and up to the top row
        {0, 1, 1},   // where up moves left
        {0, 1, 0},
    };
    for (const Move& move : moves) {
        push(move.x, move.y);
        EXPECT_EQ(menu.getSelection(), move.selection) << move.x << " " << move.y;
        EXPECT_EQ(menu.getItem()->getFocus(), move.selection);
    }
}

TEST_F(MenuBonusTest, AnUnlockedMoviePlaysAndALockedOneDoesNot) {
    lua.run(R"(helptext = { generic = { mnu_bonus2 = { text = "The cellar" } } })");
    share("component_present2", 1);
    MenuBonus& menu = open(std::make_unique<MenuBonus>());
    step(2);
    press(kesh::Button::A);
    EXPECT_EQ(sim.signals.pendingLevelSwitch, nullptr);
    // No text is defined for the first movie, so the item shows the lookup path itself.
    EXPECT_STREQ(menu.getItem()->getText(), "helptext.generic.mnu_bonus1");
    push(1, 0);
    EXPECT_STREQ(menu.getItem()->getText(), "The cellar");
    EXPECT_TRUE(menu.getItem()->isUnlocked());
    press(kesh::Button::A);
    ASSERT_NE(sim.signals.pendingLevelSwitch, nullptr);
    EXPECT_STREQ(sim.signals.pendingLevelSwitch->level.c_str(), "loc/movies/english/bonus002");
    EXPECT_EQ(g_fromFEndPageID, 1);
}

TEST_F(MenuBonusTest, TheWorldMapNeedsAnAreaFinishedExactlyAndCancelCloses) {
    share("grusklevel_complete", 1);
    share("pellam_complete", 0.5f);
    MenuWorldMap& menu = open(std::make_unique<MenuWorldMap>());
    step(2);
    EXPECT_TRUE(menu.getItem()->isUnlocked());
    push(0, -1);
    EXPECT_FALSE(menu.getItem()->isUnlocked()) << "partly complete is locked";
    EXPECT_EQ(menu.getItem()->getTexture(), 1);
    press(kesh::Button::A);
    EXPECT_EQ(sim.signals.pendingLevelSwitch, nullptr);
    // Left undoes the move down and returns to the finished area.
    push(-1, 0);
    press(kesh::Button::A);
    ASSERT_NE(sim.signals.pendingLevelSwitch, nullptr);
    EXPECT_STREQ(sim.signals.pendingLevelSwitch->level.c_str(), "levels/act1/dining_room");
    EXPECT_STREQ(sim.signals.pendingLevelSwitch->location.c_str(), "plBackToGrusks");
    EXPECT_EQ(g_fromFEndPageID, 2);

    // Cancel resets the page id at the press, while the menu is checked for having gone after two
    // more steps.
    press(kesh::Button::B);
    EXPECT_EQ(g_fromFEndPageID, 0);
    step(2);
    EXPECT_EQ(level.getActiveMenu(), nullptr);
}

}  // namespace
}  // namespace game
