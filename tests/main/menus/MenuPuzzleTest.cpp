/*
 * Checks which puzzle pages the global piece counts reveal, how the focus moves through the nine
 * pages and when the puzzle menu accepts cancel. Tests that need pieces write the counts into
 * globals first, and the fixture clears them afterwards so that they do not reach the next test.
 */
#include "main/menus/MenuPuzzle.h"

#include "main/framework/Globals.h"
#include "MenuWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using testing::MenuWorldTest;
using State = MenuPuzzle2::State;

class MenuPuzzleTest : public MenuWorldTest {
protected:
    ~MenuPuzzleTest() override { globals.puzzlePieceCounts = {}; }

    MenuPuzzle2& openShown() {
        MenuPuzzle2& menu = open(createPuzzleMenu());
        step(30);
        EXPECT_EQ(menu.getState(), State::Shown);
        return menu;
    }
};

TEST_F(MenuPuzzleTest, PagesAreRevealedByTwentyFivePiecesOfTheirKind) {
    globals.puzzlePieceCounts = {50, 24, 75, 25, 0};
    // A count of 50 reveals pages 1 and 2 but not 3, which needs 75, and 24 falls one short of
    // revealing page 4. Pages 0 and 10 lie outside the range and count as hidden.
    const bool revealed[] = {false, true, true, false, false, true, true, true, true, false, false};
    for (int page = 0; page <= 10; ++page)
        EXPECT_EQ(isPuzzlePageRevealed(page), revealed[page]) << page;
}

TEST_F(MenuPuzzleTest, BrowsingStopsAtBothEndsAndShowsOnlyRevealedPages) {
    globals.puzzlePieceCounts = {50, 0, 0, 0, 0};
    MenuPuzzle2& menu = openShown();
    MenuPuzzleItem& item = *menu.getItem();
    EXPECT_EQ(item.getInput(kInputFree6), 1);
    EXPECT_EQ(item.getInput(kInputScrollDirection), 1);
    push(0, 1);
    EXPECT_EQ(menu.getFocus(), 1);
    push(1, 0);
    EXPECT_EQ(item.getInput(kInputScrollDirection), 2);
    push(0, -1);
    EXPECT_EQ(menu.getFocus(), 3);
    EXPECT_EQ(item.getInput(kInputScrollDirection), 0) << "page 3 needs 75";
    for (int i = 0; i < 8; ++i)
        push(0, -1);
    EXPECT_EQ(menu.getFocus(), 9);
}

TEST_F(MenuPuzzleTest, CancelIsIgnoredUntilTheMenuIsShownAndThenFadesBackToDone) {
    MenuPuzzle2& menu = open(createPuzzleMenu());
    step(4);
    ASSERT_LT(menu.getState(), State::Shown);
    // This press is dropped, not kept for later: the menu still reaches Shown, and it takes a
    // second press to close it.
    press(kesh::Button::B);
    step(30);
    ASSERT_EQ(menu.getState(), State::Shown);
    press(kesh::Button::B);
    EXPECT_EQ(menu.getState(), State::Unloading);
    step(30);
    EXPECT_EQ(level.getActiveMenu(), nullptr);
}

}  // namespace
}  // namespace game
