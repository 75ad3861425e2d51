/*
 * Turns raw pad reports into the shared state of four ports, once per run of a task that
 * reschedules itself. Each run first saves the old buttons, then reads the pads and drives the
 * motors, and last lays injected input over the result. That order matters: press detection
 * compares the saved buttons with the final ones, and injection has to come after the report has
 * overwritten the state.
 */
#include "elem/kesh/gamecube/Controller.h"

#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/task/Task.h"
#include "elem/kesh/util/NeverDestroyed.h"
#include "platform/Pad.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kesh {
namespace {

constexpr int kUpdatePriority = 2;
// A raw 72 along an axis scales to 1, and so does a raw (38, 38), whose length is about 53.74. A
// raw trigger of 150 gives 1.0004, which is why readTrigger caps its result.
constexpr float kAxisScale = 0.013888889f;
constexpr float kDiagonalScale = 0.018607894f;
constexpr float kTriggerScale = 0.0066693341f;
constexpr float kRumbleThreshold = 0.1f;

constinit std::array<ControllerState, kControllerCount> sControllers{};
constinit std::array<bool, kControllerCount> sRumbleActive{};
constinit bool s_resetUnplugged = true;

Vec2f readStick(platform::PadStick raw) {
    const Vec2f stick = ControllerState::scaleStick(Vec2f(raw.x, raw.y), kAxisScale, kDiagonalScale);
    const float length = stick.length();
    return length > 1.0f ? stick / length : stick;
}

float readTrigger(std::uint8_t raw) {
    return std::min(raw * kTriggerScale, 1.0f);
}

void readReport(const platform::PadReport& report, ControllerState& state) {
    state.mainStick = readStick(report.mainStick);
    state.cStick = readStick(report.cStick);
    // Opposite directions held together cancel to 0, and the four d-pad buttons below then read as
    // up.
    state.dpad = Vec2f(report.right - report.left, report.up - report.down);

    ButtonArray<float>& buttons = state.buttons;
    buttons[Button::A] = report.a;
    buttons[Button::B] = report.b;
    buttons[Button::X] = report.x;
    buttons[Button::Y] = report.y;
    buttons[Button::Z] = report.z;
    buttons[Button::L] = readTrigger(report.leftTrigger);
    buttons[Button::R] = readTrigger(report.rightTrigger);
    buttons[Button::Start] = report.start;
    buttons[Button::DpadUp] = state.dpad.y > 0.0f;
    buttons[Button::DpadDown] = state.dpad.y < 0.0f;
    buttons[Button::DpadLeft] = state.dpad.x < 0.0f;
    buttons[Button::DpadRight] = state.dpad.x > 0.0f;
    buttons[Button::Unmapped] = 0.0f;
}

void driveMotor(const ControllerState& state) {
    const bool rumble = state.rumble > kRumbleThreshold;
    // The motor is commanded only when the wanted state differs from the last one sent.
    if (std::exchange(sRumbleActive[state.port], rumble) != rumble)
        platform::PADControlMotor(state.port, rumble);
}

// An error other than NoController leaves the port as it was, still connected and with its last
// input.
void readPads() {
    platform::PadReports reports;
    platform::PADRead(reports);
    platform::PADClamp(reports);

    std::uint32_t emptyPorts = 0;
    for (ControllerState& state : sControllers) {
        const platform::PadReport& report = reports[state.port];
        if (report.error == platform::PadError::None) {
            state.connected = true;
            readReport(report, state);
            driveMotor(state);
        } else if (report.error == platform::PadError::NoController) {
            state.connected = false;
            // Forgetting the motor state makes driveMotor send the command again after replugging,
            // if rumble is still wanted.
            sRumbleActive[state.port] = false;
            emptyPorts |= platform::padResetBit(state.port);
        }
    }
    if (emptyPorts)
        platform::PADReset(emptyPorts);
}

// Zero means "nothing injected", so injection can't force a held button or a deflected stick to 0.
void inject(float injected, float& value) {
    if (injected != 0.0f)
        value = injected;
}

void inject(const Vec2f& injected, Vec2f& stick) {
    inject(injected.x, stick.x);
    inject(injected.y, stick.y);
}

// An injected d-pad changes only the vector; the d-pad buttons were derived earlier and need an
// injection of their own.
void settle(ControllerState& state) {
    inject(state.injectedMainStick, state.mainStick);
    inject(state.injectedCStick, state.cStick);
    inject(state.injectedDpad, state.dpad);
    for (int number = 0; number < kButtonCount; ++number) {
        const Button button = buttonFromNumber(number);
        inject(state.injectedButtons[button], state.buttons[button]);
        // Checked after injection, so an injected press also holds its acknowledgement until it
        // ends. L and R must return to exactly 0.
        if (state.buttons[button] == 0.0f)
            state.acknowledged[button] = false;
    }
}

class ControllerUpdateTask final : public Task {
public:
    ControllerUpdateTask() : Task(&getSystemScheduler(), kUpdatePriority) {}

    void updateTask() override {
        controllerCommonPreUpdate();
        readPads();
        controllerCommonPostUpdate();
        scheduleIn(1);
    }
};

}  // namespace

void ControllerState::acknowledgeAll() {
    std::ranges::transform(buttons, acknowledged.begin(), [](float value) { return value > 0.0f; });
}

Vec2f ControllerState::scaleStick(const Vec2f& raw, float axisScale, float diagonalScale) {
    constexpr float kAtRest = 0.001f;
    const float larger = std::max(std::abs(raw.x), std::abs(raw.y));
    if (larger < kAtRest)
        return Vec2f(0.0f, 0.0f);
    // 0 on an axis and 1 on a diagonal: (30, 15) gives 45 / 30 - 1 = 0.5, a scale halfway between
    // the two. The check above keeps a centred stick from dividing by zero.
    const float diagonality = (std::abs(raw.x) + std::abs(raw.y)) / larger - 1.0f;
    return raw * (axisScale + diagonality * (diagonalScale - axisScale));
}

void controllerInit() {
    platform::PADInit();
    for (int port = 0; port < kControllerCount; ++port)
        sControllers[port] = {.port = port};
    sRumbleActive = {};
    static NeverDestroyed<ControllerUpdateTask> s_controllerUpdateTask;
    s_controllerUpdateTask->scheduleSoon();
}

ControllerState& getPhysicalController(int port) {
    // A port outside 0 to 3 throws std::out_of_range.
    return sControllers.at(port);
}

void controllerCommonPreUpdate() {
    for (ControllerState& state : sControllers) {
        state.wasConnected = state.connected;
        if (state.connected)
            state.previousButtons = state.buttons;
    }
}

void controllerCommonPostUpdate() {
    for (ControllerState& state : sControllers) {
        if (state.connected) {
            // The reset also drops injected values and the rumble request. With the option off,
            // the port keeps its last buttons and sticks.
            settle(state);
        } else if (state.wasConnected && s_resetUnplugged) {
            state.initControllerState();
            // For this one frame the game can see that the controller has just gone.
            state.wasConnected = true;
        }
    }
}

void controllerSetOptions(bool resetWhenUnplugged) {
    s_resetUnplugged = resetWhenUnplugged;
}

bool controllerGetOptions() {
    return s_resetUnplugged;
}

}  // namespace kesh
