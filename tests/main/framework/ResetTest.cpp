/*
 * Presses and releases the reset button and runs system frames, in which the check task started by
 * the fixture looks at it. Acting on a press takes a release and no card write in progress;
 * gResetPending then shows that the reset has begun.
 */
#include "main/framework/Reset.h"

#include "elem/kesh/task/Scheduler.h"
#include "main/save/SaveGame.h"
#include "platform/HostSettings.h"
#include "platform/Os.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace game {
namespace {

void runSystemFrames(int count) {
    for (int i = 0; i < count; ++i)
        kesh::getSystemScheduler().runFrame();
}

class ResetTest : public testing::Test {
protected:
    void SetUp() override { startCheckResetTask(); }
    // The button and the card flag are shared, so neither may stay set for the next test.
    void TearDown() override {
        platform::setResetButton(false);
        g_writingToMemCard = 0;
        stopCheckResetTask();
    }
};

TEST_F(ResetTest, ActsOnReleaseAndEndsARunUnderADriveScriptOnTheEleventhFrame) {
    // Elsewhere the console's restart starts the program again, which the real-window test sees.
    const std::string previous = std::exchange(platform::hostSettings().driveScript, "reset.drive");
    platform::setResetButton(true);
    runSystemFrames(30);
    EXPECT_FALSE(gResetPending) << "held, the button does nothing";
    platform::setResetButton(false);
    runSystemFrames(1);
    EXPECT_TRUE(gResetPending);
    // The block runs in a child process, so its exit leaves this one going. Counting the frame
    // above, the program still runs after ten frames and must end within the next two. Otherwise
    // exit(5) gives the wrong status.
    EXPECT_EXIT(
        {
            runSystemFrames(9);
            std::fprintf(stderr, "still running\n");
            runSystemFrames(2);
            std::exit(5);
        },
        testing::ExitedWithCode(0), "still running");
    platform::hostSettings().driveScript = previous;
}

TEST_F(ResetTest, WaitsForTheCardWriteToEnd) {
    g_writingToMemCard = 1;
    platform::setResetButton(true);
    // No frame runs between press and release, so the task never sees the button down and depends
    // on the latched press.
    platform::setResetButton(false);
    runSystemFrames(20);
    EXPECT_FALSE(gResetPending);
    g_writingToMemCard = 0;
    runSystemFrames(1);
    EXPECT_TRUE(gResetPending) << "the press stayed latched";
}

}  // namespace
}  // namespace game
