#include "platform/Retrace.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr int kRetracesPerPass = 2;

// Retraces lie on a grid that starts anew at the last retrace whenever the period changes.
Ticks s_period = kRefreshPeriod60Hz;
Ticks s_gridStartTime = 0;
std::int64_t s_gridStartCount = 0;

std::int64_t s_nextPassRetrace = 0;
/// The next wait for a retrace is the one that ends the pass of the main loop.
bool s_retraceEndsPass = false;
/// The pass of the main loop has had its wait.
bool s_passPaced = false;

/// Never destroyed, because a listener may be a static object.
std::vector<RetraceListener*>& listeners() {
    static auto& s_listeners = *new std::vector<RetraceListener*>;
    return s_listeners;
}

Ticks timeOfRetrace(std::int64_t count) {
    return s_gridStartTime + (count - s_gridStartCount) * s_period;
}

}  // namespace

void setRefreshPeriod(Ticks period) {
    const std::int64_t count = getRetraceCount();
    s_gridStartTime = timeOfRetrace(count);
    s_gridStartCount = count;
    s_period = period;
}

Ticks getRefreshPeriod() {
    return s_period;
}

std::int64_t getRetraceCount() {
    return s_gridStartCount + (Clock::now() - s_gridStartTime) / s_period;
}

void VIWaitForRetrace() {
    const bool endsPass = std::exchange(s_retraceEndsPass, false);
    // The pass's last retrace, or the next one for a pass that is late.
    const std::int64_t next = getRetraceCount() + 1;
    const std::int64_t until = endsPass ? std::max(next, s_nextPassRetrace) : next;
    while (getRetraceCount() < until) {
        Clock::waitUntil(timeOfRetrace(getRetraceCount() + 1));
        // By index, because a listener may add another.
        for (std::size_t i = 0; i < listeners().size(); ++i)
            listeners()[i]->onRetrace();
    }
    if (endsPass) {
        s_nextPassRetrace = getRetraceCount() + kRetracesPerPass;
        s_passPaced = true;
    }
}

void endPassAtNextRetrace() {
    s_retraceEndsPass = true;
}

void paceMainLoopPass() {
    s_retraceEndsPass = false;
    if (std::exchange(s_passPaced, false))
        return;
    while (getRetraceCount() < s_nextPassRetrace)
        VIWaitForRetrace();
    s_nextPassRetrace = getRetraceCount() + kRetracesPerPass;
}

bool isMainLoopPassDue() {
    return getRetraceCount() >= s_nextPassRetrace;
}

void passDueTickInWait() {
    s_nextPassRetrace = getRetraceCount() + kRetracesPerPass;
}

RetraceListener::RetraceListener(std::function<void()> onRetrace) : onRetrace(std::move(onRetrace)) {
    listeners().push_back(this);
}

RetraceListener::~RetraceListener() {
    std::erase(listeners(), this);
}

}  // namespace platform
