/*
 * Builds one report per port from SDL controllers and lays the keyboard over port 0. An event
 * watch collects key presses between reads, and read() combines them with the keys held at that
 * moment, then clears them. Keys that took part in an Alt chord are kept from the game until they
 * are released.
 */
#include "platform/HostPads.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {
namespace {

/// The share of a stick's or trigger's travel that reads as rest.
constexpr float kDeadZone = 0.2f;
constexpr Uint16 kRumbleStrength = 0xC000;
/// The longest rumble that SDL takes; the game stops the motor itself.
constexpr Uint32 kRumbleMilliseconds = 0xFFFF;

struct ButtonBinding {
    // A pointer to member, so one table serves both the controller and the keyboard, and a new
    // button needs only a new row.
    bool PadReport::*button;
    SDL_GameControllerButton controllerButton;
    SDL_Scancode key;
    SDL_Scancode otherKey = SDL_SCANCODE_UNKNOWN;
};

constexpr ButtonBinding kButtons[] = {
    {&PadReport::a, SDL_CONTROLLER_BUTTON_A, SDL_SCANCODE_SPACE},
    {&PadReport::b, SDL_CONTROLLER_BUTTON_B, SDL_SCANCODE_LSHIFT},
    {&PadReport::x, SDL_CONTROLLER_BUTTON_X, SDL_SCANCODE_E},
    {&PadReport::y, SDL_CONTROLLER_BUTTON_Y, SDL_SCANCODE_Q},
    {&PadReport::z, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_SCANCODE_TAB},
    {&PadReport::start, SDL_CONTROLLER_BUTTON_START, SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE},
    {&PadReport::up, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_SCANCODE_UP},
    {&PadReport::down, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_SCANCODE_DOWN},
    {&PadReport::left, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_SCANCODE_LEFT},
    {&PadReport::right, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_SCANCODE_RIGHT},
};

struct StickKeys {
    PadStick PadReport::*stick;
    SDL_Scancode up, left, down, right;
};

constexpr StickKeys kStickKeys[] = {
    {&PadReport::mainStick, SDL_SCANCODE_W, SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D},
    {&PadReport::cStick, SDL_SCANCODE_I, SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L},
};

constexpr SDL_Scancode kLeftTriggerKey = SDL_SCANCODE_U;
constexpr SDL_Scancode kRightTriggerKey = SDL_SCANCODE_O;

// The axis runs from -32768 to 32767, so the far negative end comes out slightly below -1.
float readAxis(SDL_GameController* controller, SDL_GameControllerAxis axis) {
    return SDL_GameControllerGetAxis(controller, axis) / float{SDL_JOYSTICK_AXIS_MAX};
}

// Stretches the rest of the travel over the full range, so that leaving the dead zone causes no
// jump: 0.2 gives 0, 0.6 gives 0.5 and 1 gives 1.
float pastDeadZone(float travel) {
    return std::clamp((travel - kDeadZone) / (1.0f - kDeadZone), 0.0f, 1.0f);
}

PadStick readStick(SDL_GameController* controller, SDL_GameControllerAxis xAxis, SDL_GameControllerAxis yAxis) {
    const float x = readAxis(controller, xAxis);
    // SDL's y axis grows downwards, while up is positive in the report.
    const float y = -readAxis(controller, yAxis);
    const float travel = std::hypot(x, y);
    // The dead zone applies to the distance from the centre, not to each axis, so the direction is
    // kept. At x 0.6 and y 0 the scale is 0.5 / 0.6 and x becomes 0.5; with both at 1 the travel
    // of 1.41 is cut to 1, about 0.71 each. The maximum avoids dividing by zero at the centre.
    const float scale = pastDeadZone(travel) / std::max(travel, kDeadZone);
    return PadStick::fromUnit(x * scale, y * scale);
}

std::uint8_t readTrigger(SDL_GameController* controller, SDL_GameControllerAxis axis) {
    return static_cast<std::uint8_t>(pastDeadZone(readAxis(controller, axis)) * PadReport::kTriggerReach);
}

PadReport readController(SDL_GameController* controller) {
    PadReport report{
        .mainStick = readStick(controller, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY),
        .cStick = readStick(controller, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY),
        .leftTrigger = readTrigger(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT),
        .rightTrigger = readTrigger(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT),
    };
    for (const ButtonBinding& binding : kButtons)
        report.*binding.button = SDL_GameControllerGetButton(controller, binding.controllerButton);
    return report;
}

/// Keys pressed with Alt belong to the window.
bool isForWindow(Uint32 modifiers) {
    return modifiers & KMOD_ALT;
}

bool isAlt(SDL_Scancode key) {
    return key == SDL_SCANCODE_LALT || key == SDL_SCANCODE_RALT;
}

}  // namespace

