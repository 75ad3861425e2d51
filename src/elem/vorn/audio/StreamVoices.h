// The hardware side of the music stream: for each channel a ring in auxiliary memory, and a voice that loops over it.
#pragma once

#include "elem/records/MusicResource.h"

/// Positions and sizes count interleaved bytes: those of one channel's ring, times the number of channels.
namespace vorn::streaming_lowlevel {

using Format = plim::MusicResource::Format;

enum class Status { NoRing = 0, Stopped = 1, Playing = 2, VoiceLost = 3 };

/// Reserves the rings, which every stream reuses.
void init();
/// Prepares rings and voices for a stream of one or two channels. False when auxiliary memory is exhausted.
bool setup(Format format, int channels, int sampleRate, const plim::ADPCMInfo* adpcm);
/// Takes a voice for each channel that lacks one. False when one is not to be had.
bool reset();
/// The level rises from silence over one audio frame.
void play();
void stop();
/// Frees the voices.
void close();

Status getStatus();
/// Where the voices are, and where they will be in a thirtieth of a second. False, and both 0, without a voice.
bool getCursors(int* play, int* ahead);
int getBufferSize();

/// Starts moving whole units of every channel into the rings, and returns how many bytes that is. The source must last
/// until `uploadDone`, and no other upload may start before then.
int upload(int position, const void* source, int size);
int uploadSilence(int position, int size);
bool uploadDone();

/// Reached over three audio frames.
void setVolume(float leftDecibels, float rightDecibels);

/// Whether a channel of the format at the rate fills at least a byte a second, and so a ring. A format that the voices
/// do not know passes: set-up refuses it.
bool fillsABytePerSecond(Format format, int sampleRate);

int bytesToSamples(int bytes, Format format, int channels);
inline int cursorPosToSamples(int position, Format format, int channels) {
    return bytesToSamples(position, format, channels);
}

}  // namespace vorn::streaming_lowlevel

namespace gamecube {

/// Steps the stream's volume ramps. For the audio frame callback.
void streamUpdateSettings();

}  // namespace gamecube
