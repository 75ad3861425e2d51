/*
 * Turns a voice's stored samples into its share of one stereo frame. Mixing checks the addresses,
 * then resampling works out how many source samples the frame uses, has them decoded behind the
 * last four of the frame before, and interpolates between them. Passing the end address either
 * moves the voice to its loop or stops it, and after a stop the rest of the decoded samples are
 * silence. Position, fraction, history and decoder context carry over from frame to frame.
 */
#include "platform/audio/Voice.h"

#include "platform/BigEndian.h"

#include <algorithm>

namespace platform::audio {
namespace {

constexpr int kFractionBits = 16;
constexpr std::uint32_t kRatioOne = 1u << kFractionBits;
constexpr int kMaxSpeed = 16;

/// The Catmull-Rom curve through four samples, `t` of the way from the second to the third.
float interpolate(const float* s, float t) {
    // At `t` 0 the curve gives s[1] and at 1 it gives s[2]. Even steps stay straight: 0, 10, 20,
    // 30 at 0.5 gives 15.
    const float cubic = 3 * (s[1] - s[2]) + s[3] - s[0];
    const float square = 2 * s[0] - 5 * s[1] + 4 * s[2] - s[3];
    return s[1] + 0.5f * t * (s[2] - s[0] + t * (square + t * cubic));
}

float toGain(int level) {
    return static_cast<float>(level) / kUnityLevel;
}

}  // namespace

void Voice::setAddresses(const VoiceAddresses& value) {
    addresses = value;
    decoder.gain = value.format == SampleFormat::Pcm8 ? kUnityGainPcm8 : kUnityGainPcm16;
}

void Voice::setRateRatio(std::uint32_t value) {
    ratio = std::min(value, kMaxSpeed * kRatioOne);
}

void Voice::setEnvelope(Level level) {
    envelope = {toGain(level.value), toGain(level.delta)};
}

void Voice::setMix(Level leftLevel, Level rightLevel) {
    left = {toGain(leftLevel.value), toGain(leftLevel.delta)};
    right = {toGain(rightLevel.value), toGain(rightLevel.delta)};
}

void Voice::glideMix(float leftGain, float rightGain) {
    // A silent voice starts at the target, which makes the slopes 0. A sounding one going from 0
    // to 1 gains 1/160 with each sample.
    if (!sounding) {
        left.gain = leftGain;
        right.gain = rightGain;
    }
    left.slope = (leftGain - left.gain) / kFrameSamples;
    right.slope = (rightGain - right.gain) / kFrameSamples;
}

void Voice::stop() {
    running = false;
    sounding = false;
}

bool Voice::liesWithin(std::span<const std::uint8_t> memory) const {
    // The addresses are in units of the format, so the size must be too: 1000 bytes allow nibble
    // addresses up to 1999 but word addresses only up to 499.
    const std::uint32_t limit = toVoiceUnits(static_cast<std::uint32_t>(memory.size()), addresses.format);
    return std::max({addresses.current, addresses.loop, addresses.end}) < limit;
}

template <SampleFormat Format>
float Voice::readSample(const std::uint8_t* memory) {
    const std::uint32_t address = addresses.current;
    if constexpr (Format == SampleFormat::Pcm8) {
        return static_cast<float>(static_cast<std::int8_t>(memory[address]) * decoder.gain);
    } else {
        const auto sample = loadBe<std::int16_t>(memory + 2 * address);
        return static_cast<float>(sample * decoder.gain) * (1.0f / kUnityGainPcm16);
    }
}

template <SampleFormat Format>
void Voice::decodeAs(const std::uint8_t* memory, std::span<float> samples) {
    auto sample = samples.begin();
    while (running && sample != samples.end()) {
        *sample++ = readSample<Format>(memory);
        if (addresses.current++ >= addresses.end)
            passEnd();
    }
    std::fill(sample, samples.end(), 0.0f);
}

/// The samples of a frame share its header, so they are decoded a run at a time, up to the frame's end or the voice's.
void Voice::decodeAdpcm(const std::uint8_t* memory, std::span<float> samples) {
    // Copies that the compiler can keep in registers while they are decoded.
    std::uint32_t address = addresses.current;
    AdpcmContext context = decoder.context;
    const AdpcmCoefficients coefficients = decoder.coefficients;
    auto sample = samples.begin();
    while (running && sample != samples.end()) {
        const std::uint32_t inFrame = address % kAdpcmFrameNibbles;
        // Equality counts: `firstSampleAddress` puts a voice just past the header, whose byte it
        // has yet to load. An address further into the frame goes on with the scale already in the
        // context.
        if (inFrame <= kAdpcmHeaderNibbles) {
            context.predictorScale = memory[(address - inFrame) / 2];
            address += kAdpcmHeaderNibbles - inFrame;
        }
        const std::uint32_t last = std::min(address | (kAdpcmFrameNibbles - 1), addresses.end);
        // A position already past the end plays one sample and then takes the way out below.
        const std::uint32_t run = last >= address ? last - address + 1 : 1;
        const auto count = std::min<std::ptrdiff_t>(run, samples.end() - sample);
        for (const std::uint32_t stop = address + static_cast<std::uint32_t>(count); address != stop; ++address)
            *sample++ = context.decode(adpcmCodeAt(memory, address), coefficients);
        // `passEnd` works on the stored context and position, so the local context goes out before
        // it and both copies are read again after.
        if (address > addresses.end) {
            decoder.context = context;
            passEnd();
            address = addresses.current;
            context = decoder.context;
        }
    }
    addresses.current = address;
    decoder.context = context;
    std::fill(sample, samples.end(), 0.0f);
}

void Voice::decode(const std::uint8_t* memory, std::span<float> samples) {
    switch (addresses.format) {
    case SampleFormat::Adpcm: return decodeAdpcm(memory, samples);
    case SampleFormat::Pcm16: return decodeAs<SampleFormat::Pcm16>(memory, samples);
    case SampleFormat::Pcm8: return decodeAs<SampleFormat::Pcm8>(memory, samples);
    }
}

void Voice::passEnd() {
    addresses.current = addresses.loop;
    if (!addresses.looping)
        stop();
    else if (type == VoiceType::Stream)
        decoder.context.predictorScale = loopContext.predictorScale;
    else
        decoder.context = loopContext;
}

void Voice::resample(const std::uint8_t* memory, std::span<float, kFrameSamples> out) {
    // The limit on the ratio keeps this large enough: at 16 times and the largest fraction, (65535
    // + 160 * 16 * 65536) >> 16 is 2560 new samples behind 4 old ones.
    std::array<float, kHistorySamples + kFrameSamples * kMaxSpeed> source;
    const std::uint32_t consumed = (fraction + kFrameSamples * ratio) >> kFractionBits;
    std::ranges::copy(history, source.begin());
    decode(memory, std::span(source).subspan(kHistorySamples, consumed));
    std::copy_n(source.begin() + consumed, kHistorySamples, history.begin());

    // With no fraction the curve would return its second sample each time, so the copy from index
    // 1 gives the same output with the same delay.
    if (ratio == kRatioOne && fraction == 0) {
        std::copy_n(source.begin() + 1, kFrameSamples, out.begin());
        return;
    }
    std::uint32_t position = fraction;
    for (float& sample : out) {
        sample = interpolate(&source[position >> kFractionBits], static_cast<float>(position % kRatioOne) / kRatioOne);
        position += ratio;
    }
    fraction = position % kRatioOne;
}

void Voice::mixFrame(std::span<const std::uint8_t> memory, MixBuffer& mix) {
    if (!running)
        return;
    if (!liesWithin(memory))
        return stop();

    // Set before decoding, so that `stop` can clear it when the voice ends within this frame.
    sounding = true;
    std::array<float, kFrameSamples> samples;
    resample(memory.data(), samples);

    const Ramp whole = envelope, toLeft = left, toRight = right;
    for (int i = 0; i < kFrameSamples; ++i) {
        const auto time = static_cast<float>(i);
        const float sample = samples[i] * (whole.gain + whole.slope * time);
        mix.left[i] += sample * (toLeft.gain + toLeft.slope * time);
        mix.right[i] += sample * (toRight.gain + toRight.slope * time);
    }
    // Gains land where the next frame begins, and the slopes go to 0: a ramp lasts one frame
    // unless it is set again.
    for (Ramp* ramp : {&envelope, &left, &right})
        *ramp = {ramp->gain + ramp->slope * kFrameSamples, 0};
}

}  // namespace platform::audio
