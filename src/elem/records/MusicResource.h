// Music tracks: the "musc" record of the stream archive. The data stays on the disc, in the archive's audio section.
#pragma once

#include "elem/records/ADPCMInfo.h"
#include "elem/records/Fields.h"
#include "elem/records/TypeCode.h"

#include <cstdint>

namespace plim {

struct MusicResource {
    static constexpr TypeCode kTypeCode = typeCode("musc");
    static constexpr TypeCode kDataTypeCode = typeCode("mdat");

    /// The channels are interleaved in units of one sample or, for ADPCM, one frame.
    enum class Format : std::uint16_t { Pcm8 = 0, Pcm16 = 1, Adpcm = 2 };

    Be<Format> format;
    Be<std::uint16_t> channelCount;  ///< 1 or 2
    Be<std::uint32_t> sampleRate;
    Be<std::int32_t> dataSize;
    Be<std::int32_t> dataOffset;  ///< in the audio section
    ADPCMInfo adpcm;
};
static_assert(sizeof(MusicResource) == 108);

}  // namespace plim
