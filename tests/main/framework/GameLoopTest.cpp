/*
 * Runs GameLoop on levels that need no file, with a small Lua table of levels and import functions
 * that only note their calls. Tests start a level by name, change the shared controller state, and
 * call update for one tick at a time to see how the loop and its level respond. The last test
 * needs no loop: it checks which level names make the help texts load.
 */
#include "main/framework/GameLoop.h"

#include "elem/kesh/gamecube/Controller.h"
#include "elem/vorn/resource/ResourceCaches.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Sim.h"
#include "main/framework/GameController.h"
#include "main/levels/BaseLevel.h"
#include "main/levels/HWCheckLevel.h"
#include "main/levels/LevelType.h"
#include "support/LuaState.h"

#include <gtest/gtest.h>

namespace game {
namespace {

/// A level that watches the game's controller, as the levels that are played do.
class WatchingLevel final : public BaseLevel {
public:
    using BaseLevel::BaseLevel;
    void render(float) override {}
    bool shouldCheckControllerState() override { return true; }
};
// Registers the class under the name that the fixture's Lua table uses. It has to exist before
// defineLuaLevelFactories is called.
const LevelType s_watchingLevel("WatchingLevel", LevelType::factory<WatchingLevel>, LevelType::Loading::NoFile);

class GameLoopTest : public testing::Test {
protected:
    // The members lua and loop are already built when this body runs. The factories must be
    // defined before the script, whose table reads LevelType as it is built.
    GameLoopTest() {
        wendle::initResourceManager();
        vorn::beginUpdate(1.0f / 30, 30);
        defineLuaLevelFactories();
        lua.run(R"(
            imported = {}
            function importSpecificDir(name) imported[#imported + 1] = name end
            function unimport_level() unimported = (unimported or 0) + 1 end
            levels = {
                check = { levelType = LevelType.HardwareCheckLevel, nextLevel = "second" },
                second = { levelType = LevelType.HardwareCheckLevel, nextLevel = "check" },
                watching = { levelType = LevelType.WatchingLevel },
            }
        )");
    }
    // The controller state and controllerPulled are shared, so they are cleared for the next test.
    // The level and the loop go while the update and the resource manager still exist; left to the
    // member destructors, they would go after both.
    ~GameLoopTest() override {
        getGameController() = {};
        controllerPulled = false;
        loop->unloadLevel(true);
        loop.reset();
        vorn::endUpdate();
        wendle::shutdownResourceManager();
    }

    support::LuaState lua;
    std::unique_ptr<GameLoop> loop = std::make_unique<GameLoop>();
};

TEST_F(GameLoopTest, ALevelWithoutAFileStartsAndImportsOnlyItsOwnName) {
    loop->startPlaying("check", nullptr, false);
    ASSERT_NE(loop->getLevel(), nullptr);
    EXPECT_STREQ(loop->getLevel()->getName(), "check");
    EXPECT_EQ(lua.eval("#imported"), "1");
    EXPECT_EQ(lua.eval("imported[1]"), "check");
    // A level whose type needs no file has an empty file name, while a name that the table doesn't
    // hold, such as "levels/yard", is its own file name.
    EXPECT_EQ(GameLoop::levelFileName("check").c_str(), std::string());
    EXPECT_EQ(GameLoop::levelFileName("levels/yard").c_str(), std::string("levels/yard"));
}

TEST_F(GameLoopTest, WhileIgnoreAllControlIsSetThePadReadsIdleAtEveryTick) {
    loop->startPlaying("check", nullptr, false);
    kesh::ControllerState& pad = getGameController();
    // The input is set anew for each tick, because a tick with control ignored clears it. The
    // checks after a call therefore show what that tick left.
    const auto pressAndTick = [&] {
        pad.buttons[kesh::Button::A] = 1.0f;
        pad.mainStick = {0.5f, 0};
        loop->update(1);
    };
    pressAndTick();
    EXPECT_EQ(pad.buttons[kesh::Button::A], 1.0f);
    vorn::GameStateVar::set("ignoreAllControl", 1);
    pressAndTick();
    EXPECT_EQ(pad.buttons[kesh::Button::A], 0.0f);
    EXPECT_EQ(pad.mainStick, kesh::Vec2f());
    vorn::GameStateVar::set("ignoreAllControl", 0);
    pad = {};
}

TEST_F(GameLoopTest, APulledPadHoldsALevelThatWatchesItUntilStartOnAPadThatIsBack) {
    loop->startPlaying("watching", nullptr, false);
    kesh::ControllerState& pad = getGameController();
    // The pad begins connected, so the next step is a pad being pulled and not one that was never
    // there.
    pad.connected = true;
    loop->update(1);
    EXPECT_FALSE(controllerPulled);

    pad.connected = false;
    loop->update(1);
    EXPECT_TRUE(controllerPulled);
    EXPECT_TRUE(loop->getLevel()->wantGamePaused());
    // Connecting the pad again is not enough; the hold lasts until the pause button is pressed on
    // it.
    pad.connected = true;
    loop->update(1);
    EXPECT_TRUE(controllerPulled) << "a pad that is back waits for Start";

    pad.buttons[BUTTON_PAUSE] = 1.0f;
    loop->update(1);
    EXPECT_FALSE(controllerPulled);
    // Marking the press as acknowledged keeps the same press from also opening a pause menu.
    EXPECT_TRUE(pad.acknowledged[BUTTON_PAUSE]) << "the press that took the screen away opens nothing else";
    EXPECT_FALSE(loop->getLevel()->wantGamePaused());
}

TEST_F(GameLoopTest, APulledPadLeavesALevelThatDoesNotWatchItAlone) {
    loop->startPlaying("check", nullptr, false);
    getGameController().connected = false;
    loop->update(1);
    EXPECT_FALSE(controllerPulled);
}

TEST_F(GameLoopTest, TakesAPostedSwitchOnTheNextTick) {
    loop->startPlaying("check", nullptr, false);
    // The switch may need several ticks, so up to six are allowed. The loop stops as soon as the
    // name changes, because "second" leads back to "check".
    for (int tick = 0; tick < 6 && std::string(loop->getLevel()->getName()) == "check"; ++tick)
        loop->update(1);
    ASSERT_NE(loop->getLevel(), nullptr);
    EXPECT_STREQ(loop->getLevel()->getName(), "second");
    EXPECT_EQ(BaseLevel::activeLevel(), loop->getLevel());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(LevelStringsTest, LoadEachGroupOfLevelsOnce) {
    support::LuaState lua;
    // The stub notes each group and stores it in levelName, by which a later call can tell that
    // the group is loaded.
    lua.run(R"(
        loads = {}
        helptext = { levelName = "" }
        function helptext.loadLevel(group) loads[#loads + 1] = group; helptext.levelName = group end
    )");
    // The first two names share the group "act1/west_hallway", which loads once. The third loads
    // "act2/roof". The fourth does not begin with "levels/" and the last has nothing after it, so
    // neither loads anything.
    const char* names[] = {"levels/act1/west_hallway/cin1a", "levels/act1/west_hallway/cin1b", "levels/act2/roof",
                           "loc/levels/english/splash_screen", "levels"};
    for (const char* name : names)
        GameLoop::loadLevelStrings(name);
    EXPECT_EQ(lua.eval("#loads"), "2");
    EXPECT_EQ(lua.eval("loads[1]"), "act1/west_hallway");
    EXPECT_EQ(lua.eval("loads[2]"), "act2/roof");
}

}  // namespace
}  // namespace game
