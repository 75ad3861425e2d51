/*
 * Turns cheat tokens into controller states, feeds them to a CheatHandler one tick at a time, and
 * checks how far the sequence gets and how each mode ends. The pad is the game's shared
 * controller, which enter rebuilds for every token and the fixture resets when a test is over. The
 * sequence shows its effect in a shared script value, and whether it may do so depends on a game
 * state variable that the tests set first.
 */
#include "main/devtools/CheatHandler.h"

#include "elem/kesh/gamecube/Controller.h"
#include "elem/vorn/debug/Menu.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/script/SharedValue.h"
#include "elem/vorn/world/CameraStack.h"
#include "main/camera/FreeCamera.h"
#include "main/framework/GameController.h"
#include "support/World.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using namespace cheattoken;

class CheatHandlerTest : public support::WorldTest {
protected:
    // The pad outlives the fixture, so buttons left down here would reach the next test.
    ~CheatHandlerTest() override { pad().initControllerState(); }

    static kesh::ControllerState& pad() { return getGameController(); }

    /// Holds the combination of `token` for one tick of `dt` seconds.
    void enter(std::uint32_t token, float dt = 0.1f) {
        // Clears what the last token left, including acknowledged presses, so that only the bits
        // of this token count.
        pad().initControllerState();
        const kesh::Button buttons[] = {kesh::Button::A, kesh::Button::B, kesh::Button::X, kesh::Button::Y};
        // Bits 0 to 3 stand for A, B, X and Y in the order of the array.
        for (int bit = 0; bit < 4; ++bit)
            pad().buttons[buttons[bit]] = (token >> bit) & 1 ? 1.0f : 0.0f;
        // Each stick takes four bits from shift upwards: left, right, up, down. Bits 20 and 22
        // together give the main stick (-1, 1), and opposite directions cancel to 0.
        const auto axis = [&](int shift) {
            return kesh::Vec2f{(token >> shift & 1 ? -1.0f : 0) + (token >> shift & 2 ? 1.0f : 0),
                               (token >> shift & 4 ? 1.0f : 0) + (token >> shift & 8 ? -1.0f : 0)};
        };
        pad().mainStick = axis(20);
        pad().cStick = axis(24);
        pad().dpad = axis(28);
        handler.handleInput(dt);
    }

    // Stops at the first zero token or at the end of the array, then lets go of everything for one
    // tick.
    void enterSequence() {
        for (std::uint32_t token : CheatHandler::cheatTokens) {
            if (token == 0)
                break;
            enter(token);
        }
        enter(0);
    }

    static float hurricane() { return vorn::SharedValue::findOrCreate("unleashTheHurricane")->value; }

    CheatHandler handler;
};

TEST_F(CheatHandlerTest, TokensTestButtonsExactlyAndDirectionsAtLeast) {
    kesh::ControllerState state;
    state.mainStick = {-0.5f, 0.5f};
    EXPECT_TRUE(CheatHandler::checkToken(state, StickLeft));
    // Half a tilt is enough, and a second direction does no harm: the same stick also passes for
    // StickLeft alone.
    EXPECT_TRUE(CheatHandler::checkToken(state, StickUp | StickLeft));
    EXPECT_FALSE(CheatHandler::checkToken(state, StickDown));
    state.buttons[kesh::Button::Z] = 1;
    EXPECT_TRUE(CheatHandler::checkToken(state, StickUp)) << "buttons beyond A, B, X and Y do not count";
    state.buttons[kesh::Button::B] = 1;
    EXPECT_FALSE(CheatHandler::checkToken(state, StickUp));
    EXPECT_TRUE(CheatHandler::checkToken(state, StickUp | B));
}

TEST_F(CheatHandlerTest, TheWholeSequenceOpensOnlyAnOpenWindow) {
    vorn::GameStateVar::set("windowToUnleashTheHurricane", 0);
    // With the window at 0, even the complete sequence changes nothing, and its progress is
    // dropped rather than kept for later. Any leftover would upset the second try.
    enterSequence();
    EXPECT_EQ(hurricane(), 0);
    EXPECT_EQ(handler.getProgress(), 0);

    vorn::GameStateVar::set("windowToUnleashTheHurricane", 0.5f);
    enterSequence();
    EXPECT_EQ(hurricane(), 1);
}

TEST_F(CheatHandlerTest, MoreThanFiveSecondsBetweenTokensStartsAgain) {
    vorn::GameStateVar::set("windowToUnleashTheHurricane", 1);
    enter(CheatHandler::cheatTokens[0]);
    enter(CheatHandler::cheatTokens[1]);
    // One tick of 5.1 seconds crosses the limit at once and loses the two tokens already entered.
    enter(0, 5.1f);
    EXPECT_EQ(handler.getProgress(), 0);
    EXPECT_EQ(hurricane(), 0);
}

TEST_F(CheatHandlerTest, AnEmptyMenuModeFallsBackToWatching) {
    handler.mode = CheatHandler::Mode::Menu;
    // Both answers follow from the mode alone, as the menu stack is still empty; the next tick
    // notices that and leaves the mode.
    EXPECT_TRUE(handler.inMenu());
    EXPECT_TRUE(handler.cheatingActive());
    handler.handleInput(0.1f);
    EXPECT_EQ(handler.mode, CheatHandler::Mode::Watching);

    handler.getMenuStack().pushMenu(new vorn::Menu());
    handler.mode = CheatHandler::Mode::CloseAll;
    handler.handleInput(0.1f);
    EXPECT_TRUE(handler.getMenuStack().empty());
    EXPECT_EQ(handler.mode, CheatHandler::Mode::Watching);
}

TEST_F(CheatHandlerTest, PauseAndClosingEverythingTakeTheFreeCameraOffTheStackAndDeleteIt) {
    for (CheatHandler::Mode mode : {CheatHandler::Mode::FreeCamera, CheatHandler::Mode::CloseAll}) {
        auto* camera = new FreeCamera;
        camera->activate();
        ASSERT_EQ(cameraStack.getActiveCamera(), camera);
        handler.freeCamera = camera;
        handler.mode = mode;
        pad().initControllerState();
        pad().buttons[BUTTON_PAUSE] = 1;
        handler.handleInput(0.1f);
        EXPECT_EQ(handler.freeCamera, nullptr);
        EXPECT_EQ(handler.mode, CheatHandler::Mode::Watching);
        EXPECT_EQ(cameraStack.getActiveCamera(), nullptr);
        EXPECT_TRUE(cleaner.empty()) << "the deleted camera has left the level's cleaner";
    }
}

TEST_F(CheatHandlerTest, TheFreeCameraModeWaitsForANewPauseAndTheLevelsEndTakesTheCamera) {
    auto* camera = new FreeCamera;
    handler.freeCamera = camera;
    handler.mode = CheatHandler::Mode::FreeCamera;
    pad().initControllerState();
    pad().buttons[BUTTON_PAUSE] = 1;
    // Pause is down but already acknowledged, so it does not count as a new press and the mode
    // stays.
    pad().acknowledged[BUTTON_PAUSE] = true;
    handler.handleInput(0.1f);
    EXPECT_EQ(handler.freeCamera, camera);
    EXPECT_EQ(handler.mode, CheatHandler::Mode::FreeCamera);

    cleaner.purge();
    EXPECT_TRUE(cleaner.empty());
    // The purge has deleted the camera, so the handler's pointer must be cleared before anything
    // follows it.
    handler.freeCamera = nullptr;
}

}  // namespace
}  // namespace game
