/*
 * Writes small drive scripts to a file, runs them through beforeFrame and afterFrame as a frame
 * loop would, and looks at what they did to the scripted pad, drive, card, reset button and Lua
 * state. A frame is one beforeFrame followed by one afterFrame; commands take effect in
 * beforeFrame. A failed line ends the script with kFailedStatus, and a script that runs through
 * ends with zero.
 */
#include "main/framework/DriveScript.h"

#include "elem/vorn/script/LuaHost.h"
#include "platform/Card.h"
#include "platform/Dvd.h"
#include "platform/Os.h"
#include "platform/Pad.h"
#include "platform/Retrace.h"
#include "support/LuaState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace game {
namespace {

class DriveScriptTest : public testing::Test {
protected:
    // The pad, cover and card are shared by the whole process, so they go back to their idle state
    // for the next test.
    ~DriveScriptTest() override {
        platform::scriptedPad() = {};
        platform::setDiscCoverOpen(false);
        platform::setCardCondition(platform::CardCondition::Present);
        std::filesystem::remove(path);
    }

    // The temporary stream is closed at the end of its statement, so the text is in the file
    // before the script opens it. A second call replaces the script, and references to the old one
    // end there.
    DriveScript& load(const std::string& text) {
        std::ofstream(path) << text;
        script = std::make_unique<DriveScript>(path);
        return *script;
    }

    /// Frames until the script has finished, at most `limit`.
    int framesToFinish(int limit = 100) {
        // The frame in which the script turns out to be finished is not counted, so "wait 5" gives
        // 5. A script that never finishes gives the limit.
        int frames = 0;
        for (; frames < limit; ++frames) {
            script->beforeFrame();
            if (script->finished())
                break;
            script->afterFrame();
        }
        return frames;
    }

