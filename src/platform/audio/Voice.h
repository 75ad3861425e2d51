// One of the sound hardware's voices: it reads samples from auxiliary memory, converts their rate and mixes them.
#pragma once

#include "platform/audio/Adpcm.h"

#include <array>
#include <cstdint>
#include <span>

namespace platform::audio {

constexpr int kSampleRate = 32000;
/// The hardware works in frames of 5 ms.
constexpr int kFrameSamples = 160;
constexpr int kFramesPerSecond = kSampleRate / kFrameSamples;
/// The linear level that leaves a signal as it is.
constexpr int kUnityLevel = 0x8000;
/// The decoder gains that leave PCM samples as they are.
constexpr std::uint16_t kUnityGainPcm8 = 256;
constexpr std::uint16_t kUnityGainPcm16 = 2048;

/// Voice addresses count nibbles for ADPCM, 16-bit words for PCM16 (big-endian) and bytes for PCM8 (signed).
enum class SampleFormat { Adpcm = 0, Pcm16 = 10, Pcm8 = 25 };

/// An auxiliary-memory byte address or size in the format's address unit.
constexpr std::uint32_t toVoiceUnits(std::uint32_t bytes, SampleFormat format) {
    return format == SampleFormat::Adpcm ? bytes * 2 : format == SampleFormat::Pcm16 ? bytes / 2 : bytes;
}

constexpr std::uint32_t toBytes(std::uint32_t units, SampleFormat format) {
    return format == SampleFormat::Adpcm ? units / 2 : format == SampleFormat::Pcm16 ? units * 2 : units;
}

/// The voice address of the first sample of the data at a byte address.
constexpr std::uint32_t firstSampleAddress(std::uint32_t bytes, SampleFormat format) {
    return toVoiceUnits(bytes, format) + (format == SampleFormat::Adpcm ? kAdpcmHeaderNibbles : 0);
}

/// Source samples for each sample of the mix, in 16.16 fixed point.
constexpr std::uint32_t rateRatio(std::uint32_t sampleRate) {
    return static_cast<std::uint32_t>((std::uint64_t{sampleRate} << 16) / kSampleRate);
}

struct VoiceAddresses {
    bool looping = false;
    SampleFormat format = SampleFormat::Adpcm;
    std::uint32_t loop = 0;  ///< where the voice goes after its end; one that does not loop stops there
    std::uint32_t end = 0;   ///< the last sample played
    std::uint32_t current = 0;
};

struct Decoder {
    AdpcmCoefficients coefficients{};
    std::uint16_t gain = 0;  ///< PCM only
    AdpcmContext context;
};

/// A linear level (`kUnityLevel` is 1) and what each sample of the next frame adds to it.
struct Level {
    int value = 0;
    int delta = 0;
};

/// A stream voice loops over a ring that is being refilled, so its decoder keeps its history at the loop.
enum class VoiceType { Normal = 0, Stream = 1 };

/// One frame of the mix, at the scale of 16-bit samples.
struct MixBuffer {
    std::array<float, kFrameSamples> left{};
    std::array<float, kFrameSamples> right{};
};

/// The mixer reads voices at interrupt level: touch one only with interrupts masked.
class Voice {
public:
    /// Also sets the PCM gain to unity.
    void setAddresses(const VoiceAddresses& value);
    const VoiceAddresses& getAddresses() const { return addresses; }
    void setCurrentAddress(std::uint32_t address) { addresses.current = address; }

    void setDecoder(const Decoder& value) { decoder = value; }
    /// What the ADPCM decoder continues from after the loop.
    void setLoopContext(const AdpcmContext& value) { loopContext = value; }
    void setType(VoiceType value) { type = value; }
    /// See `rateRatio`. The hardware goes no faster than 16 times the rate of the mix.
    void setRateRatio(std::uint32_t value);

    /// The level of the whole voice; unity at first.
    void setEnvelope(Level level);
    /// The voice's share of each side; none at first.
    void setMix(Level left, Level right);
    /// Takes the two sides to these gains over the next frame, or at once when the voice was silent in the last.
    void glideMix(float leftGain, float rightGain);

    void run() { running = true; }
    void stop();
    /// False too once a voice that does not loop has played its end.
    bool isRunning() const { return running; }

    /// Adds the voice's next frame to the mix.
    void mixFrame(std::span<const std::uint8_t> memory, MixBuffer& mix);

private:
    struct Ramp {
        float gain = 0;
        float slope = 0;  ///< for each sample of the next frame
    };
    static constexpr int kHistorySamples = 4;

    bool liesWithin(std::span<const std::uint8_t> memory) const;
    /// PCM only.
    template <SampleFormat Format>
    float readSample(const std::uint8_t* memory);
    template <SampleFormat Format>
    void decodeAs(const std::uint8_t* memory, std::span<float> samples);
    void decodeAdpcm(const std::uint8_t* memory, std::span<float> samples);
    void decode(const std::uint8_t* memory, std::span<float> samples);
    void passEnd();
    void resample(const std::uint8_t* memory, std::span<float, kFrameSamples> out);

    VoiceAddresses addresses;
    Decoder decoder;
    AdpcmContext loopContext;
    VoiceType type = VoiceType::Normal;
    bool running = false;
    bool sounding = false;  ///< it was in the last frame's mix

    std::uint32_t ratio = rateRatio(kSampleRate);
    std::uint32_t fraction = 0;
    std::array<float, kHistorySamples> history{};

    Ramp envelope{1, 0};
    Ramp left;
    Ramp right;
};

}  // namespace platform::audio
