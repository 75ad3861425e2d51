/*
 * Drives the pause menu through its pages: the pause page, the options, the quit question and the
 * puzzle menu opened over it. The fixture sets known options, loads the texts and offers helpers
 * that open the menu and wait for a page. Choices go straight into the shared g_TitleOptions,
 * which the tests read along with the cursor and the menu on top of the level. Music volume, help
 * text and the controller flag are changed while the menu is open and have to come back when it
 * closes.
 */
#include "main/menus/MenuPause.h"

#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/script/GameStateVar.h"
#include "main/frontend/TitleOptions.h"
#include "main/hud/TextManager.h"
#include "main/menus/MenuPauseItem.h"
#include "main/menus/MenuPuzzle.h"
#include "main/save/SaveGame.h"
#include "MenuWorld.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using testing::MenuWorldTest;
using State = MenuPause::State;

class MenuPauseTest : public MenuWorldTest {
protected:
    MenuPauseTest() {
        // Medium music and low sound leave room for a step in either direction, and the music has
        // to be above off for its muting to show.
        g_TitleOptions.setMusicVolume(MenuPauseItem::VOLUME_MED);
        g_TitleOptions.setSoundEffectsVolume(MenuPauseItem::VOLUME_LOW);
        g_TitleOptions.setRumbleEnable(true);
        MenuPause::loadStrings();
        screen.emplace();
    }

    /// Opens the menu and waits until the pause page takes input.
    MenuPause& openPause(bool singleEntry = false) {
        MenuPause& menu = open(std::make_unique<MenuPause>(singleEntry));
        step(8);
        EXPECT_EQ(menu.getState(), State::PausePage);
        return menu;
    }
    void down(int times = 1) {
        for (int i = 0; i < times; ++i)
            push(0, -1);
    }
    void settle(MenuPause& menu, State expected) {
        step(6);
        EXPECT_EQ(menu.getState(), expected);
    }
};

TEST_F(MenuPauseTest, TheCursorStaysOnEachPageAndTheOptionsPageOpensOnTheMusicRow) {
    MenuPause& menu = openPause();
    push(0, 1);
    EXPECT_EQ(menu.getCursor(), MenuPauseItem::RowResume) << "no wrap upwards";
    down(6);
    EXPECT_EQ(menu.getCursor(), MenuPauseItem::RowQuit) << "no wrap downwards";
    push(0, 1);
    press(kesh::Button::A);
    settle(menu, State::OptionsPage);
    EXPECT_EQ(menu.getCursor(), MenuPauseItem::RowMusic);
    down(5);
    EXPECT_EQ(menu.getCursor(), MenuPauseItem::RowRumble);
    press(kesh::Button::A);
    settle(menu, State::PausePage);
    EXPECT_EQ(menu.getCursor(), MenuPauseItem::RowOption) << "back on the row that opened the options";
}

TEST_F(MenuPauseTest, CancelOnTheOptionsPageUndoesTheChangesButPauseKeepsThem) {
    MenuPause& menu = openPause();
    down(3);
    press(kesh::Button::A);
    settle(menu, State::OptionsPage);
    down();
    push(1, 0);
    EXPECT_EQ(g_TitleOptions.soundEffectsVolume, MenuPauseItem::VOLUME_MED) << "one step up from low, at once";
    press(kesh::Button::B);
    EXPECT_EQ(g_TitleOptions.soundEffectsVolume, MenuPauseItem::VOLUME_LOW);
    settle(menu, State::PausePage);
    EXPECT_EQ(menu.getCursor(), MenuPauseItem::RowOption);

    press(kesh::Button::A);
    settle(menu, State::OptionsPage);
    down(2);
    push(-1, 0);
    EXPECT_FALSE(g_TitleOptions.rumbleEnable);
    press(kesh::Button::Start);
    EXPECT_EQ(menu.getState(), State::Leaving);
    step(8);
    EXPECT_EQ(level.getActiveMenu(), nullptr);
    EXPECT_FALSE(g_TitleOptions.rumbleEnable) << "pause closes without restoring";
}

