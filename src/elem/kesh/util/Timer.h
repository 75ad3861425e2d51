// Wall-clock time, from the console's time base.
#pragma once

#include "platform/Os.h"

#include <cstdint>

namespace kesh {

inline constexpr float TICKS_TO_MS = 1000.0f / static_cast<float>(platform::kTicksPerSecond);

/// A stopwatch that runs from its construction.
class Timer {
public:
    /// Starts again from now.
    void start() { startTime = platform::OSGetTime(); }

    /// Seconds since the start.
    float getElapsedTime() const { return getCountTime(platform::OSGetTime() - startTime); }

    /// A count of the time base in seconds.
    static float getCountTime(platform::Ticks count) {
        return static_cast<float>(static_cast<std::uint64_t>(count)) / static_cast<float>(platform::kTicksPerSecond);
    }

private:
    platform::Ticks startTime = platform::OSGetTime();
};

struct CycleTimer {
    /// The raw time base.
    static platform::Ticks readRDTSC() { return platform::OSGetTime(); }
};

}  // namespace kesh
