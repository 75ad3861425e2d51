/*
 * Takes a title level through its front end to the level switch that a choice signals, either
 * loading a saved slot or starting a new game. The fixture starts the level on the game scheduler,
 * and the tests act by calling the front end or by faking an accept press on the pad. A load runs
 * system frames alongside the level ticks until a switch appears, while a new game signals within
 * the tick of the press. Results are read from the pending switch and the globals, which also
 * carry the restored checkpoint.
 */
#include "main/levels/MenuLevel.h"

#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/BitPacker.h"
#include "main/framework/GameController.h"
#include "main/framework/GameLoop.h"
#include "main/framework/Globals.h"
#include "main/frontend/FrontEnd.h"
#include "main/save/SaveGame.h"
#include "support/Card.h"
#include "support/Fatal.h"
#include "support/TestDisc.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cstring>

namespace game {
namespace {

constexpr const char* kTitle = "levels/test/title";

class MenuLevelTest : public support::WorldTest {
protected:
    MenuLevelTest() {
        BUTTON_ACCEPT = kesh::Button::A;
        // The save file, the checkpoint flag and the page id are globals that outlive a test, so
        // they get known values before the level starts.
        gameSaveFile = SaveGameFile();
        g_forceCheckpoint = false;
        g_fromFEndPageID = kFromNowhere;
        level.setScheduler(&gameScheduler);
        level.start(nullptr, false);
    }
    ~MenuLevelTest() override {
        getGameController() = {};
        g_forceCheckpoint = false;
    }

    FrontEnd& frontEnd() { return *level.getFrontEnd(); }
    const vorn::LevelSwitchRequest* pendingSwitch() const { return sim.signals.pendingLevelSwitch; }

    /// Level ticks, each a system frame, until a switch is signalled.
    bool tickUntilSwitch(int limit = 400) {
        // A switch that is already pending ends the loop before its first tick, so a caller must
        // clear an old one or it passes for the new result.
        for (int i = 0; i < limit && !pendingSwitch(); ++i) {
            kesh::getSystemScheduler().runFrame();
            level.updateTask();
        }
        return pendingSwitch() != nullptr;
    }

    /// Accept on the focused control, as the front end reads it on its next update.
    void pressAccept() {
        kesh::ControllerState& pad = getGameController();
        // Up before and down now makes a new press, and clearing `acknowledged` lets it count even
        // if an earlier one was taken. The button is released after the tick.
        pad.previousButtons[BUTTON_ACCEPT] = 0;
        pad.buttons[BUTTON_ACCEPT] = 1;
        pad.acknowledged[BUTTON_ACCEPT] = false;
        level.updateTask();
        pad.buttons[BUTTON_ACCEPT] = 0;
    }

    /// Slot 0 in use, saved in `path` with a checkpoint whose active child is `active`; chosen on the load page.
    void loadSlotSavedWith(int active) {
        SaveGameStruct& slot = gameSaveFile.slots[0];
        slot.inUse = 1;
        std::strcpy(slot.name, "In the Hall");
        std::strcpy(slot.levelPath, "levels/test/hall");
        std::strcpy(slot.startLocator, "hall_door");
        Globals::CheckPointRecord checkpoint;
        checkpoint.activePlayer = static_cast<std::uint8_t>(active);
        checkpoint.name = "hall_checkpoint";
        kesh::BitPacker packer(slot.checkpoint, sizeof slot.checkpoint);
        checkpoint.write(&packer);
        // The front end keeps a list of used slots apart from the slot's own `inUse` flag, so both
        // are set.
        FrontEnd::s_inUse = {1, 0, 0};
        frontEnd().loadGame0();
    }

    // Members are built in this order, so the disc and the card exist before the level is
    // constructed and outlast it.
    support::TestDisc disc;
    support::Card card;
    MenuLevel level{kTitle};
};

TEST_F(MenuLevelTest, ASavedActiveChildResumesAtTheCheckpointAndAnyOtherValueAtTheLocator) {
    const struct {
        int active;
        bool atCheckpoint;
    } cases[] = {{1, true}, {3, true}, {255, false}, {4, false}, {254, false}};
    // The switch names the same level and locator in every case; only the checkpoint flag differs.
    // The value 4 lies just past the accepted 3, and 254 shows that 255 is not the only value
    // refused.
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.active);
        sim.signals.pendingLevelSwitch = nullptr;
        g_forceCheckpoint = false;
        loadSlotSavedWith(expected.active);
        ASSERT_TRUE(tickUntilSwitch());
        EXPECT_EQ(g_forceCheckpoint, expected.atCheckpoint);
        EXPECT_STREQ(pendingSwitch()->level.c_str(), "levels/test/hall");
        EXPECT_STREQ(pendingSwitch()->location.c_str(), "hall_door");
        EXPECT_STREQ(globals.checkPoint.name.c_str(), "hall_checkpoint");
    }
}

TEST_F(MenuLevelTest, ANewGameGoesToTheNextLevelAtItsDefaultLocator) {
    lua.run(R"(levels = { ["levels/test/title"] = { nextLevel = "levels/test/first" },
                         ["levels/test/first"] = { defaultPlayerLocator = "porch" } })");
    // Health starts low so that the 90 read at the end shows that the new game has reset it.
    globals.setGroupHealth(10);
    frontEnd().setCurrentPage(kCreateFailedPage);
    pressAccept();
    ASSERT_NE(pendingSwitch(), nullptr);
    EXPECT_STREQ(pendingSwitch()->level.c_str(), "levels/test/first");
    EXPECT_STREQ(pendingSwitch()->location.c_str(), "porch");
    EXPECT_EQ(globals.getGroupHealth(), 90.0f);
}

TEST_F(MenuLevelTest, ANewGameWithoutANextLevelStartsTheTitleAgain) {
    frontEnd().setCurrentPage(kCreateFailedPage);
    pressAccept();
    ASSERT_NE(pendingSwitch(), nullptr);
    EXPECT_STREQ(pendingSwitch()->level.c_str(), kTitle);
    EXPECT_STREQ(pendingSwitch()->location.c_str(), "startspot");
}

TEST_F(MenuLevelTest, ALevelWithoutItsRecordIsAFatalDataError) {
    // Turns the fatal error into an exception while it is in scope, so the message can be searched
    // for the level's path. If the load returns normally, FAIL reports it.
    support::ThrowOnDie fatal;
    MenuLevel missing("levels/test/no_such_title");
    try {
        missing.load(nullptr);
        FAIL() << "loaded without a level record";
    } catch (const support::FatalError& error) {
        EXPECT_NE(std::string(error.what()).find("levels/test/no_such_title"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace game
