// The start of the console's devices, and the one blocking wait.
#pragma once

namespace kesh {

/// The program's first call: starts the disc drive and the audio interface, and sets the clock going in real time
/// unless a drive script is in charge. The video needs no start of its own here. The arguments are not used.
void initHardware(int* argc, char*** argv);

/// Waits for the next video retrace and runs one frame of the system scheduler, so that the service tasks keep working
/// while the caller waits for something. From inside a system task it only waits.
void waitForNextFrame();

}  // namespace kesh
