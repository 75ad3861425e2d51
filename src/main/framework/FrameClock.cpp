#include "main/framework/FrameClock.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/vorn/world/Sim.h"

#include <algorithm>

namespace game {
namespace {

constexpr float kStallSeconds = 0.5f;

}  // namespace

int gFrameCount = 0;
float gFrameRate = 0.0f;
bool gDroppedFrame = false;

int FrameClock::getElapsedTicks() {
    const float tickLength = vorn::g_secondsPerUpdateTick;
    float elapsed = (timer ? timer->getElapsedTime() : 0.0f) + accum_error;
    if (elapsed > kStallSeconds)
        elapsed = tickLength;
    timer.emplace();

    // In single precision one tick's length times the rate is exactly 1, at 50 Hz too.
    const int ticks = std::clamp(kesh::truncateTo(elapsed * vorn::g_updateTicksPerSecond), 0, kMaxTicksPerPass);
    accum_error = std::clamp(elapsed - static_cast<float>(ticks) * tickLength, -tickLength, tickLength);
    gDroppedFrame = ticks >= 2 && accum_error < tickLength;
    return ticks;
}

}  // namespace game
