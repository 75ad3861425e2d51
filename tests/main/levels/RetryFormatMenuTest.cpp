/*
 * Presses accept on a retry menu and reads the choice it leaves in gHWMenuSelection. The tests
 * update the menu by hand, but its opening delay passes in system scheduler frames, so those must
 * be run as well.
 */
#include "main/levels/RetryFormatMenu.h"

#include "elem/kesh/task/Scheduler.h"
#include "main/framework/GameController.h"
#include "support/World.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class RetryFormatMenuTest : public support::WorldTest {
protected:
    ~RetryFormatMenuTest() override { getGameController() = {}; }

    /// A fresh press of accept, as the pad reads after an update.
    static void pressAccept() {
        kesh::ControllerState& pad = getGameController();
        pad.previousButtons[BUTTON_ACCEPT] = 0;
        pad.buttons[BUTTON_ACCEPT] = 1;
        pad.acknowledged[BUTTON_ACCEPT] = false;
    }
};

TEST_F(RetryFormatMenuTest, TakesNoInputUntilItsDelayHasPassedInSystemFrames) {
    RetryFormatMenu menu("retry_title", RetryFormatMenu::kOk, 0, nullptr, 2, -1);
    menu.getPage(0)->setFocus(0);
    // The delay of 2 is in seconds: at 60 ticks a second it would be 120 frames, with presses 0 to
    // 119 ignored and the next one taken.
    const int delayFrames = static_cast<int>(2 * vorn::g_updateTicksPerSecond);
    for (int frame = 0; frame < delayFrames; ++frame) {
        pressAccept();
        EXPECT_EQ(menu.update(), 0) << "frame " << frame;
        kesh::getSystemScheduler().runFrame();
    }
    EXPECT_EQ(gHWMenuSelection, HWMenuSelection::None);
    pressAccept();
    EXPECT_EQ(menu.update(), 1);
    EXPECT_EQ(gHWMenuSelection, HWMenuSelection::Ok);
}

TEST_F(RetryFormatMenuTest, MakesAButtonForEachBitInOrder) {
    // The bits are combined as format, retry, no save, but the buttons come out as retry, format,
    // no save, so the menu fixes the order. A delay of 0 lets the first press count without a
    // system frame.
    RetryFormatMenu menu("retry_title", RetryFormatMenu::kFormat | RetryFormatMenu::kRetry | RetryFormatMenu::kNoSave,
                         0, nullptr, 0, -1);
    const HWMenuSelection expected[] = {HWMenuSelection::Retry, HWMenuSelection::Format,
                                        HWMenuSelection::ContinueWithoutSaving};
    for (int control = 0; control < 3; ++control) {
        menu.getPage(0)->setFocus(control);
        pressAccept();
        menu.update();
        EXPECT_EQ(gHWMenuSelection, expected[control]) << "control " << control;
    }
}

}  // namespace
}  // namespace game
