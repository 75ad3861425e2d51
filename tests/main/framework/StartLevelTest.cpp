/*
 * Checks how the name of a start level is matched with the files on the disc, and what a refusal
 * prints when nothing matches. Each test gets its own temporary disc with three levels and two
 * other files, so the printed lists are known exactly.
 */
#include "main/framework/StartLevel.h"

#include "support/TempDisc.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class StartLevelTest : public testing::Test {
protected:
    // The last two files share the ending but are no levels, so neither may turn up in a refusal's
    // list.
    StartLevelTest() {
        for (const char* file : {"levels/hall/attic_german.res", "levels/hall/cellar_german.res",
                                 "levels/yard/shed_german.res", "lua_german.res", "splash/title/german.res"})
            disc.write(file, "res\n");
    }

    support::TempDisc disc;
};

TEST_F(StartLevelTest, ALevelIsOnTheDiscByItsFileInAnyCase) {
    EXPECT_TRUE(discHoldsLevelFile("levels/hall/attic"));
    EXPECT_TRUE(discHoldsLevelFile("Levels/Hall/CELLAR"));
    EXPECT_FALSE(discHoldsLevelFile("levels/hall"));
    EXPECT_FALSE(discHoldsLevelFile("splash/title"));
    EXPECT_FALSE(discHoldsLevelFile(""));
}

using StartLevelDeathTest = StartLevelTest;

TEST_F(StartLevelDeathTest, ARefusalListsTheLevelsOfTheSameFolder) {
    EXPECT_EXIT(refuseStartLevel("levels/hall/library"), testing::ExitedWithCode(1),
                "^The disc holds no level \"levels/hall/library\"\\. The levels in levels/hall are: levels/hall/attic, "
                "levels/hall/cellar\\.\n$");
}

// Neither name leads to a folder with levels: "shed" has no folder, and levels/garden is not on
// the disc.
TEST_F(StartLevelDeathTest, ARefusalOutsideAnyFolderOfLevelsListsThemAll) {
    const char* expected = "The levels on the disc are: levels/hall/attic, levels/hall/cellar, levels/yard/shed\\.\n$";
    EXPECT_EXIT(refuseStartLevel("shed"), testing::ExitedWithCode(1), expected);
    EXPECT_EXIT(refuseStartLevel("levels/garden/pond"), testing::ExitedWithCode(1), expected);
}

}  // namespace
}  // namespace game
