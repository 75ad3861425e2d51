// What the main loop knows about the passing of frames.
#pragma once

#include "elem/kesh/util/Timer.h"

#include <optional>

namespace game {

/// Frames rendered so far.
extern int gFrameCount;
/// Frames a second, as of the last pass.
extern float gFrameRate;
/// The last pass was due two or more ticks.
extern bool gDroppedFrame;

/// Turns real time into game ticks.
class FrameClock {
public:
    static constexpr int kMaxTicksPerPass = 3;

    /// The ticks that have fallen due since the last call; the fraction is carried over. A stall counts as one.
    int getElapsedTicks();

private:
    std::optional<kesh::Timer> timer;  ///< starts with the first call
    float accum_error = 0.0f;          ///< the carried fraction of a tick, in seconds
};

}  // namespace game
