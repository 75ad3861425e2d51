// The one clock behind the time base, the video retrace (Retrace.h), the audio frames and the movie timing.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

/// A time or a duration in counts of the console's time base.
using Ticks = std::int64_t;

inline constexpr Ticks kBusClockHz = 162'000'000;
inline constexpr Ticks kTicksPerSecond = kBusClockHz / 4;

constexpr Ticks millisecondsToTicks(std::int64_t milliseconds) {
    return milliseconds * (kTicksPerSecond / 1000);
}

/// Time since the program started. Everything but now() and isVirtual() belongs to the main thread.
class Clock {
public:
    enum class Mode {
        Virtual,  ///< moves only when the main thread waits, and the wait takes no time; the mode at start
        Real,     ///< follows the host's clock
    };

    /// The time carries on from where it stands.
    static void setMode(Mode mode);
    static bool isVirtual();
    static Ticks now();

    /// Lets time pass up to `time`, ringing on the way every alarm that falls due, earliest first.
    /// With a time that has gone by it only rings the overdue alarms.
    static void waitUntil(Ticks time);
    static void waitFor(Ticks duration) { waitUntil(now() + duration); }
};

/// Drives a device from the clock. The handler runs on the main thread while that waits on the clock, with interrupts
/// disabled; on the virtual clock it sees its due time as the time. A periodic alarm never skips a beat: one that has
/// fallen behind catches up. Any thread may set or cancel an alarm, and so may a handler.
class Alarm {
public:
    explicit Alarm(std::function<void()> handler);
    ~Alarm() { cancel(); }
    Alarm(const Alarm&) = delete;
    Alarm& operator=(const Alarm&) = delete;

    /// Rings once, `delay` from now.
    void set(Ticks delay) { arm(delay, 0); }
    /// Rings every `interval` (above 0), first one interval from now.
    void setPeriodic(Ticks interval) { arm(interval, interval); }
    void cancel();

private:
    friend class Clock;

    void arm(Ticks delay, Ticks interval);
    void enqueue();
    void ring();

    std::function<void()> handler;
    Ticks due = 0;
    Ticks period = 0;
    Alarm* later = nullptr;
};

}  // namespace platform
