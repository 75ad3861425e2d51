// Music streaming: plays a queue of named tracks from the stream archive.
#pragma once

#include <string>

namespace vorn {
class AudioBus;
}

/// Tracks of one format follow each other without a gap; one of another format waits until the last has played out.
namespace vorn::streaming {

/// Opens "streams.res". Without it, music does nothing. Call after `initializeSoundSystem`.
void init();
/// Stops the stream, waits until nothing uses the archive and closes it.
void terminate();
/// The same without waiting.
void uninit();

/// False when there is no such track, it cannot be played, or 16 are queued already.
bool queue(const char* name);
/// Lets the queued tracks, and those queued later, play.
void play(float fadeInSeconds);
/// Fades out and then drops the tracks that are queued now.
void stop(float fadeOutSeconds);
void pause();
void resume();

/// The music bus at first.
void setBus(AudioBus* bus);
void setVolume(float leftDecibels, float rightDecibels);

bool isPaused();
bool playRequested();
/// The stream has been started, and has not yet faded out.
bool isreadytoPlay();
/// Tracks waiting or playing.
int queueLength();
/// The music that has yet to be played.
float queueLengthSeconds();

/// Three lines on the state of the stream, for debugging.
std::string getStreamingStats();

}  // namespace vorn::streaming
