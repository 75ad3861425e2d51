/*
 * Ticks a hardware check level and calls its controller checks directly, in a simulated world
 * whose signals hold the level switch that a tick asks for. The level tests put a `levels` table
 * into Lua before they build the level, hand it the game scheduler and then call updateTask
 * themselves. The button tests write into the global pad states that the checks read, and restore
 * the pads and button bindings afterwards. The last test turns on progressive scan and reads the
 * result from the next display options, the console's mode and the picture.
 */
#include "main/levels/HWCheckLevel.h"

#include "main/framework/GameController.h"
#include "main/hud/TextManager.h"
#include "platform/Os.h"
#include "support/Screen.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace game {
namespace {

class HWCheckLevelTest : public support::WorldTest {
protected:
    // Returns the request at the first tick that leaves one pending, or null after `limit` ticks
    // without one. The pointer is the one held in the signals, not a copy.
    const vorn::LevelSwitchRequest* tickUntilSwitch(HWCheckLevel& level, int limit) {
        for (int tick = 1; tick <= limit; ++tick) {
            level.updateTask();
            if (sim.signals.pendingLevelSwitch)
                return sim.signals.pendingLevelSwitch;
        }
        return nullptr;
    }
};

TEST_F(HWCheckLevelTest, SwitchesToTheNextLevelOnItsFourthTickWithoutWaitingForInput) {
    lua.run("levels = { check = { nextLevel = 'movie', nextStartspot = 'plStart' } }");
    HWCheckLevel level("check");
    level.setScheduler(&gameScheduler);
    for (int tick = 1; tick <= 3; ++tick) {
        level.updateTask();
        EXPECT_EQ(sim.signals.pendingLevelSwitch, nullptr) << "tick " << tick;
    }
    level.updateTask();
    ASSERT_NE(sim.signals.pendingLevelSwitch, nullptr);
    EXPECT_STREQ(sim.signals.pendingLevelSwitch->level.c_str(), "movie");
    EXPECT_STREQ(sim.signals.pendingLevelSwitch->location.c_str(), "plStart");

    // The old request is cleared by hand, as it would otherwise satisfy the next check even if the
    // tick signalled nothing.
    sim.signals.pendingLevelSwitch = nullptr;
    level.updateTask();
    EXPECT_NE(sim.signals.pendingLevelSwitch, nullptr) << "it signals again until the switch is taken";
}

TEST_F(HWCheckLevelTest, WithoutANextLevelItSignalsTheDefaultLevel) {
    lua.run("levels = { check = {} }");
    HWCheckLevel level("check");
    level.setScheduler(&gameScheduler);
    // The limit is the tick on which the switch is due, so a later one comes back as null and
    // stops at the assert before the request is read.
    const vorn::LevelSwitchRequest* request = tickUntilSwitch(level, 4);
    ASSERT_NE(request, nullptr);
    EXPECT_STREQ(request->level.c_str(), "");
}

/// The pads of all four ports, with pause on Start and two of the skip buttons on A and B.
class HWCheckButtonsTest : public HWCheckLevelTest {
protected:
    HWCheckButtonsTest() {
        for (int port = 0; port < kesh::kControllerCount; ++port)
            pad(port) = {};
        BUTTON_PAUSE = kesh::Button::Start;
        BUTTON_JUMP = kesh::Button::A;
        BUTTON_ATTACK = kesh::Button::B;
    }
    ~HWCheckButtonsTest() override {
        for (int port = 0; port < kesh::kControllerCount; ++port)
            pad(port) = {};
    }

