/*
 * Steps through the start-up checks on a black screen, one state a tick, and then asks for the
 * level that its entry names. updateTask() runs the check of the current state and moves on when
 * it passes. The controller state passes at once and both card checks return true, so the first
 * three ticks go through the checks and the fourth calls proceed(). The button tests share one
 * helper that uses up the press it finds, so a press answers one question only.
 */
#include "main/levels/HWCheckLevel.h"

#include "elem/gorel/Device.h"
#include "elem/gorel/DisplayOptions.h"
#include "elem/gorel/Transforms.h"
#include "elem/kesh/gamecube/Hardware.h"
#include "elem/kesh/math/Color.h"
#include "elem/vorn/ui/Screen.h"
#include "elem/vorn/world/HelpTextManager.h"
#include "elem/vorn/world/Sim.h"
#include "main/framework/GameController.h"
#include "main/hud/TextManager.h"
#include "main/levels/LevelType.h"
#include "platform/Os.h"

namespace game {
namespace {

const LevelType s_type("HardwareCheckLevel", LevelType::factory<HWCheckLevel>, LevelType::Loading::NoFile);

constexpr int kSettleFramesBefore = 3;
// At 60 frames a second, three seconds of black after the switch.
constexpr int kSettleFramesAfter = 180;

// Cleared by the first call of checkControllers(), whatever it finds, and shared by the whole run
// and not kept per level.
bool s_firstControllerCheck = true;

// Stops at the first hit. Presses of later buttons in the list, or on later ports, stay
// unacknowledged and can still answer another test.
bool newlyPressedOnAnyPort(std::initializer_list<kesh::Button> buttons) {
    for (int port = 0; port < kesh::kControllerCount; ++port) {
        kesh::ControllerState& pad = kesh::getPhysicalController(port);
        for (kesh::Button button : buttons) {
            if (pad.acknowledge(button))
                return true;
        }
    }
    return false;
}

bool anyControllerConnected() {
    for (int port = 0; port < kesh::kControllerCount; ++port) {
        if (kesh::getPhysicalController(port).connected)
            return true;
    }
    return false;
}

// Draws whole frames, waiting for the next one each time. The buffer size is read inside the loop,
// so a change of display mode is followed.
void drawBlackFrames(int count) {
    for (int i = 0; i < count; ++i) {
        kesh::waitForNextFrame();
        gorel::beginScene();
        const kesh::Vec2f size = gorel::getRenderBufferSize();
        gorel::setViewport(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
        gorel::firstClearViewport(kesh::Color4f::BLACK, gorel::ClearFlags::All);
        gorel::endScene(true);
    }
}

}  // namespace

HWCheckLevel::HWCheckLevel(const char* name) : BaseLevel(name), saveFile(kSaveFileSize) {}

HWCheckLevel::~HWCheckLevel() = default;

bool HWCheckLevel::checkControllers() {
    vorn::HelpTextManager* helpText = vorn::g_sim->helpText.get();
    const bool connected = anyControllerConnected();
    // The exchange stands first so that the flag is cleared even when a pad is connected; a pad
    // pulled out later does not open the text here.
    if (std::exchange(s_firstControllerCheck, false) && !connected) {
        if (helpText)
            helpText->enable("never_controller", vorn::HelpTextManager::kDefaultButton);
        return false;
    }
    if (!connected)
        return false;
    const bool textOpen = helpText && helpText->wantGamePaused();
    // While a help text holds the game paused, the check passes only on Start. With no such text
    // open the Start test is not run, so the press is left for others.
    if (!textOpen || isStartButtonPressed()) {
        if (TextManager* texts = TextManager::get())
            texts->disableAll();
        return true;
    }
    return false;
}

bool HWCheckLevel::isButtonPressed() {
    return newlyPressedOnAnyPort({BUTTON_CANCEL_CUT_SCENE, BUTTON_ATTACK, BUTTON_JUMP, BUTTON_SWITCH_PLAYERS,
                                  BUTTON_ACTION, BUTTON_FREECAM_ACTIVATE});
}

bool HWCheckLevel::isYesButtonPressed() {
    return newlyPressedOnAnyPort({BUTTON_ACCEPT});
}

bool HWCheckLevel::isNoButtonPressed() {
    return newlyPressedOnAnyPort({BUTTON_CANCEL});
}

bool HWCheckLevel::isStartButtonPressed() {
    return newlyPressedOnAnyPort({BUTTON_PAUSE});
}

void HWCheckLevel::updateTask() {
    BaseLevel::updateTask();
    bool passed = false;
    switch (state) {
    case State::Controllers: passed = true; break;
    case State::MemoryCardPresent: passed = checkMemoryCardPresent(); break;
    case State::MemoryCardHasSpace: passed = checkMemoryCardHasSpace(); break;
    case State::Proceed: proceed(); break;
    }
    // Relies on the states being numbered in the order they run. Proceed leaves `passed` false, so
    // the state cannot go beyond it.
    if (passed)
        state = static_cast<State>(static_cast<int>(state) + 1);
}

void HWCheckLevel::proceed() {
    const vorn::ConfigTable entry = getEntry();
    signalLevelSwitch(entry.getString("nextLevel", nullptr), entry.getString("nextStartspot", nullptr));
}

void HWCheckLevel::render(float /*dt*/) {
    gorel::beginScene();
    if (gorel::appShouldQuit())
        return;
    const kesh::Vec2f size = gorel::getRenderBufferSize();
    gorel::setViewport(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
    gorel::firstClearViewport(kesh::Color4f::BLACK, gorel::ClearFlags::All);
    // One unit is one pixel of the render buffer.
    gorel::setOrthoProjectionAndFrustum(0, size.x, 0, size.y, -2, 2);
    vorn::ui::setupTransform();
    vorn::ui::setOrigin(vorn::ui::Anchor::Center, {1, 1});
    onFirstRender();
    if (promptMenu)
        promptMenu->renderMenu();
    onFinalRender();
    gorel::endScene(true);
}

// Changes the display between two runs of black frames, so that no picture is on screen during the
// switch. The options start from the next display's, and letterbox is turned off only when
// setAnamorphic(false) returns true.
void enableProgressiveScanNoNotify() {
    drawBlackFrames(kSettleFramesBefore);
    gorel::DisplayOptions options = gorel::getNextDisplay();
    options.set(gorel::DisplayOptions::BasicDisplayType::Dtv480p);
    if (options.setAnamorphic(false))
        options.setLetterbox(false);
    gorel::setNextDisplay(options);
    platform::OSSetProgressiveMode(true);
    drawBlackFrames(kSettleFramesAfter);
}

}  // namespace game
