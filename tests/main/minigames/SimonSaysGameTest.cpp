/*
 * Plays the arrow-repeating game through stick and button input in a menu world, with levels
 * described by Lua tables. A test sets the tables, opens the game, waits for the player's turn and
 * then enters arrows read back from the game itself, so the random sequences need no fixed seed.
 * Phases, the arrows in play and the score variable tell how it went.
 */
#include "main/minigames/SimonSaysGame.h"

#include "elem/vorn/script/GameStateVar.h"
#include "main/menus/MenuWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using Phase = SimonSaysGame::Phase;

class SimonSaysGameTest : public testing::MenuWorldTest {
protected:
    SimonSaysGameTest() { getGameController().connected = true; }

    SimonSaysGame& start(const char* tables) {
        lua.run(tables);
        SimonSaysGame& game = open(std::make_unique<SimonSaysGame>());
        waitFor(game, Phase::PlayerTurn);
        return game;
    }
    // Gives up without a failure once the limit is used up, so a test that depends on the phase
    // has to check it afterwards.
    void waitFor(SimonSaysGame& game, Phase phase, int limit = 600) {
        for (int i = 0; i < limit && game.getPhase() != phase && level.isMenuPresent(); ++i)
            step();
    }
    void enter(int arrow) {
        // Indexed by arrow value, going clockwise from 0 at (0, 1) to 3 at (-1, 0).
        static constexpr kesh::Vec2f kSticks[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        push(kSticks[arrow].x, kSticks[arrow].y);
    }
    /// Repeats the arrows in play and waits for the game to take them all.
    void repeat(SimonSaysGame& game) {
        // Read once before any input, because the game raises it when the last arrow is accepted.
        // It is the index of the last arrow in play, so a value of 2 means three arrows, hence the
        // `<=` below.
        const int shown = game.getShown();
        for (int i = 0; i <= shown; ++i)
            enter(game.getSequence()[i]);
        for (int i = 0; i < 40 && game.getPhase() == Phase::PlayerTurn; ++i)
            step();
    }
    float score() { return vorn::GameStateVar("mini_mission_score").get(); }
};

TEST_F(SimonSaysGameTest, RepeatingEveryShowingOfTheLastLevelWinsTheGame) {
    // Level 0 has four arrows and takes two showings, of three and then four. Level 1 has three,
    // so its first showing is also its last.
    SimonSaysGame& game = start(R"(SimonSays = {numlevels = 2, SSlevel_0 = {num_pattern = 4, speed = 0.2},
                                                SSlevel_1 = {num_pattern = 3, speed = 0.2}})");
    EXPECT_EQ(score(), -2.0f) << "written when the game opens";
    EXPECT_EQ(game.getShown(), 2) << "a level shows three arrows first";
    repeat(game);
    EXPECT_EQ(game.getPhase(), Phase::Correct);
    EXPECT_EQ(game.getShown(), 3);
    waitFor(game, Phase::PlayerTurn);
    repeat(game);
    EXPECT_EQ(game.getLevel(), 1);
    EXPECT_EQ(game.getShown(), 2);
    EXPECT_EQ(game.getNumPattern(), 3);
    waitFor(game, Phase::PlayerTurn);
    repeat(game);
    EXPECT_EQ(game.getPhase(), Phase::Won);
    step();
    EXPECT_EQ(score(), -1.0f);
    step(10);
    EXPECT_FALSE(level.isMenuPresent()) << "the won game leaves";
}

TEST_F(SimonSaysGameTest, AWrongArrowBlinksTheKeysAndShowsTheSameArrowsAgain) {
    SimonSaysGame& game = start(R"(SimonSays = {SSlevel_0 = {num_pattern = 5, speed = 0.2}})");
    const auto sequence = game.getSequence();
    // Adding one modulo 4 gives an arrow that differs from the right one, whatever was drawn.
    enter((sequence[0] + 1) % 4);
    waitFor(game, Phase::Failed, 20);
    ASSERT_EQ(game.getPhase(), Phase::Failed);
    EXPECT_EQ(game.getDelay(), 2.0f);
    int blinks = 0;
    bool wasLit = false;
    while (game.getPhase() == Phase::Failed) {
        step();
        const bool lit = game.getKey(0)->getInput(kInputFree6) == 1.0f;
        // Counts only the step at which the key goes from dark to lit, so a blink lasting many
        // steps counts once.
        blinks += lit && !wasLit;
        wasLit = lit;
    }
    EXPECT_EQ(blinks, 2) << "once a second for two seconds";
    EXPECT_EQ(game.getShown(), 2);
    EXPECT_EQ(game.getSequence(), sequence);
    waitFor(game, Phase::PlayerTurn);
    // The retry with the same three arrows is what lets the game go on to four.
    repeat(game);
    EXPECT_EQ(game.getShown(), 3);
}

