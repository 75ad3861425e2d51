/*
 * Answers for the controller ports from the host's devices until `scriptedPad` is first called,
 * and from the scripted reports after that. From then on reads, rumble and resets no longer reach
 * `HostPads`. The motor flags are kept here for both sources.
 */
#include "platform/Pad.h"

#include "platform/HostPads.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {
namespace {

/// How far from the centre the gate lets a stick go on a diagonal.
constexpr float kDiagonalReach = 53.74f;

constinit std::optional<PadReports> s_scripted;
constinit std::array<bool, kPadCount> s_motorRunning{};

// Made by the first call that needs it, and never destroyed.
HostPads& hostPads() {
    static auto* pads = new HostPads;
    return *pads;
}

void clampStick(PadStick& stick) {
    for (std::int8_t* axis : {&stick.x, &stick.y})
        *axis = std::clamp<std::int8_t>(*axis, -PadStick::kAxisReach, PadStick::kAxisReach);
}

}  // namespace

PadStick PadStick::fromUnit(float x, float y) {
    const auto [lesser, greater] = std::minmax({std::abs(x), std::abs(y)});
    // At the centre the ratio below would be 0 / 0.
    if (!(greater > 0.0f))
        return {};
    const float stepLength = std::lerp(1.0f / kAxisReach, 1.0f / kDiagonalReach, lesser / greater);
    // A point outside the unit circle is first drawn back to it: (1, 1) has length 1.41 and gives
    // (38, 38), while (1, 0) gives (72, 0).
    const float steps = 1.0f / (stepLength * std::max(std::hypot(x, y), 1.0f));
    return {static_cast<std::int8_t>(std::lround(x * steps)), static_cast<std::int8_t>(std::lround(y * steps))};
}

// A motor that is not running makes `PADControlMotor` return early, so at the start of a run this
// opens no device.
void PADInit() {
    for (int port = 0; port < kPadCount; ++port)
        PADControlMotor(port, false);
}

void PADRead(PadReports& reports) {
    reports = s_scripted ? *s_scripted : hostPads().read();
}

void PADClamp(PadReports& reports) {
    for (PadReport& report : reports) {
        clampStick(report.mainStick);
        clampStick(report.cStick);
        report.leftTrigger = std::min(report.leftTrigger, PadReport::kTriggerReach);
        report.rightTrigger = std::min(report.rightTrigger, PadReport::kTriggerReach);
    }
}

void PADControlMotor(int port, bool rumble) {
    if (s_motorRunning.at(port) == rumble)
        return;
    s_motorRunning[port] = rumble;
    if (!s_scripted)
        hostPads().setRumble(port, rumble);
}

void PADReset(std::uint32_t mask) {
    for (int port = 0; port < kPadCount; ++port) {
        if (mask & padResetBit(port))
            s_motorRunning[port] = false;
    }
    if (!s_scripted)
        hostPads().openNewControllers();
}

PadReport& scriptedPad(int port) {
    // Later calls keep what the script has set. Nothing empties the optional again, so the
    // returned reference stays good.
    if (!s_scripted) {
        s_scripted.emplace().fill({.error = PadError::NoController});
        s_scripted->front().error = PadError::None;
    }
    return s_scripted->at(port);
}

bool isMotorRunning(int port) {
    return s_motorRunning.at(port);
}

}  // namespace platform