TEST_F(MenuPauseTest, TheMusicPlaysOnlyWhileItsRowIsHighlightedAndComesBackAtTheEnd) {
    MenuPause& menu = openPause();
    // The menu silences the music through the same value that holds the player's choice, so it has
    // to remember the chosen level elsewhere: medium for the first preview, high after the push,
    // and high again in the options once the menu has gone.
    EXPECT_EQ(g_TitleOptions.musicVolume, MenuPauseItem::VOLUME_OFF);
    down(3);
    press(kesh::Button::A);
    settle(menu, State::OptionsPage);
    EXPECT_EQ(g_TitleOptions.musicVolume, MenuPauseItem::VOLUME_MED) << "the preview of the chosen level";
    push(1, 0);
    step();
    EXPECT_EQ(g_TitleOptions.musicVolume, MenuPauseItem::VOLUME_HIGH);
    push(1, 0);
    EXPECT_EQ(menu.getItem()->getMusicIndex(), 3) << "held at high";
    down();
    EXPECT_EQ(g_TitleOptions.musicVolume, MenuPauseItem::VOLUME_OFF);
    press(kesh::Button::Start);
    step(8);
    EXPECT_EQ(g_TitleOptions.musicVolume, MenuPauseItem::VOLUME_HIGH);
}

TEST_F(MenuPauseTest, OverAPausableMenuOnlyResumeIsOfferedAndTheStickDoesNothing) {
    MenuPause& menu = openPause(true);
    down(2);
    EXPECT_EQ(menu.getCursor(), MenuPauseItem::RowResume);
    press(kesh::Button::A);
    EXPECT_EQ(menu.getState(), State::Leaving);
    step(8);
    EXPECT_EQ(level.getActiveMenu(), nullptr);
}

TEST_F(MenuPauseTest, QuitAsksFirstAndThenGoesToTheSplashScreen) {
    // Starts from a page other than 0, so that the reset made on quitting can be seen.
    g_fromFEndPageID = 3;
    MenuPause& menu = openPause();
    down(4);
    press(kesh::Button::A);
    settle(menu, State::QuitConfirm);
    EXPECT_EQ(menu.getCursor(), MenuPauseItem::RowNo) << "no is the default";
    press(kesh::Button::A);
    settle(menu, State::PausePage);
    EXPECT_EQ(menu.getCursor(), MenuPauseItem::RowQuit);
    EXPECT_EQ(sim.signals.pendingLevelSwitch, nullptr);

    // Answering no has put the cursor back on Quit, so a second press asks again without any move.
    // One push up from No then reaches the answer that quits.
    press(kesh::Button::A);
    settle(menu, State::QuitConfirm);
    push(0, 1);
    press(kesh::Button::A);
    ASSERT_NE(sim.signals.pendingLevelSwitch, nullptr);
    EXPECT_STREQ(sim.signals.pendingLevelSwitch->level.c_str(), "loc/levels/english/splash_screen");
    EXPECT_EQ(g_fromFEndPageID, 0);
    sim.signals.pendingLevelSwitch = nullptr;
}

TEST_F(MenuPauseTest, TheMenuHasItsOwnHelpTextAndHoldsTheScriptsControllerFlag) {
    vorn::HelpTextManager* world = TextManager::make(&menuScheduler);
    vorn::GameStateVar::set("ignoreController", 1);
    openPause();
    EXPECT_NE(sim.helpText.get(), world);
    // The flag is raised again while the menu is open. The next update puts it back to 0, or the
    // menu would ignore its own buttons; the 1 returns once the menu has closed.
    vorn::GameStateVar::set("ignoreController", 1);
    step();
    EXPECT_EQ(vorn::GameStateVar("ignoreController").get(), 0) << "held at 0 while the menu is on top";
    press(kesh::Button::Start);
    step(8);
    EXPECT_EQ(sim.helpText.get(), world);
    EXPECT_EQ(vorn::GameStateVar("ignoreController").get(), 1);
    vorn::GameStateVar::set("ignoreController", 0);
}

TEST_F(MenuPauseTest, AMenuDeletedBeforeItsFirstUpdateLeavesTheWorldsHelpTextInPlace) {
    vorn::HelpTextManager* world = TextManager::make(&menuScheduler);
    // The temporary dies without one frame having run, so its destructor must not put back a help
    // text that it has not replaced yet.
    std::make_unique<MenuPause>(false).reset();
    EXPECT_EQ(sim.helpText.get(), world);
}

