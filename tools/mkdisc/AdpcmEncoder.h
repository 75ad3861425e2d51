// Encodes 16-bit samples as the console's ADPCM.
#pragma once

#include "platform/audio/Adpcm.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace mkdisc {

/// Everything is encoded with these predictors, because music tracks only join without a gap when they share theirs.
/// The first predicts nothing, so a frame of zeros is silence; the others suit ever lower tones.
constexpr platform::audio::AdpcmCoefficients kAdpcmCoefficients = {
    0, 0, 1920, 0, 1024, -1536, 2400, -1700, 3300, -1850, 3680, -1750, 3900, -2000, 4060, -2030,
};

/// Whole frames; the last is padded with silence. `start` is the history that the decoder will be given. Without it the
/// first frame uses none, which makes it coarser, but lets the data follow any other.
std::vector<std::uint8_t> encodeAdpcm(std::span<const std::int16_t> samples,
                                      std::optional<platform::audio::AdpcmContext> start = std::nullopt);

/// What a decoder that was given `start` holds when it is about to decode that sample of the data.
platform::audio::AdpcmContext adpcmContextAt(std::span<const std::uint8_t> data, std::size_t sample,
                                             platform::audio::AdpcmContext start);

}  // namespace mkdisc