    support::LuaState lua;
    // Test programs run side by side, so each test has a script file of its own.
    const std::string path = testing::TempDir() + "/drive-" + std::to_string(getpid()) + "-" +
                             testing::UnitTest::GetInstance()->current_test_info()->name() + ".drive";
    std::unique_ptr<DriveScript> script;
};

TEST_F(DriveScriptTest, WaitsTheFramesItIsToldAndEndsWithZero) {
    // The comment, the blank line and "wait 0" take no frame.
    load("# a comment\n\nwait 5\nwait 0\n");
    EXPECT_EQ(framesToFinish(), 5);
    EXPECT_EQ(script->exitStatus(), 0);
}

TEST_F(DriveScriptTest, APressHoldsItsFramesAndThenGivesOneFrameUp) {
    load("press A 2\nhold Start\n");
    platform::PadReport& pad = platform::scriptedPad();
    // "press A 2" holds the button in frames 1 and 2 and lets it up in frame 3. Only the fourth
    // beforeFrame reaches "hold Start", and as that is the last line, the script is finished at
    // once.
    const bool expected[] = {true, true, false};
    for (bool down : expected) {
        script->beforeFrame();
        EXPECT_EQ(pad.a, down);
        EXPECT_FALSE(pad.start) << "the next command waits for the frame with the button up";
        script->afterFrame();
    }
    script->beforeFrame();
    EXPECT_TRUE(pad.start);
    EXPECT_TRUE(script->finished());
}

TEST_F(DriveScriptTest, SticksTriggersCoverAndCardFollowTheirCommands) {
    load("stick main 1 0\nhold L\ncover open\ncard absent\n");
    framesToFinish();
    const platform::PadReport& pad = platform::scriptedPad();
    EXPECT_GT(pad.mainStick.x, 0);
    EXPECT_EQ(pad.mainStick.y, 0);
    // A held trigger is pulled to its full reach.
    EXPECT_EQ(pad.leftTrigger, platform::PadReport::kTriggerReach);
    EXPECT_EQ(platform::DVDGetDriveStatus(), platform::DriveState::CoverOpen);
    int sectorSize = 0;
    EXPECT_EQ(platform::CARDProbeEx(platform::kCardSlotA, sectorSize), platform::CardAnswer::NoCard);
}

TEST_F(DriveScriptTest, ACoverOpenedForSomeRetracesClosesInsideABlockingWait) {
    load("cover open 3\nwait 50\n");
    // This single call runs the cover command. From here only retraces pass, so the closing can't
    // depend on the script's own frames: the cover is open after two retraces and closed after the
    // third.
    script->beforeFrame();
    // A load that waits for the disc retraces inside one pass, and the script runs no line until it ends.
    for (int retrace = 0; retrace < 2; ++retrace) {
        platform::VIWaitForRetrace();
        EXPECT_EQ(platform::DVDGetDriveStatus(), platform::DriveState::CoverOpen) << retrace;
    }
    platform::VIWaitForRetrace();
    EXPECT_NE(platform::DVDGetDriveStatus(), platform::DriveState::CoverOpen);
}

TEST_F(DriveScriptTest, LuaRunsInTheGameStateAndExpectChecksIt) {
    load("lua answer = 6 * 7\nexpect answer == 42\n");
    framesToFinish();
    EXPECT_EQ(script->exitStatus(), 0);
    // Reading the value through the fixture's state shows that the script's line ran there and not
    // in a state of its own.
    EXPECT_EQ(lua.eval("answer"), "42");
}

TEST_F(DriveScriptTest, ItsOwnFunctionsAreGivenOnceToEachLuaState) {
    // A line that takes a function away has it taken away for the lines after it, in the same state.
    load("lua menu_title = nil\nexpect menu_title == nil\nwait 1\nexpect type(menu_title) == 'function'\n");
    // The first frame removes the function, checks that it stays gone and begins the wait. The
    // last line then runs in the new state, where the function must be back.
    script->beforeFrame();
    script->afterFrame();
    vorn::closeLua();
    vorn::initLua();
    // The frame run by hand above used up "wait 1", so none is left to count.
    EXPECT_EQ(framesToFinish(), 0);
    EXPECT_EQ(script->exitStatus(), 0) << "a new state has them again";
}

TEST_F(DriveScriptTest, UntilWaitsForItsExpressionAndFailsAfterItsFrames) {
    load("lua n = 0\nuntil 10 n >= 3\n");
    int frames = 0;
    // The expression is tested before n grows in each frame: it sees 0, 1, 2 and then 3, so the
    // script finishes in the fourth.
    for (; !script->finished() && frames < 20; ++frames) {
        script->beforeFrame();
        lua.run("n = n + 1");
    }
    EXPECT_EQ(script->exitStatus(), 0);
    EXPECT_EQ(frames, 4);

    load("until 3 false\n");
    // Three frames pass with the expression false, and the next beforeFrame gives up.
    EXPECT_EQ(framesToFinish(), 3);
    EXPECT_EQ(script->exitStatus(), DriveScript::kFailedStatus);
}

TEST_F(DriveScriptTest, ABadLineFailsWithStatusThreeAndNamesTheLine) {
    const char* scripts[] = {
        "jump 3\n",   "wait\n",          "press Q\n",           "stick main 2 0\n", "cover ajar\n", "cover open soon\n",
        "card wet\n", "expect 1 == 2\n", "lua error('boom')\n", "expect (\n",       "close soon\n"};
    for (const char* text : scripts) {
        // The line under test is the second of the file, hence the ":2: " looked for below. The
        // long wait after it would run if the failure did not end the script.
        load(std::string("wait 1\n") + text + "wait 50\n");
        // Capturing starts after the load, so the report has to come from running the line. Each
        // capture is read before the next begins, so a report can't be mistaken for that of
        // another script.
        testing::internal::CaptureStderr();
        framesToFinish();
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(script->exitStatus(), DriveScript::kFailedStatus) << text;
        EXPECT_NE(report.find(":2: "), std::string::npos) << report;
    }
}

TEST_F(DriveScriptTest, ResetPressesTheButtonForAFrame) {
    load("reset\nwait 1\n");
    script->beforeFrame();
    EXPECT_TRUE(platform::OSGetResetButtonState());
    // The button is down for this whole frame and comes up in the next beforeFrame.
    script->afterFrame();
    script->beforeFrame();
    EXPECT_FALSE(platform::OSGetResetButtonState());
}

}  // namespace
}  // namespace game
