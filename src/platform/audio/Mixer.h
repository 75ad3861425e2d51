// The voice library: it lends out the voices by priority and mixes them a frame at a time.
#pragma once

#include "platform/audio/Voice.h"

#include <array>
#include <cstdint>

namespace platform::audio {

constexpr int kVoiceCount = 64;
constexpr int kHighestPriority = 31;

struct StereoSample {
    std::int16_t left = 0;
    std::int16_t right = 0;
};
using Frame = std::array<StereoSample, kFrameSamples>;

/// Tells an owner, with interrupts masked, that its voice has been taken away and is no longer its to free.
using VoiceDroppedCallback = void (*)(void* context);

/// Until this is called there are no voices to be had.
void initVoices();

/// A stopped, silent voice. When all are in use, the oldest of the lowest priority is taken from its owner, provided
/// that its priority is below `priority`; otherwise null.
Voice* acquireVoice(int priority, VoiceDroppedCallback dropped, void* context);
void freeVoice(Voice* voice);

/// The callback runs with interrupts masked before each frame is mixed.
void setFrameCallback(void (*callback)());

/// Runs the frame callback and mixes the next 5 ms. The audio interface calls this as time passes.
Frame mixFrame();

}  // namespace platform::audio
