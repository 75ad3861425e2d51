// The ADPCM decoder's settings, as sounds and music store them.
#pragma once

#include "elem/records/Fields.h"
#include "platform/audio/Voice.h"

#include <algorithm>
#include <cstdint>

namespace plim {

// Lays out the stored decoder settings of up to two channels and converts them into the platform's
// own structures, field by field, through the Be wrappers.
constexpr int kMaxAudioChannels = 2;

struct ADPCMContext {
    Be<std::uint16_t> predictorScale;
    Be<std::int16_t> history1;
    Be<std::int16_t> history2;

    platform::audio::AdpcmContext get() const { return {predictorScale, history1, history2}; }
};

struct ADPCMChannelInfo {
    Be<std::int16_t> coefficients[16];
    Be<std::uint16_t> gain;
    ADPCMContext start;
    ADPCMContext loop;

    // The decoder begins in the `start` context; `loop` is not part of the result, so a caller
    // that needs it takes it separately through ADPCMContext::get.
    platform::audio::Decoder getDecoder() const {
        platform::audio::Decoder decoder{.gain = gain, .context = start.get()};
        std::ranges::copy(coefficients, decoder.coefficients.begin());
        return decoder;
    }
};
static_assert(sizeof(ADPCMChannelInfo) == 46);

struct ADPCMInfo {
    ADPCMChannelInfo channels[kMaxAudioChannels];
};
static_assert(sizeof(ADPCMInfo) == 92);

}  // namespace plim
