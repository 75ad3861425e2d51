// The video retrace, counted on the one clock whatever the monitor does. Main thread only.
#pragma once

#include "platform/Clock.h"

#include <cstdint>
#include <functional>

namespace platform {

inline constexpr Ticks kRefreshPeriod60Hz = kTicksPerSecond * 1001 / 60'000;  ///< 59.94 Hz; the period at start
inline constexpr Ticks kRefreshPeriod50Hz = kTicksPerSecond / 50;

/// The next retrace comes `period` after the last one.
void setRefreshPeriod(Ticks period);
Ticks getRefreshPeriod();

/// Retraces since the program started, waited for or not.
std::int64_t getRetraceCount();

/// Waits for the next retrace, then calls the retrace listeners; after `endPassAtNextRetrace`, for the last retrace of
/// the pass of the main loop instead, calling them at each retrace on the way.
void VIWaitForRetrace();

/// Called once at the end of each pass of the main loop, drawn or not: waits until two retraces have gone by since the
/// previous pass ended, because a game tick lasts two refresh periods. A late pass is not made up for.
void paceMainLoopPass();

/// Called in a pass of the main loop before it draws: the pass's next wait for a retrace, the one before its picture
/// goes out, lasts until the pass's last retrace, and paces the pass. So the picture ends its pass and has the whole of
/// it to be drawn in, not just the first of its two refresh periods.
void endPassAtNextRetrace();

/// Whether the two retraces of the current pass of the main loop have gone by, so that the next pass is due; always
/// true before the first pass.
bool isMainLoopPassDue();
/// For a wait inside a pass that has outlasted it and gives the services the frame of the tick that came due: the next
/// is due two retraces on, as if a pass had ended now, so that such a wait runs them at a tick's pace.
void passDueTickInWait();

/// While it lives, its function is called after each wait for a retrace, with interrupts enabled. This is the place for
/// host work that must go on during blocking waits too, such as reading the window's events.
class RetraceListener {
public:
    explicit RetraceListener(std::function<void()> onRetrace);
    ~RetraceListener();
    RetraceListener(const RetraceListener&) = delete;
    RetraceListener& operator=(const RetraceListener&) = delete;

private:
    friend void VIWaitForRetrace();

    std::function<void()> onRetrace;
};

}  // namespace platform