HostPads::HostPads() {
    // Without the subsystem no controller is ever found, and the keyboard still works.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // The watch is called as events enter SDL's queue, whoever takes them out. It keeps this
    // object's address, so the object must not move while the watch is registered.
    SDL_AddEventWatch(watchEvent, this);
    openNewControllers();
}

PadReports HostPads::read() {
    PadReports reports;
    for (int port = 0; port < kPadCount; ++port) {
        SDL_GameController*& controller = controllers[port];
        if (controller && !SDL_GameControllerGetAttached(controller)) {
            SDL_GameControllerClose(std::exchange(controller, nullptr));
            // Losing the controller of port 0 silences the keyboard, so the port reports
            // NoController until a key is tapped. Losing one on another port changes nothing here.
            keyboardAnswers &= port != 0;
        }
        reports[port] = controller ? readController(controller) : PadReport{.error = PadError::NoController};
    }
    // Once on, this stays on across reads. A controller in port 0 turns it on by itself, and
    // without one a key tap does.
    keyboardAnswers |= tapped.any() || controllers.front();
    if (keyboardAnswers)
        addKeyboard(reports.front());
    // Cleared only after addKeyboard has used them, so each tap counts for one read.
    tapped.reset();
    return reports;
}

void HostPads::openNewControllers() {
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        // Device indices shift as controllers come and go, so the instance ID tells whether one is
        // already open. Calling this again therefore opens only new ones.
        const bool isOpen = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        // Searched anew for each device, as the last one may have filled a port: with 0 and 2
        // taken, the next controller gets 1. A failed open leaves the port free.
        const auto freePort = std::ranges::find(controllers, nullptr);
        if (isOpen || freePort == controllers.end() || !SDL_IsGameController(device))
            continue;
        *freePort = SDL_GameControllerOpen(device);
        if (*freePort)
            SDL_GameControllerSetPlayerIndex(*freePort, static_cast<int>(freePort - controllers.begin()));
    }
}

// The port must be within range, as it indexes the array unchecked. A port without a controller
// ignores the call.
void HostPads::setRumble(int port, bool on) {
    const Uint16 strength = on ? kRumbleStrength : 0;
    if (controllers[port])
        SDL_GameControllerRumble(controllers[port], strength, strength, kRumbleMilliseconds);
}

int HostPads::watchEvent(void* self, SDL_Event* event) {
    auto& pads = *static_cast<HostPads*>(self);
    if (event->type != SDL_KEYDOWN && event->type != SDL_KEYUP)
        return 0;
    const SDL_KeyboardEvent& key = event->key;
    if (event->type == SDL_KEYUP) {
        pads.heldForWindow.reset(key.keysym.scancode);
    } else if (isForWindow(key.keysym.mod) || isAlt(key.keysym.scancode)) {
        // A chord with Alt: whatever is down with it waits to be let go, in whichever order that happens.
        const Uint8* held = SDL_GetKeyboardState(nullptr);
        // Marks keys that were down before Alt too. If Alt is released first in Alt+Return, Return
        // is still down but stays hidden from the game until its own release.
        for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
            pads.heldForWindow[scancode] = pads.heldForWindow[scancode] || held[scancode];
        pads.heldForWindow.set(key.keysym.scancode);
    } else if (!key.repeat) {
        // Remembered even if the key is up again before the next read, so a quick press is not
        // lost. Automatic repeats are no new taps.
        pads.tapped.set(key.keysym.scancode);
    }
    return 0;
}

// Adds to what the controller reported: buttons are combined, while a stick or trigger is
// overwritten only when its keys are down.
void HostPads::addKeyboard(PadReport& report) {
    const Uint8* held = SDL_GetKeyboardState(nullptr);
    const bool heldKeysCount = !isForWindow(SDL_GetModState());
    const auto isDown = [&](SDL_Scancode key) {
        // With Alt down, merely held keys do not count, but a tap recorded before the chord still
        // does unless the chord has claimed that key.
        return key != SDL_SCANCODE_UNKNOWN && !heldForWindow[key] && (tapped[key] || (heldKeysCount && held[key]));
    };

    // Port 0 counts as connected from here on, even without a controller.
    report.error = PadError::None;
    for (const ButtonBinding& binding : kButtons)
        report.*binding.button |= isDown(binding.key) || isDown(binding.otherKey);
    for (const StickKeys& keys : kStickKeys) {
        const int x = isDown(keys.right) - isDown(keys.left);
        const int y = isDown(keys.up) - isDown(keys.down);
        // Opposite keys cancel out: A with D gives x 0, and unless W or S decides y, the
        // controller's stick stands.
        if (x != 0 || y != 0)
            report.*keys.stick = PadStick::fromUnit(x, y);
    }
    if (isDown(kLeftTriggerKey))
        report.leftTrigger = PadReport::kTriggerReach;
    if (isDown(kRightTriggerKey))
        report.rightTrigger = PadReport::kTriggerReach;
}

}  // namespace platform