TEST_F(MenuPauseTest, TheFileEntryOpensThePuzzleMenuAndTheMenuWaitsUnderIt) {
    MenuPause& menu = openPause();
    down();
    press(kesh::Button::A);
    step(2);
    EXPECT_EQ(menu.getState(), State::UnderPuzzleMenu);
    auto* puzzle = dynamic_cast<MenuPuzzle2*>(level.getActiveMenu());
    ASSERT_NE(puzzle, nullptr);
    // This push belongs to the puzzle menu on top. If the pause menu took it as well, its cursor
    // would have left the File row by the final check.
    down();
    EXPECT_EQ(menu.getState(), State::UnderPuzzleMenu) << "no input while the puzzle menu is on top";
    EXPECT_EQ(g_TitleOptions.musicVolume, MenuPauseItem::VOLUME_OFF);
    // The puzzle menu ignores B until it is shown, so the wait has to come before the press.
    step(30);
    ASSERT_EQ(puzzle->getState(), MenuPuzzle2::State::Shown);
    press(kesh::Button::B);
    step(30);
    EXPECT_EQ(level.getActiveMenu(), &menu);
    step(8);
    EXPECT_EQ(menu.getState(), State::PausePage);
    EXPECT_EQ(menu.getCursor(), MenuPauseItem::RowFile);
}

TEST_F(MenuPauseTest, TextsComeFromTheConsoleKeyThenThePlainKeyThenTheBuiltInOne) {
    // pausemenu_N supplies entry N of the text list. Entry 2 has both keys and takes the one with
    // the gc_ prefix; entry 4 has a table but no text and falls back like the entries without a
    // key; entry 3 is too long and gets shortened.
    lua.run(R"(helptext = { generic = {
        pausemenu_1 = { text = "Carry on" },
        pausemenu_2 = { text = "plain" }, gc_pausemenu_2 = { text = "console" },
        pausemenu_3 = { text = "ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ" },
        pausemenu_4 = {} } })");
    MenuPause::loadStrings();
    const auto& text = MenuPauseItem::sm_text;
    ASSERT_EQ(text.size(), 15u);
    EXPECT_EQ(text[0], "Paused");
    EXPECT_EQ(text[1], "Carry on");
    EXPECT_EQ(text[2], "console");
    EXPECT_EQ(text[3], "ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ") << "30 bytes: no sequence is cut";
    EXPECT_EQ(text[4], "OPTION") << "a table without text";
    EXPECT_EQ(text[14], "YYY");
}

TEST_F(MenuPauseTest, TheOptionsStartOnTheNearestLevelsAndATieTakesTheLowerOne) {
    struct Case {
        float volume;
        int index;
    };
    // -7.5 lies midway between the levels with index 1 and 2 and takes 1, while -7 is nearer to
    // the upper one and takes 2.
    for (const Case c : {Case{-100, 0}, Case{-55, 0}, Case{-54, 1}, Case{-7.5f, 1}, Case{-7, 2}, Case{3, 3}}) {
        g_TitleOptions.setMusicVolume(c.volume);
        g_TitleOptions.setSoundEffectsVolume(c.volume);
        // The constructor picks both indexes from the options, so the volumes have to be stored
        // first.
        const MenuPauseItem item(nullptr, plim::CellID::INVALID, false, true, false);
        EXPECT_EQ(item.getMusicIndex(), c.index) << c.volume;
        EXPECT_EQ(item.getSoundIndex(), c.index) << c.volume;
    }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(MenuPauseTest, ThePageTextsFadeInOverFiveDrawnFrames) {
    MenuPauseItem item(nullptr, plim::CellID::INVALID, false, true, false);
    item.switchToPause();
    screen->beginFrame();
    item.render();
    EXPECT_EQ(item.getTextState(), MenuPauseItem::TextState::Pause) << "the switch takes a frame of its own";
    EXPECT_EQ(item.getTextAlpha(), 0);
    // Each render call after the first adds a fifth, and the sixth value shows that the fade is
    // held at 1. The comparison allows a small error because 0.2 has no exact float form.
    for (float alpha : {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f}) {
        item.render();
        EXPECT_NEAR(item.getTextAlpha(), alpha, 1e-5f);
    }
    screen->endFrame();
}

TEST_F(MenuPauseTest, SwitchingRumbleOnRumblesThePadForHalfASecond) {
    lua.run("settings = { rumbleHi = 0.7 }");
    g_TitleOptions.setRumbleEnable(false);
    MenuPause& menu = openPause();
    down(3);
    press(kesh::Button::A);
    settle(menu, State::OptionsPage);
    down(2);
    kesh::getSystemScheduler().runFrame();
    push(1, 0);
    EXPECT_TRUE(g_TitleOptions.rumbleEnable);
    EXPECT_FLOAT_EQ(getGameController().rumble, 0.7f);
    // The half second is counted by the system scheduler and not by the menu's, so its frames are
    // run by hand.
    for (int frame = 0; frame < 16; ++frame)
        kesh::getSystemScheduler().runFrame();
    step();
    EXPECT_EQ(getGameController().rumble, 0) << "stopped once the system scheduler has run half a second";
    press(kesh::Button::Start);
    step(8);
}

}  // namespace
}  // namespace game