    static kesh::ControllerState& pad(int port) { return kesh::getPhysicalController(port); }
    // Leaves `acknowledged` alone, so pressing a button that has already been counted does not
    // make it count again.
    static void press(int port, kesh::Button button) {
        pad(port).connected = true;
        pad(port).buttons[button] = 1;
    }

private:
    // The initialisers copy the global bindings while `saved` is constructed, which is before the
    // fixture's constructor body assigns its own buttons. The destructor puts them back after the
    // fixture's destructor body has run.
    struct Bindings {
        kesh::Button pause = BUTTON_PAUSE, jump = BUTTON_JUMP, attack = BUTTON_ATTACK;
        ~Bindings() {
            BUTTON_PAUSE = pause;
            BUTTON_JUMP = jump;
            BUTTON_ATTACK = attack;
        }
    } saved;
};

TEST_F(HWCheckButtonsTest, APressCountsOnceAndThePortsAreTriedInOrder) {
    press(3, kesh::Button::B);
    press(1, kesh::Button::A);
    // Port 1 answers first although port 3 was set first. The second call then takes B on port 3,
    // and the third finds nothing left although both buttons still read 1.
    EXPECT_TRUE(HWCheckLevel::isButtonPressed());
    EXPECT_TRUE(pad(1).acknowledged[kesh::Button::A]);
    EXPECT_FALSE(pad(3).acknowledged[kesh::Button::B]) << "the first press ends the test";
    EXPECT_TRUE(HWCheckLevel::isButtonPressed());
    EXPECT_FALSE(HWCheckLevel::isButtonPressed());
    EXPECT_FALSE(HWCheckLevel::isStartButtonPressed());
}

TEST_F(HWCheckButtonsTest, WithoutAControllerTheMessageStaysUntilOneIsPluggedInAndStartIsPressed) {
    // The message comes at the first check after power-on only, so this runs in a program of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto checkFromPowerOn = [&] {
        lua.run("helptext = { generic = { never_controller = { text = 'Plug a controller in.', blocking = true } } }");
        std::unique_ptr<vorn::HelpTextManager> previous;
        TextManager* texts = TextManager::make(&menuScheduler, &previous);
        EXPECT_FALSE(HWCheckLevel::checkControllers());
        EXPECT_NE(texts->find("never_controller"), nullptr);
        EXPECT_FALSE(HWCheckLevel::checkControllers());
        // A connected pad alone does not end the wait while the message is open; Start on that pad
        // closes it, and the check then passes.
        pad(2).connected = true;
        EXPECT_FALSE(HWCheckLevel::checkControllers()) << "the message waits for start";
        press(2, kesh::Button::Start);
        EXPECT_TRUE(HWCheckLevel::checkControllers());
        EXPECT_FALSE(texts->isEnabled());
        EXPECT_TRUE(HWCheckLevel::checkControllers()) << "with no message open a controller is enough";
        sim.helpText = std::move(previous);
    };
    // Expectations that fail in the child process do not reach the parent's result, so the exit
    // status carries them: 1 after a failure, 0 otherwise. The child leaves through _Exit, which
    // runs no destructors.
    EXPECT_EXIT(
        {
            checkFromPowerOn();
            std::_Exit(testing::Test::HasFailure() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(ProgressiveScan, SwitchingToItAsksForTheFullProgressivePictureAndTurnsTheConsolesModeOn) {
    support::Screen screen;
    const bool wasProgressive = platform::OSGetProgressiveMode();
    // The mode is switched off first so that a true reading below can come only from the call
    // under test. The checks that follow do not abort, so the old mode is put back even when one
    // fails.
    platform::OSSetProgressiveMode(false);
    enableProgressiveScanNoNotify();
    const gorel::DisplayOptions& next = gorel::getNextDisplay();
    EXPECT_STREQ(next.displayInit->name, "DTV 480p");
    EXPECT_FALSE(next.interlaced);
    EXPECT_FALSE(next.anamorphic) << "the full picture, not the row's default";
    EXPECT_FALSE(next.letterbox);
    EXPECT_EQ(next.bufferHeight, 480);
    EXPECT_TRUE(platform::OSGetProgressiveMode());
    EXPECT_TRUE(support::looksLike(screen.display().at(320, 240), {0, 0, 0}));
    platform::OSSetProgressiveMode(wasProgressive);
}

}  // namespace
}  // namespace game
