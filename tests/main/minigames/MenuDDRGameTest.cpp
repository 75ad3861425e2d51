/*
 * Plays the rhythm game as a menu on a plain level, with a short chart written in Lua and button
 * presses timed to its notes. Each step runs the world and then the level's scheduler, which moves
 * the game on and deletes the menu once it is done. Tests therefore wait for a state, act, and
 * read the player's counters or the score variable. After the menu has gone, the score variable
 * and the level are what is left to check.
 */
#include "main/minigames/MenuDDRGame.h"

#include "elem/vorn/script/GameStateVar.h"
#include "main/menus/MenuWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

using State = MenuDDRGame::State;

class MenuDDRGameTest : public testing::MenuWorldTest {
protected:
    // The note buttons are the bits 1, 2, 4 and 8, for menu buttons 1 to 4. Note0 names none, and
    // the tests hit it with button 1. The three tempos belong to the three rounds, in order.
    MenuDDRGameTest() {
        BUTTON_MENU_1 = kesh::Button::DpadUp;
        BUTTON_MENU_2 = kesh::Button::DpadRight;
        BUTTON_MENU_3 = kesh::Button::DpadDown;
        BUTTON_MENU_4 = kesh::Button::DpadLeft;
        getGameController().connected = true;
        // Four notes a second apart; the later rounds are faster.
        lua.run(R"(Song_Level = {tempo_level_0 = 1, tempo_level_1 = 0.8, tempo_level_2 = 0.6}
                   Song_test = {TotalNotes = 4, Note0 = {delta_time = 1}, Note1 = {delta_time = 1, button = 2},
                                Note2 = {delta_time = 1, button = 4}, Note3 = {delta_time = 1, button = 8}})");
    }

    MenuDDRGame& start() {
        MenuDDRGame& game = open(std::make_unique<MenuDDRGame>());
        waitFor(game, [&] { return game.getPlayer().state == MidiPlayer::Playing; });
        return game;
    }
    // Ends when the condition holds, when the menu has gone or after the limit of steps, so the
    // caller still has to check which of these happened.
    template <typename Done>
    void waitFor(MenuDDRGame&, Done done, int limit = 900) {
        for (int i = 0; i < limit && !done() && level.isMenuPresent(); ++i)
            step();
    }
    static kesh::Button buttonOf(int noteButton) {
        switch (noteButton) {
        case 1: return BUTTON_MENU_1;
        case 2: return BUTTON_MENU_2;
        case 4: return BUTTON_MENU_3;
        }
        // The remaining bit, 8, comes here.
        return BUTTON_MENU_4;
    }
    /// Presses each note's button as it reaches the line, until the chart ends.
    void playRound(MenuDDRGame& game) {
        MidiPlayer& player = game.getPlayer();
        // The menu's presence is tested first, because the game object is deleted with the menu
        // and its state could not be read after that.
        while (level.isMenuPresent() && game.getState() == State::Playing) {
            // A press spans two steps, so the note may still be near the line afterwards. The
            // scored flag keeps it from being pressed again.
            if (player.hasNoteInPlay() && !player.notes[player.noteIndex]->scored &&
                std::fabs(player.noteInPlayError()) < 0.05f)
                press(buttonOf(player.notes[player.noteIndex]->button));
            else
                step();
        }
    }
    float score() { return vorn::GameStateVar("mini_mission_score").get(); }
};

TEST_F(MenuDDRGameTest, ThreeRoundsPlayedInTimeWinTheGame) {
    MenuDDRGame& game = start();
    EXPECT_FALSE(game.pauseGame());
    for (int round = 0; round < MenuDDRGame::kRounds; ++round) {
        // The expected tempos 1, 0.8 and 0.6 match the three levels in the Lua table.
        EXPECT_FLOAT_EQ(game.getPlayer().tempo, 1.0f - 0.2f * static_cast<float>(round));
        playRound(game);
        EXPECT_EQ(game.getPlayer().misses, 0.0f) << round;
        if (round < MenuDDRGame::kRounds - 1) {
            waitFor(game, [&] { return game.getState() == State::Playing; });
            EXPECT_EQ(score(), static_cast<float>(round + 1));
        }
    }
    // The condition is never true, so this runs until the menu has gone; game must not be used
    // from here on.
    waitFor(game, [] { return false; });
    EXPECT_FALSE(level.isMenuPresent());
    EXPECT_EQ(score(), -1.0f) << "written as the game goes";
}

