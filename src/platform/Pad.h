// The console's four controller ports, served by the host's game controllers and keyboard, or by a script.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

constexpr int kPadCount = 4;

enum class PadError { None, NoController, NotReady };

/// A stick's deflection: x to the right and y up, in steps of which `kAxisReach` are its travel along an axis.
struct PadStick {
    static constexpr int kAxisReach = 72;

    std::int8_t x = 0;
    std::int8_t y = 0;

    /// Maps a deflection within the unit circle onto the stick's gate, which is shorter on the diagonals.
    static PadStick fromUnit(float x, float y);
};

/// What one port answers.
struct PadReport {
    static constexpr std::uint8_t kTriggerReach = 150;

    PadError error = PadError::None;
    PadStick mainStick;
    PadStick cStick;
    std::uint8_t leftTrigger = 0;
    std::uint8_t rightTrigger = 0;
    bool a = false, b = false, x = false, y = false, z = false, start = false;
    bool up = false, down = false, left = false, right = false;
};

using PadReports = std::array<PadReport, kPadCount>;

/// Stops the motors. The host's devices are opened by the first read that needs them.
void PADInit();
void PADRead(PadReports& reports);
/// Limits the sticks and triggers to their nominal travel.
void PADClamp(PadReports& reports);
void PADControlMotor(int port, bool rumble);

/// The bit that stands for `port` in the mask of `PADReset`.
constexpr std::uint32_t padResetBit(int port) {
    return 0x80000000u >> port;
}
/// Looks for newly plugged-in controllers to put on the empty ports of `mask`.
void PADReset(std::uint32_t mask);

/// The report that `port` gives from now on, for drive scripts and tests to change. After the first call the host's
/// devices are ignored; port 0 starts connected and at rest, and the others empty.
PadReport& scriptedPad(int port = 0);
/// Whether the port's motor was last told to run.
bool isMotorRunning(int port);

}  // namespace platform
