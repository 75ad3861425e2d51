/*
 * Sets the launcher variable to a series of values, with one update of the level for each, and
 * checks what the level remembers and opens. A non-zero request is only stored while the variable
 * is held; the return to zero opens its game. The menu on top then decides whether the world
 * stands still.
 */
#include "main/minigames/MiniGameLevel.h"

#include "elem/vorn/script/GameStateVar.h"
#include "main/menus/MenuTask.h"
#include "main/minigames/SimonSaysGame.h"
#include "support/World.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class MiniGameLevelTest : public support::WorldTest {
protected:
    MiniGameLevelTest() { level.setScheduler(&gameScheduler); }

    void launch(float request) {
        vorn::GameStateVar::set("minigame_mission_launcher", request);
        level.updateTask();
    }

    MiniGameLevel level{"levels/test"};
};

/// A menu that lets the world run under it.
class WorldRunsUnder final : public MenuTask {
public:
    WorldRunsUnder() : MenuTask("under") {}
    bool pauseGame() override { return false; }
};

TEST_F(MiniGameLevelTest, ABuiltLevelReportsThatNoGameWasPlayed) {
    EXPECT_EQ(vorn::GameStateVar("mini_mission_score").get(), -3.0f);
    EXPECT_EQ(level.isMiniGameLevel(), &level);
}

TEST_F(MiniGameLevelTest, TheLastNonZeroRequestIsKeptAndFractionsTruncateTowardZero) {
    struct Case {
        float launcher;
        int pending;
    };
    // The cases run in order on one level. 0.7 and -0.5 both truncate to 0 and so count as no
    // request, and 3 stays pending after the zero because it opens no game.
    const Case cases[] = {{0.7f, 0}, {1.0f, 1}, {1.0f, 1}, {2.9f, 2}, {3.0f, 3}, {0.0f, 3}, {-0.5f, 3}};
    for (const Case& c : cases) {
        launch(c.launcher);
        EXPECT_EQ(level.getPendingRequest(), c.pending) << c.launcher;
    }
    EXPECT_FALSE(level.isMenuPresent()) << "a request that is no game opens nothing";
}

TEST_F(MiniGameLevelTest, ARequestOpensItsGameWhenTheLauncherReturnsToZero) {
    launch(1);
    launch(2);
    EXPECT_FALSE(level.isMenuPresent()) << "a launcher held at a request opens nothing";
    // Opening the game also uses the request up, so a further zero has nothing left to open.
    launch(0);
    ASSERT_NE(dynamic_cast<SimonSaysGame*>(level.getActiveMenu()), nullptr) << "the last request wins";
    EXPECT_EQ(level.getPendingRequest(), 0);
    EXPECT_TRUE(level.wantGamePaused()) << "the lock-pick game holds the world";
}

TEST_F(MiniGameLevelTest, OnlyATopMenuThatAsksForItHoldsTheWorld) {
    EXPECT_FALSE(level.wantGamePaused());
    level.pushNewMenu(std::make_unique<WorldRunsUnder>());
    EXPECT_FALSE(level.wantGamePaused());
    // A plain MenuTask asks for the pause, and being on top it outweighs the menu under it.
    level.pushNewMenu(std::make_unique<MenuTask>("over"));
    EXPECT_TRUE(level.wantGamePaused());
}

}  // namespace
}  // namespace game
