// The console's ADPCM: frames of 8 bytes, a header byte and 14 four-bit samples, high nibble first.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform::audio {

constexpr int kAdpcmFrameBytes = 8;
constexpr int kAdpcmFrameSamples = 14;
constexpr int kAdpcmFrameNibbles = 16;
constexpr int kAdpcmHeaderNibbles = 2;
constexpr int kAdpcmPredictors = 8;
/// Coefficients are fixed point with this many fraction bits.
constexpr int kAdpcmCoefficientBits = 11;

/// One pair for each predictor: the weights of the last sample and of the one before it.
using AdpcmCoefficients = std::array<std::int16_t, 2 * kAdpcmPredictors>;

/// Where a decoder stands in its stream.
struct AdpcmContext {
    std::uint16_t predictorScale = 0;  ///< the frame's header: predictor in the high nibble, log2 of the step below
    std::int16_t history1 = 0;         ///< the last sample
    std::int16_t history2 = 0;         ///< the one before it

    /// The next sample as the predictor expects it.
    int predict(const AdpcmCoefficients& coefficients) const {
        const int pair = 2 * ((predictorScale >> 4) % kAdpcmPredictors);
        const std::int64_t sum = std::int64_t{coefficients[pair]} * history1 + coefficients[pair + 1] * history2;
        return static_cast<int>((sum + (1 << (kAdpcmCoefficientBits - 1))) >> kAdpcmCoefficientBits);
    }

    int step() const { return 1 << (predictorScale & 0xF); }

    /// Decodes one sample from its code, -8 to 7.
    std::int16_t decode(int code, const AdpcmCoefficients& coefficients) {
        const int sample = std::clamp(predict(coefficients) + code * step(), INT16_MIN, INT16_MAX);
        history2 = history1;
        history1 = static_cast<std::int16_t>(sample);
        return history1;
    }
};

/// The nibble address of a sample, counted from the first frame's header.
constexpr std::uint32_t adpcmNibbleAddress(std::uint32_t sample) {
    return sample / kAdpcmFrameSamples * kAdpcmFrameNibbles + kAdpcmHeaderNibbles + sample % kAdpcmFrameSamples;
}

/// The code, -8 to 7, at a nibble address.
inline int adpcmCodeAt(const std::uint8_t* data, std::uint32_t address) {
    return static_cast<std::int8_t>(data[address / 2] << (address % 2 * 4)) >> 4;
}

}  // namespace platform::audio
