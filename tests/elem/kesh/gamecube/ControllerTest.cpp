/*
 * Feeds a scripted pad through the controller code and checks the state that comes out, then
 * checks separately how rumble sources combine. A test changes the pad report, runs one scheduler
 * frame and reads the state of port 0; nothing arrives before that frame. The pad and the
 * controller options are shared by all tests, so the fixture resets the pad, initializes the
 * controllers and restores the option afterwards. Rumble handles need no pad: they register
 * sources, and an update with a listener position computes the strongest.
 */
#include "elem/kesh/gamecube/Controller.h"

#include "elem/kesh/gamecube/RumbleHandle.h"
#include "elem/kesh/task/Scheduler.h"
#include "platform/Pad.h"

#include <gtest/gtest.h>

namespace kesh {
namespace {

class ControllerTest : public testing::Test {
protected:
    ControllerTest() {
        pad = {};
        controllerInit();
    }
    // One test switches the reset option off; this turns it on again for the others.
    ~ControllerTest() override { controllerSetOptions(true); }

    static void update() { getSystemScheduler().runFrame(); }

    platform::PadReport& pad = platform::scriptedPad();
    ControllerState& state = getPhysicalController(0);
};

TEST_F(ControllerTest, SticksAreRoundedToTheUnitCircle) {
    // The raw range ends at 72, and -127 is held at -1. For (3, 2) the factor lies two thirds of
    // the way from 1/72 to 0.018607894, as 2/3 is the ratio of the axes: 0.0170349 * 3 = 0.051105.
    // The corner (72, 72) is pulled back to length one.
    const std::pair<platform::PadStick, Vec2f> cases[] = {
        {{0, 0}, {0, 0}},
        {{72, 0}, {1, 0}},
        {{0, -127}, {0, -1}},
        {{3, 2}, {0.051105f, 0.03407f}},  // each times 1/72 + 2/3 (0.018607894 - 1/72)
        {{72, 72}, {0.707107f, 0.707107f}},
    };
    for (const auto& [raw, expected] : cases) {
        pad.mainStick = raw;
        update();
        EXPECT_LT(distance(state.mainStick, expected), 1e-5f) << +raw.x << ", " << +raw.y;
    }
}

TEST_F(ControllerTest, AHostDeflectionArrivesAsItWasGiven) {
    for (const Vec2f given : {Vec2f(0.5f, 0), Vec2f(-0.6f, 0.8f), Vec2f(0.3f, -0.3f)}) {
        pad.cStick = platform::PadStick::fromUnit(given.x, given.y);
        update();
        // One raw step is 1/72, about 0.014, so the tolerance allows for rounding to whole steps.
        EXPECT_LT(distance(state.cStick, given), 0.015f);
    }
}

TEST_F(ControllerTest, TriggersAreAnalogAndOppositeDirectionsCancel) {
    // A trigger reaches 1 at 150 and is held there, so 75 is half and 255 is 1. Left and right
    // together cancel, in the direction vector as well as in the buttons.
    pad = {.leftTrigger = 255, .rightTrigger = 75, .up = true, .left = true, .right = true};
    update();
    EXPECT_EQ(state.buttons[Button::L], 1.0f);
    EXPECT_NEAR(state.buttons[Button::R], 0.5f, 0.001f);
    EXPECT_EQ(state.dpad, Vec2f(0, 1));
    EXPECT_TRUE(state.isDown(Button::DpadUp));
    EXPECT_FALSE(state.isDown(Button::DpadLeft) || state.isDown(Button::DpadRight));
}

TEST_F(ControllerTest, APressIsAcknowledgedOnceUntilReleased) {
    // The second round shows that letting go makes the button ready to report a new press.
    for (int press = 0; press < 2; ++press) {
        pad.a = true;
        update();
        EXPECT_TRUE(state.justPressed(Button::A));
        EXPECT_TRUE(state.acknowledge(Button::A));
        update();
        // The button is still held here, yet the press is neither new nor available for a second
        // acknowledgment.
        EXPECT_FALSE(state.justPressed(Button::A) || state.acknowledge(Button::A));
        pad.a = false;
        update();
    }
}

TEST_F(ControllerTest, InjectionReplacesOnlyWhatItSetsAndOnlyOnConnectedPorts) {
    ControllerState& unplugged = getPhysicalController(1);
    unplugged.injectedButtons[Button::A] = state.injectedButtons[Button::A] = 1;
    state.injectedMainStick = {0, -0.5f};
    pad.mainStick = {72, 0};
    update();
    EXPECT_TRUE(state.isDown(Button::A));
    // Each axis is replaced separately: the injected x of 0 leaves the pad's 1 in place. The sum
    // of both is not pulled back to the unit circle.
    EXPECT_EQ(state.mainStick, Vec2f(1, -0.5f));
    EXPECT_FALSE(unplugged.isDown(Button::A));
}

TEST_F(ControllerTest, UnpluggingClearsThePortButALateAnswerDoesNot) {
    pad.b = true;
    update();
    // This report also has B released, but an answer that is not ready is ignored as a whole, so B
    // stays down.
    pad = {.error = platform::PadError::NotReady};
    update();
    EXPECT_TRUE(state.connected && state.isDown(Button::B));

    pad.error = platform::PadError::NoController;
    update();
    EXPECT_FALSE(state.connected || state.isDown(Button::B));
    // The flag holds the connection of the previous update, so unplugging can be noticed during
    // exactly one frame.
    EXPECT_TRUE(state.wasConnected);
    update();
    EXPECT_FALSE(state.wasConnected);
}

TEST_F(ControllerTest, WithoutTheResetOptionAnUnpluggedPortKeepsWhatItLastRead) {
    controllerSetOptions(false);
    pad.b = true;
    update();
    state.acknowledgeAll();
    // Acknowledging consumes the press but not the held state, which is why B can still count as
    // down below.
    EXPECT_FALSE(state.acknowledge(Button::B)) << "the press is consumed";
    pad.error = platform::PadError::NoController;
    update();
    EXPECT_FALSE(state.connected);
    EXPECT_TRUE(state.isDown(Button::B));
}

TEST_F(ControllerTest, TheMotorRunsAboveATenth) {
    // The limit itself does not start the motor: 0.1 is off and 0.11 is on.
    for (const auto& [strength, running] : {std::pair(0.1f, false), {0.11f, true}, {0.0f, false}}) {
        state.rumble = strength;
        update();
        EXPECT_EQ(platform::isMotorRunning(0), running) << strength;
    }
}

TEST(RumbleHandle, TheStrongestAttenuatedSourceWins) {
    RumbleHandle everywhere;
    everywhere.setControllerRumble(0.5f, 0.2f);
    {
        RumbleHandle placed;
        placed.setControllerRumble(0.6f, 0.8f);
        placed.setDistanceAttenuation({}, 10, 20);
        // Attenuation falls from 1 at distance 10 to 0 at 20. At 15 the placed source gives 0.3
        // and 0.4 against 0.5 and 0.2, and the maximum is taken for each motor separately: 0.5 and
        // 0.4.
        for (const auto& [range, big, little] : {std::tuple(5.0f, 0.6f, 0.8f), {15, 0.5f, 0.4f}, {20, 0.5f, 0.2f}}) {
            RumbleHandle::updateRumbleHandles({range, 0, 0});
            EXPECT_FLOAT_EQ(RumbleHandle::getControllerRumble().big, big) << range;
            EXPECT_FLOAT_EQ(RumbleHandle::getControllerRumble().little, little) << range;
        }
    }
    everywhere.setCameraShake(0.3f, 0);
    RumbleHandle::setRumbleState(false, true);
    // The placed source ended with its scope. The listener now stands at its position, so it would
    // have given 0.8 instead of the 0.2 expected below.
    RumbleHandle::updateRumbleHandles({});
    EXPECT_EQ(RumbleHandle::getControllerRumble().big, 0.0f);
    EXPECT_EQ(RumbleHandle::getCameraShake().vertical, 0.3f);
    RumbleHandle::setRumbleState(true, true);
    // No update runs in between: the switch hides the computed strength and does not erase it.
    EXPECT_EQ(RumbleHandle::getControllerRumble().little, 0.2f);
}

}  // namespace
}  // namespace kesh
