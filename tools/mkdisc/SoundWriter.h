// Writes sounds ("wave" records) and music tracks ("musc" records), with their samples in the file's audio section.
#pragma once

#include "mkdisc/ResourceWriter.h"
#include "mkdisc/Synthesiser.h"
#include "platform/audio/Voice.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mkdisc {

using platform::audio::SampleFormat;

struct SoundOptions {
    /// In samples; `end` is the first that the loop leaves out.
    struct Loop {
        std::size_t start;
        std::size_t end;
    };

    SampleFormat format = SampleFormat::Adpcm;
    std::optional<Loop> loop;  ///< without one, a sound that is played looping repeats whole
    bool lipSync = false;      ///< adds a track of its loudness, for a speaker's jaw
};

std::string addSound(ResourceWriter& file, std::string_view name, const Audio& audio, const SoundOptions& options = {});

/// For the stream archive. Tracks of one format, rate and channel count join without a gap. An ADPCM track is padded
/// with silence to whole frames of 14 samples.
std::string addMusic(ResourceWriter& file, std::string_view name, const Audio& audio,
                     SampleFormat format = SampleFormat::Adpcm);

}  // namespace mkdisc
