/*
 * Keeps one running time from either a stored count or the host's steady clock, and rings alarms
 * from a sorted linked list while waitUntil lets time pass. Each wait goes in stages, up to the
 * earliest alarm or the requested time, whichever comes first.
 */
#include "platform/Clock.h"

#include "platform/Os.h"
#include "platform/Thread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace platform {
namespace {

using TickDuration = std::chrono::duration<Ticks, std::ratio<1, kTicksPerSecond>>;

std::atomic<bool> s_virtual = true;
std::atomic<Ticks> s_virtualTime = 0;
std::atomic<Ticks> s_hostTimeAtZero = 0;

/// The alarms that are set, earliest first. The interrupt lock guards the list.
Alarm* s_firstAlarm = nullptr;

Ticks hostTime() {
    return std::chrono::duration_cast<TickDuration>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void passTimeTo(Ticks time) {
    if (Clock::isVirtual()) {
        // An overdue alarm gives a stop in the past; the maximum keeps virtual time from running
        // backwards.
        s_virtualTime = std::max(s_virtualTime.load(), time);
        return;
    }
    for (Ticks left = time - Clock::now(); left > 0; left = time - Clock::now())
        std::this_thread::sleep_for(TickDuration(left));
}

}  // namespace

void Clock::setMode(Mode mode) {
    const Ticks time = now();
    s_virtualTime = time;
    // With 100 ticks on the clock and the host at 5000, the base becomes 4900, so now() still
    // gives 100.
    s_hostTimeAtZero = hostTime() - time;
    s_virtual = mode == Mode::Virtual;
}

bool Clock::isVirtual() {
    return s_virtual;
}

Ticks Clock::now() {
    return isVirtual() ? s_virtualTime.load() : hostTime() - s_hostTimeAtZero;
}

void Clock::waitUntil(Ticks time) {
    time = std::max(time, now());
    // The lock ends with this lambda, so other threads can change the list during the sleep; the
    // list is therefore read afresh afterwards.
    const auto nextStop = [time] {
        const InterruptLock lock;
        return s_firstAlarm ? std::min(s_firstAlarm->due, time) : time;
    };
    for (;;) {
        yieldToThreads();
        const Ticks stop = nextStop();
        passTimeTo(stop);

        const InterruptLock lock;
        if (s_firstAlarm && s_firstAlarm->due <= stop)
            s_firstAlarm->ring();
        else if (stop == time)
            return;
    }
}

Alarm::Alarm(std::function<void()> handler) : handler(std::move(handler)) {}

void Alarm::cancel() {
    const InterruptLock lock;
    for (Alarm** link = &s_firstAlarm; *link; link = &(*link)->later) {
        if (*link == this) {
            *link = later;
            return;
        }
    }
}

void Alarm::arm(Ticks delay, Ticks interval) {
    const InterruptLock lock;
    cancel();
    due = Clock::now() + delay;
    period = interval;
    enqueue();
}

// Alarms due at the same tick ring in the order they were queued, since a new one goes behind its
// equals.
void Alarm::enqueue() {
    Alarm** link = &s_firstAlarm;
    while (*link && (*link)->due <= due)
        link = &(*link)->later;
    later = *link;
    *link = this;
}

void Alarm::ring() {
    cancel();
    if (period > 0) {
        // Counted from the due time, not from now: due at 100 with period 50 and rung at 230, it
        // rings again for 150 and 200.
        due += period;
        enqueue();
    }
    // Runs last, so a handler that cancels or sets its own alarm has the final word.
    handler();
}

}  // namespace platform
