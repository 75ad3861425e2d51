// Sounds: the "wave" record. Its samples lie in the file's audio section, which is loaded into auxiliary memory.
#pragma once

#include "elem/records/ADPCMInfo.h"
#include "elem/records/Fields.h"
#include "elem/records/TypeCode.h"

#include <cstdint>

namespace plim {

class FileExtent;

/// How loud a line of dialog is over time, for moving the speaker's jaw.
struct LipSyncData {
    Be<float> duration;  ///< seconds
    Be<float> interval;  ///< seconds between samples
    Be<std::uint32_t> unused;
    Be<std::uint32_t> peak;  ///< the amplitude that counts as fully open
    Be<std::int32_t> count;  ///< 0 or less: there is no track
    RelPtr<const std::uint8_t> samples;
};
static_assert(sizeof(LipSyncData) == 24);

struct SoundDataResource {
    static constexpr TypeCode kTypeCode = typeCode("wave");
    static constexpr TypeCode kSampleTypeCode = typeCode("sdta");  ///< one channel's samples

    enum class Format : std::uint8_t { Adpcm = 0, Pcm16 = 1, Pcm8 = 2 };

    RelPtr<const char> name;
    Format format;
    std::uint8_t channelCount;  ///< 1 or 2
    std::uint8_t hasLoopPoints;
    std::uint8_t padding;
    LipSyncData lipSync;
    Be<std::int32_t> sampleRate;
    /// From the start of a channel's samples, in the voice's address units. Both ends are inclusive.
    Be<std::int32_t> startOffset;
    Be<std::int32_t> loopStartOffset;
    Be<std::int32_t> loopEndOffset;
    Be<std::int32_t> endOffset;
    ADPCMInfo adpcm;
    /// Stored as offsets in the audio section; loading turns them into auxiliary-memory byte addresses.
    Be<std::uint32_t> sampleAddresses[kMaxAudioChannels];

    /// Whether the name, the lip movements and every channel's samples lie inside the file, the samples in its audio
    /// section; checked when the file is loaded. The format is the player's to refuse.
    bool liesIn(const FileExtent& file) const;
};
static_assert(sizeof(SoundDataResource) == 152);

/// The console's form is the only one.
using GameCubeSoundDataResource = SoundDataResource;

}  // namespace plim
