/*
 * Turns 16-bit samples into ADPCM frames one at a time, each starting from the history that the
 * decoder will hold after the frame before. A frame's predictor is chosen by its largest residual
 * over the true samples; the frame is then quantised with two neighbouring steps and the better
 * result kept. Quantising runs the decoder's own arithmetic, so errors are measured against what
 * will be heard and do not pile up unnoticed. The context at a later sample is found by decoding
 * the finished data up to it.
 */
#include "mkdisc/AdpcmEncoder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace mkdisc {
namespace {

using namespace platform::audio;
using FrameSamples = std::array<std::int16_t, kAdpcmFrameSamples>;

constexpr int kLowestCode = -8;
constexpr int kHighestCode = 7;
constexpr int kLargestScale = 12;

struct EncodedFrame {
    std::array<std::uint8_t, kAdpcmFrameBytes> bytes{};
    // What the decoder holds once it has decoded the last sample; the next frame must start from
    // it.
    AdpcmContext after;
    std::int64_t squaredError = 0;
};

/// The largest error that the context's predictor would make if it knew the true samples.
int worstResidual(const FrameSamples& samples, AdpcmContext context) {
    int worst = 0;
    for (const std::int16_t sample : samples) {
        worst = std::max(worst, std::abs(sample - context.predict(kAdpcmCoefficients)));
        context.history2 = context.history1;
        context.history1 = sample;
    }
    return worst;
}

EncodedFrame quantise(const FrameSamples& samples, const AdpcmContext& context) {
    EncodedFrame frame{{static_cast<std::uint8_t>(context.predictorScale)}, context};
    int nibble = kAdpcmHeaderNibbles;
    for (const std::int16_t sample : samples) {
        const auto residual = static_cast<float>(sample - frame.after.predict(kAdpcmCoefficients));
        const int code = std::clamp<int>(std::lrint(residual / context.step()), kLowestCode, kHighestCode);
        const std::int64_t error = sample - frame.after.decode(code, kAdpcmCoefficients);
        frame.squaredError += error * error;
        // Even nibbles fill the high half of a byte and odd ones the low half. The mask keeps a
        // negative code to its four bits: -1 becomes 0xF.
        frame.bytes[nibble / 2] |= (code & 0xF) << (nibble % 2 ? 0 : 4);
        ++nibble;
    }
    return frame;
}

/// Takes the best of the first `predictors`, with the step that just spans its errors or the next larger.
EncodedFrame encodeFrame(const FrameSamples& samples, AdpcmContext context, int predictors) {
    int best = 0, bestResidual = INT32_MAX;
    for (int predictor = 0; predictor < predictors; ++predictor) {
        context.predictorScale = predictor << 4;
        if (const int residual = worstResidual(samples, context); residual < bestResidual) {
            best = predictor;
            bestResidual = residual;
        }
    }
    int scale = 0;
    // For a worst residual of 100 this stops at 4, since 7 << 3 is 56 and 7 << 4 is 112. It ends
    // one short of the largest scale to leave room for the coarser try.
    while (scale < kLargestScale - 1 && kHighestCode << scale < bestResidual)
        ++scale;

    context.predictorScale = best << 4 | scale;
    const EncodedFrame fine = quantise(samples, context);
    // The scale is in the low four bits and at most 11 here, so this does not carry into the
    // predictor.
    ++context.predictorScale;
    const EncodedFrame coarse = quantise(samples, context);
    return fine.squaredError <= coarse.squaredError ? fine : coarse;
}

}  // namespace

std::vector<std::uint8_t> encodeAdpcm(std::span<const std::int16_t> samples, std::optional<AdpcmContext> start) {
    std::vector<std::uint8_t> data;
    AdpcmContext context = start.value_or(AdpcmContext{});
    for (std::size_t first = 0; first < samples.size(); first += kAdpcmFrameSamples) {
        // Starts as zeros, which pad a last frame that is only partly filled.
        FrameSamples padded{};
        std::copy_n(samples.begin() + first, std::min(padded.size(), samples.size() - first), padded.begin());
        // Limited to predictor 0, whose coefficients are both zero, a first frame without a known
        // start decodes alike after whatever history.
        const EncodedFrame frame = encodeFrame(padded, context, first == 0 && !start ? 1 : kAdpcmPredictors);
        data.insert(data.end(), frame.bytes.begin(), frame.bytes.end());
        context = frame.after;
    }
    return data;
}

AdpcmContext adpcmContextAt(std::span<const std::uint8_t> data, std::size_t sample, AdpcmContext start) {
    AdpcmContext context = start;
    for (std::uint32_t index = 0;; ++index) {
        // Read again for each sample, so that a sample which opens a frame gets that frame's own
        // header along with the history left by the one before. The sample must lie within the
        // data.
        context.predictorScale = data[index / kAdpcmFrameSamples * kAdpcmFrameBytes];
        if (index == sample)
            return context;
        context.decode(adpcmCodeAt(data.data(), adpcmNibbleAddress(index)), kAdpcmCoefficients);
    }
}

}  // namespace mkdisc
