// The audio interface: it takes a frame from the mixer every 5 ms and sends it to the speakers.
#pragma once

#include "platform/audio/Mixer.h"

#include <functional>

namespace platform {

/// On the real clock the host's sound device asks for the frames, on a thread of its own; without one there is a
/// warning and silence. On the virtual clock they are mixed as the main thread waits. Either way they also go to the
/// file of `HostSettings::soundOutFile`. Does nothing when the interface is running.
void AIInit();
/// Closes the device and the file, as the end of the program does.
void AIShutdown();

/// The listener is given every frame, with interrupts masked. Null removes it.
void setMixListener(std::function<void(const audio::Frame&)> listener);

enum class SoundMode { Mono, Stereo };

/// The console's sound setting; stereo at start.
SoundMode OSGetSoundMode();
void OSSetSoundMode(SoundMode mode);

}  // namespace platform
