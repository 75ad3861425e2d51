/*
 * Sets the clock's mode and starts the disc drive and audio; afterwards it lets waiting code pass
 * one frame at a time, first the retrace and then the system tasks.
 */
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
    getSystemScheduler().runFrame();
}

}  // namespace kesh