TEST_F(SimonSaysGameTest, TheDisplayTimeShrinksWithTheArrowsInPlayDownToAFloor) {
    const struct {
        const char* tables;
        // The time is speed - accel * shown, with shown at 3 after one good round: 1.0 - 0.1 * 3 =
        // 0.7. In the second case 1.0 - 0.5 * 3 is negative, so the floor of 0.12 applies.
        float delay;
    } cases[] = {
        {"SimonSays = {SSlevel_0 = {num_pattern = 6, speed = 1.0, accel = 0.1}}", 0.7f},
        {"SimonSays = {SSlevel_0 = {num_pattern = 6, speed = 1.0, accel = 0.5}}", 0.12f},
    };
    for (const auto& c : cases) {
        SimonSaysGame& game = start(c.tables);
        repeat(game);
        waitFor(game, Phase::Showing);
        EXPECT_FLOAT_EQ(game.getDelay(), c.delay) << c.tables;
        EXPECT_EQ(game.getShown(), 3);
        // This press falls in the showing and has no effect; the one in the player's turn closes
        // the game, so that the next case starts without a menu.
        press(BUTTON_MENU);
        waitFor(game, Phase::PlayerTurn);
        press(BUTTON_MENU);
        step(10);
        ASSERT_FALSE(level.isMenuPresent());
    }
}

TEST_F(SimonSaysGameTest, PatternsLongerThanTheSequenceAreCutAndShortOnesWinAtOnce) {
    SimonSaysGame& longGame = start("SimonSays = {SSlevel_0 = {num_pattern = 12}}");
    EXPECT_EQ(longGame.getNumPattern(), SimonSaysGame::kMaxPattern);
    for (int i = 2; i < SimonSaysGame::kMaxPattern; ++i) {
        const auto& s = longGame.getSequence();
        EXPECT_FALSE(s[i] == s[i - 1] && s[i] == s[i - 2]) << "no arrow three times in a row";
    }
    press(BUTTON_MENU);
    step(10);
    ASSERT_FALSE(level.isMenuPresent());

    // Without the table the default pattern is shorter than the three arrows of a first showing,
    // so there is nothing to repeat.
    lua.run("SimonSays = nil");
    SimonSaysGame& shortGame = open(std::make_unique<SimonSaysGame>());
    for (int i = 1; i < SimonSaysGame::kMaxPattern; ++i)
        EXPECT_EQ(shortGame.getSequence()[i], SimonSaysGame::kUp) << "arrows past the pattern read as up";
    waitFor(shortGame, Phase::Finished);
    EXPECT_EQ(score(), -1.0f) << "with the defaults the game is won without input";
}

TEST_F(SimonSaysGameTest, StickMovesAndTheMenuButtonCountOnlyInThePlayersTurn) {
    lua.run("SimonSays = {SSlevel_0 = {num_pattern = 4, speed = 0.5}}");
    // Opened directly, since start() would wait until the showing is over.
    SimonSaysGame& game = open(std::make_unique<SimonSaysGame>());
    step(3);
    ASSERT_NE(game.getPhase(), Phase::PlayerTurn);
    enter(SimonSaysGame::kLeft);
    press(BUTTON_MENU);
    EXPECT_TRUE(level.isMenuPresent());
    waitFor(game, Phase::PlayerTurn);
    // Leaves time for an arrow entered too early to take effect, if it had been kept.
    step(10);
    EXPECT_EQ(game.getPhase(), Phase::PlayerTurn) << "nothing was queued while the arrows were shown";
    press(BUTTON_MENU);
    // Leaving by the menu button keeps the value written at opening; a win would have made it -1.
    EXPECT_EQ(score(), -2.0f);
    step(10);
    EXPECT_FALSE(level.isMenuPresent());
}

}  // namespace
}  // namespace game