TEST_F(MenuDDRGameTest, TheFifthMissRestartsTheRoundAtTheSameTempo) {
    // The chart grows to eight notes, so that a fifth miss comes before its end. With the usual
    // four, the round would be over first.
    lua.run("Song_test.TotalNotes = 4; for i = 4, 7 do Song_test['Note' .. i] = {delta_time = 1} end "
            "Song_test.TotalNotes = 8");
    // The score starts at a value that a passed round would overwrite, so finding -3 at the end
    // shows that nothing was written.
    vorn::GameStateVar::set("mini_mission_score", -3);
    MenuDDRGame& game = start();
    waitFor(game, [&] { return game.getState() == State::Lost; });
    ASSERT_EQ(game.getState(), State::Lost);
    EXPECT_EQ(game.getPlayer().getMissed(), 5);
    waitFor(game, [&] { return game.getState() == State::Playing; });
    EXPECT_EQ(game.getPlayer().misses, 0.0f);
    EXPECT_EQ(game.getPlayer().round, 0);
    EXPECT_EQ(game.getPlayer().state, MidiPlayer::CountIn) << "the round starts again from its first note";
    EXPECT_EQ(score(), -3.0f) << "no round passed";
}

TEST_F(MenuDDRGameTest, WrongAndRepeatedPressesAreMissesOnlyOnce) {
    MenuDDRGame& game = start();
    MidiPlayer& player = game.getPlayer();
    press(BUTTON_MENU_2);
    EXPECT_EQ(player.misses, 0.0f) << "no note is in play yet";
    waitFor(game, [&] { return player.hasNoteInPlay() && std::fabs(player.noteInPlayError()) < 0.05f; });
    press(BUTTON_MENU_1);
    EXPECT_TRUE(player.notes[0]->hit);
    press(BUTTON_MENU_1);
    EXPECT_EQ(player.misses, 0.0f) << "a judged note is not judged again";
    // Note 1 wants button 2. Button 4 is wrong and judges the note as a miss, so the right button
    // pressed afterwards neither hits it nor adds a second miss.
    waitFor(game, [&] { return player.noteIndex == 1; });
    press(BUTTON_MENU_4);
    EXPECT_EQ(player.misses, 1.0f);
    press(BUTTON_MENU_2);
    EXPECT_FALSE(player.notes[1]->hit);
    EXPECT_EQ(player.misses, 1.0f);
}

TEST_F(MenuDDRGameTest, TheMenuButtonLeavesWithTheGameLost) {
    vorn::GameStateVar::set("minigame_mission_launcher", 1);
    MenuDDRGame& game = start();
    press(BUTTON_PAUSE);
    EXPECT_TRUE(level.isMenuPresent()) << "the pause button does nothing";
    press(BUTTON_MENU);
    // The press runs two steps, in which the game may already have moved beyond GameOver, so the
    // check relies on the order of the states and accepts later ones.
    EXPECT_GE(game.getState(), State::GameOver);
    EXPECT_EQ(score(), -2.0f);
    EXPECT_EQ(vorn::GameStateVar("minigame_mission_launcher").get(), 0.0f);
    step(10);
    EXPECT_FALSE(level.isMenuPresent());
    EXPECT_EQ(score(), -2.0f);
}

TEST_F(MenuDDRGameTest, AnEmptyChartWinsAtOnce) {
    lua.run("Song_test = {}");
    // The menu is opened directly, because start waits for the player to reach Playing, and with
    // no notes the game is over within a few steps. The final score of -1 is the one a full win
    // leaves.
    open(std::make_unique<MenuDDRGame>());
    step(20);
    EXPECT_FALSE(level.isMenuPresent());
    EXPECT_EQ(score(), -1.0f);
}

}  // namespace
}  // namespace game
