/*
 * Turns the settings of each added sound into a left and right gain and a playback rate for its
 * voice. `serviceSounds` does this once a frame, stepping the envelope before the mix so that the
 * new volume is heard at once. The table of sounds and the distance scale are shared, so they are
 * changed with interrupts masked.
 */
#include "platform/audio/Articulation.h"

#include "platform/Os.h"
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace platform::audio {
namespace {

/// Each has a voice of its own, so there is always a place; the vacant ones are null.
std::array<ArticulatedSound*, kVoiceCount> s_sounds;
float s_distanceScale = 1;

struct Placement {
    float side;  ///< -1 left to 1 right
    float decibels;
};

Placement placementOf(const PanArticulator& articulator) {
    using Pan = PanArticulator;
    // The sides differ in length, 64 steps left and 63 right, so each is divided by its own: pan 0
    // gives -64 / 64 = -1 and pan 127 gives 63 / 63 = 1.
    const int reach = articulator.pan < Pan::kCentre ? Pan::kCentre - Pan::kLeft : Pan::kRight - Pan::kCentre;
    return {static_cast<float>(articulator.pan - Pan::kCentre) / static_cast<float>(reach), 0};
}

Placement placementOf(const SpatialArticulator& articulator) {
    // The sine folds the back onto the front: straight ahead and straight behind both give about
    // 0.
    return {std::sin(articulator.horizontalAngle),
            articulator.distance / s_distanceScale * SpatialArticulator::kDecibelsPerUnit};
}

// Only the size of `delta` counts, and 0 jumps straight to the target. From 0 to -100 with a delta
// of 30 the steps are -30, -60, -90 and -100. The 64-bit arithmetic keeps the difference of two
// extreme values from overflowing.
void step(VolumeEnvelope& envelope) {
    const std::int64_t remaining = std::int64_t{envelope.target} - envelope.current;
    const std::int64_t stride = std::abs(std::int64_t{envelope.delta});
    envelope.current = static_cast<std::int32_t>(envelope.current +
                                                 (stride == 0 ? remaining : std::clamp(remaining, -stride, stride)));
}

void writeMix(const ArticulatedSound& sound) {
    const Placement placement = std::visit([](const auto& place) { return placementOf(place); }, sound.place);
    const float volume = static_cast<float>(sound.volume) + static_cast<float>(sound.envelope.current);
    const float decibels = volume / kVolumePerDecibel + placement.decibels;
    // A decibel value that is not a number fails the comparison, so it is silent as well.
    const bool audible = decibels * kVolumePerDecibel > kSilentVolume && !std::isnan(placement.side);
    if (!audible)
        return sound.voice->glideMix(0, 0);

    // Levels above 0 dB are cut to full gain; -20 dB gives 0.1.
    const float gain = std::pow(10.0f, std::min(decibels, 0.0f) / 20);
    // Maps -1 to 1 onto 0 to a quarter turn, so the squares of the two gains add up to the same
    // power everywhere.
    const float angle = (placement.side + 1) * (std::numbers::pi_v<float> / 4);
    sound.voice->glideMix(gain * std::cos(angle), gain * std::sin(angle));
}

void writeRate(const ArticulatedSound& sound) {
    const double ratio = rateRatio(sound.sampleRate) * std::exp2(static_cast<double>(sound.pitch) / kPitchPerOctave);
    // The clamp keeps the ratio above zero and within 32 bits, as the conversion requires.
    sound.voice->setRateRatio(static_cast<std::uint32_t>(std::clamp<double>(ratio, 1, UINT32_MAX)));
}

}  // namespace

// Add a sound once only: a second entry would step its envelope twice a frame. `removeSound`
// clears every entry it has.
void addSound(ArticulatedSound& sound) {
    const InterruptLock lock;
    *std::ranges::find(s_sounds, nullptr) = &sound;
}

void removeSound(ArticulatedSound& sound) {
    const InterruptLock lock;
    std::ranges::replace(s_sounds, &sound, nullptr);
}

void set3dDistanceScale(float scale) {
    const InterruptLock lock;
    s_distanceScale = scale;
}

void serviceSounds() {
    for (ArticulatedSound* sound : s_sounds) {
        // The envelope of a stopped voice stands still.
        if (!sound || !sound->voice->isRunning())
            continue;
        step(sound->envelope);
        writeMix(*sound);
        writeRate(*sound);
    }
}

}  // namespace platform::audio
