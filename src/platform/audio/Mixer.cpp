/*
 * Lends out a fixed set of voices and sums them into 16-bit stereo frames. Each voice has a loan
 * at the same index, so a position in one array finds its partner in the other. Taking, freeing
 * and mixing all run under an interrupt lock, because they share both arrays.
 */
#include "platform/audio/Mixer.h"

#include "platform/AuxMemory.h"
#include "platform/Os.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace platform::audio {
namespace {

constexpr int kFree = -1;

struct Loan {
    int priority = kFree;
    std::uint64_t serial = 0;
    VoiceDroppedCallback dropped = nullptr;
    void* context = nullptr;
};

constinit std::array<Voice, kVoiceCount> s_voices;
constinit std::array<Loan, kVoiceCount> s_loans;
std::uint64_t s_loansMade = 0;
bool s_initialized = false;
void (*s_frameCallback)() = nullptr;

// Clamps before rounding, so a loud sum of 40000 becomes 32767 rather than wrapping.
std::int16_t toSample(float value) {
    return static_cast<std::int16_t>(std::lrint(std::clamp<float>(value, INT16_MIN, INT16_MAX)));
}

}  // namespace

void initVoices() {
    s_initialized = true;
}

Voice* acquireVoice(int priority, VoiceDroppedCallback dropped, void* context) {
    const InterruptLock lock;
    // Free slots carry priority -1 and so come first; then the lowest priority, then the smallest
    // serial. An equal priority is not enough: with all voices held at 5, a request at 5 gets null
    // and one at 6 takes the oldest.
    Loan& weakest =
        *std::ranges::min_element(s_loans, {}, [](const Loan& loan) { return std::tuple(loan.priority, loan.serial); });
    if (!s_initialized || weakest.priority >= priority)
        return nullptr;

    if (weakest.dropped)
        weakest.dropped(weakest.context);
    weakest = {priority, ++s_loansMade, dropped, context};
    Voice& voice = s_voices[&weakest - s_loans.data()];
    voice = {};
    return &voice;
}

void freeVoice(Voice* voice) {
    const InterruptLock lock;
    voice->stop();
    s_loans[voice - s_voices.data()] = {};
}

void setFrameCallback(void (*callback)()) {
    const InterruptLock lock;
    s_frameCallback = callback;
}

Frame mixFrame() {
    const InterruptLock lock;
    if (s_frameCallback)
        s_frameCallback();

    MixBuffer mix;
    const std::span<const std::uint8_t> memory = auxMemory();
    for (Voice& voice : s_voices)
        voice.mixFrame(memory, mix);

    Frame frame;
    for (int i = 0; i < kFrameSamples; ++i)
        frame[i] = {toSample(mix.left[i]), toSample(mix.right[i])};
    return frame;
}

}  // namespace platform::audio
