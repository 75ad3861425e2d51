// The start of the console's devices, and the one blocking wait.
#pragma once

namespace kesh {

/// The program's first call. Sets the clock going in real time, unless a drive script is in charge. The host's disc,
/// sound and video need no start of their own here.
void initHardware();

/// Waits for the next video retrace and runs one frame of the system scheduler, so that the service tasks keep working
/// while the caller waits for something. From inside a system task it only waits.
void waitForNextFrame();

}  // namespace kesh
