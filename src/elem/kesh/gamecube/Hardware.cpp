#include "elem/kesh/gamecube/Hardware.h"

#include "elem/kesh/task/Scheduler.h"
#include "platform/Clock.h"
#include "platform/Dvd.h"
#include "platform/HostSettings.h"
#include "platform/Retrace.h"
#include "platform/audio/AudioInterface.h"

namespace kesh {

void initHardware(int* /*argc*/, char*** /*argv*/) {
    using platform::Clock;
    Clock::setMode(platform::hostSettings().isUnattended() ? Clock::Mode::Virtual : Clock::Mode::Real);
    platform::DVDInit();
    platform::AIInit();
}

void waitForNextFrame() {
    platform::VIWaitForRetrace();
    // A frame of the system scheduler lasts a tick of two retraces, and each pass of the main loop runs one. A retrace
    // waited for before the pass's tick is over is within the frame that the pass ran; only once the wait outlasts the
    // tick do the services need frames of their own, or their timers (a page shown for six seconds) would run fast.
    if (platform::isMainLoopPassDue())
        getSystemScheduler().runFrame();
}

}  // namespace kesh
