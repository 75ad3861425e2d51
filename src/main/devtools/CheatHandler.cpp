/*
 * Watches the controller for a secret sequence and switches between the debug tools by `mode`.
 * Each call of `handleInput` serves the one mode that is current: watching for the sequence,
 * flying the free camera, running the menu, or closing everything. While watching,
 * `checkForCheats` moves `progress` along the token table, and `activateCheat` runs when the table
 * ends. The menu can lie over a free camera, so the camera's pointer outlives the menu and decides
 * which mode follows it.
 */
#include "main/devtools/CheatHandler.h"

#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/debug/Menu.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/script/SharedValue.h"
#include "main/camera/FreeCamera.h"
#include "main/framework/GameController.h"
#include "main/levels/BaseLevel.h"

#include <utility>

namespace game {

kesh::DebugOption g_cheatButtons("enable cheat buttons", 0, 0, 2, kesh::DebugOptionShowBuild::Hidden);

namespace {

using namespace cheattoken;

kesh::DebugOption g_debugCamera("enable debug camera", 1, 0, 2, kesh::DebugOptionShowBuild::Hidden);
kesh::DebugOption g_debugCameraPause("debug camera pauses game", 1, 0, 2, kesh::DebugOptionShowBuild::Hidden);

constexpr float kDeflection = 0.1f;

// Four bits ask for left, right, up and down, from the lowest. Only the directions asked for are
// tested: bits of 4 need y at 0.1 or more and take any x, and bits of 0 hold wherever the stick
// is.
bool directionsHold(std::uint32_t token, int shift, const kesh::Vec2f& stick) {
    const std::uint32_t bits = token >> shift;
    return (!(bits & 1) || stick.x <= -kDeflection) && (!(bits & 2) || stick.x >= kDeflection) &&
           (!(bits & 4) || stick.y >= kDeflection) && (!(bits & 8) || stick.y <= -kDeflection);
}

// Returned by reference, so that an acknowledged button is acknowledged in the very state that the
// level uses.
kesh::ControllerState& levelController() {
    BaseLevel* level = BaseLevel::activeLevel();
    return level ? level->controllerCopy : getGameController();
}

}  // namespace

// Down, up, down, up on the D-pad, then X and Y together: hard to hit by chance in play.
const std::array<std::uint32_t, 13> CheatHandler::cheatTokens = {DpadDown, DpadUp, DpadDown, DpadUp, X | Y};

CheatHandler::CheatHandler() : menuStack(std::make_unique<vorn::MenuStack>()) {}

CheatHandler::~CheatHandler() = default;

bool CheatHandler::checkToken(const kesh::ControllerState& state, std::uint32_t token) {
    constexpr kesh::Button kTokenButtons[] = {kesh::Button::A, kesh::Button::B, kesh::Button::X, kesh::Button::Y};
    // The four buttons must match exactly, unlike the directions: X and Y together fail if A is
    // held too.
    for (int bit = 0; bit < 4; ++bit)
        if (((token >> bit) & 1) != (state.buttons[kTokenButtons[bit]] > 0))
            return false;
    return directionsHold(token, 20, state.mainStick) && directionsHold(token, 24, state.cStick) &&
           directionsHold(token, 28, state.dpad);
}

bool CheatHandler::cheatingActive() const {
    return mode == Mode::Menu || (mode == Mode::FreeCamera && g_debugCameraPause.get() != 0);
}

void CheatHandler::handleInput(float dt) {
    switch (mode) {
    case Mode::Watching:
        checkForCheats(dt);
        handleCheats(dt);
        break;
    case Mode::FreeCamera:
        if (levelController().acknowledge(BUTTON_PAUSE)) {
            destroyFreeCamera();
            mode = Mode::Watching;
        }
        handleCheats(dt);
        break;
    case Mode::Menu:
        // An empty stack means that the last menu has closed, and control goes back to the camera
        // if there is one.
        if (menuStack->top())
            menuStack->handleInput(dt);
        else
            mode = freeCamera ? Mode::FreeCamera : Mode::Watching;
        break;
    case Mode::CloseAll:
        menuStack->clear();
        destroyFreeCamera();
        mode = Mode::Watching;
        break;
    }
}

void CheatHandler::destroyFreeCamera() {
    // The pointer is cleared before the camera is destroyed, so a repeated call does nothing.
    if (FreeCamera* camera = std::exchange(freeCamera, nullptr))
        camera->destroy();
}

void CheatHandler::checkForCheats(float dt) {
    const kesh::ControllerState& state = levelController();
    timer += dt;
    if (timer > cheatTimeOut)
        progress = 0, timer = 0;
    if (progress == 0) {
        if (checkToken(state, cheatTokens[0])) {
            sequence = 0;
            progress = 1;
        }
        return;
    }
    // Unfilled places in the table are zero, and zero marks the end; the range check gives the
    // same end to a full table.
    const std::uint32_t token = progress < static_cast<int>(cheatTokens.size()) ? cheatTokens[progress] : 0;
    // Must come before `checkToken`, since an idle controller matches a token of zero. The cheat
    // therefore runs one call after its last token: the fifth match makes `progress` 5, and the
    // next call finds the end.
    if (token == 0) {
        activateCheat(static_cast<unsigned>(sequence));
        progress = 0, timer = 0;
        return;
    }
    // Wrong input does not reset the sequence; only the time limit does, and it starts afresh with
    // each match here.
    if (checkToken(state, token)) {
        timer = 0;
        ++progress;
    }
}

void CheatHandler::activateCheat(unsigned index) {
    if (index != 0)
        return;
    // The full sequence has no effect unless this shared value exists and is above 0.
    const vorn::SharedValue* window = vorn::SharedValue::find("windowToUnleashTheHurricane");
    if (window && window->value > 0)
        vorn::GameStateVar::set("unleashTheHurricane", 1);
}

void CheatHandler::renderUI() {
    if (inMenu())
        menuStack->renderUI();
}

}  // namespace game
