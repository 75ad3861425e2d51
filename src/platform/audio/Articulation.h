// Articulators: the volume, envelope, pitch and place of a sound, turned into its voice's settings every frame.
#pragma once

#include <cstdint>
#include <variant>

namespace platform::audio {

class Voice;

/// Volumes are tenths of a decibel and pitches are cents, both in 16.16 fixed point.
constexpr std::int32_t kFixedOne = 0x10000;
constexpr std::int32_t kVolumePerDecibel = 10 * kFixedOne;
constexpr std::int32_t kPitchPerOctave = 1200 * kFixedOne;
/// At and below this, -90.4 dB, a sound is not heard.
constexpr std::int32_t kSilentVolume = -904 * kFixedOne;

/// A place between the speakers, at constant power: in the centre each gets -3 dB.
struct PanArticulator {
    static constexpr int kLeft = 0;
    static constexpr int kCentre = 64;
    static constexpr int kRight = 127;

    int pan = kCentre;
};

/// A place around the listener. With two speakers, behind sounds the same as in front.
struct SpatialArticulator {
    static constexpr float kDecibelsPerUnit = -6;

    float horizontalAngle = 0;  ///< radians; 0 is ahead and positive is to the right
    float distance = 0;         ///< each unit of the distance scale costs `kDecibelsPerUnit`
};

/// A volume that moves by `delta` in each frame that the voice runs, and comes to rest exactly on `target`.
struct VolumeEnvelope {
    std::int32_t delta = 0;
    std::int32_t target = 0;
    std::int32_t current = 0;
};

/// Belongs to its user, who changes it only with interrupts masked while it is added.
struct ArticulatedSound {
    Voice* voice = nullptr;
    std::uint32_t sampleRate = 0;
    std::variant<PanArticulator, SpatialArticulator> place;
    std::int32_t volume = kSilentVolume;
    VolumeEnvelope envelope;
    std::int32_t pitch = 0;
};

/// A sound must be removed before it loses its voice.
void addSound(ArticulatedSound& sound);
void removeSound(ArticulatedSound& sound);

void set3dDistanceScale(float scale);

/// Steps the envelopes and writes the rate and the mix of every added sound's voice. For the frame callback.
void serviceSounds();

}  // namespace platform::audio
