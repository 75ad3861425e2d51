/*
 * Checks a sound's name, lip movements and sample ranges against its file. Sample offsets come in
 * units that depend on the format, so they are turned into bytes before being compared with the
 * audio section.
 */
#include "elem/records/SoundDataResource.h"

#include "elem/records/RecordCheck.h"

#include <algorithm>

namespace plim {
namespace {

/// The last byte of the sample at `offset`, counted in the voice's units of the format.
std::int64_t lastByteOf(std::int64_t offset, SoundDataResource::Format format) {
    using enum SoundDataResource::Format;
    // Offset 5 falls in byte 2 for Adpcm, with two units to a byte, ends at byte 11 for Pcm16, and
    // is byte 5 otherwise.
    return format == Adpcm ? offset / 2 : format == Pcm16 ? offset * 2 + 1 : offset;
}

bool holdsLipSync(const FileExtent& file, const LipSyncData& lipSync) {
    return lipSync.count <= 0 || file.holdsList(lipSync.samples, lipSync.count);
}

const LayoutCheckRegistration<SoundDataResource> kCheck;

}  // namespace

bool SoundDataResource::liesIn(const FileExtent& file) const {
    // The channel limit must hold before sampleAddresses is walked below.
    if (!file.holdsOptionalString(name) || channelCount > kMaxAudioChannels || !holdsLipSync(file, lipSync))
        return false;
    std::int64_t first = std::min(startOffset.get(), endOffset.get());
    std::int64_t last = std::max(startOffset.get(), endOffset.get());
    if (hasLoopPoints) {
        first = std::min({first, std::int64_t{loopStartOffset}, std::int64_t{loopEndOffset}});
        last = std::max({last, std::int64_t{loopStartOffset}, std::int64_t{loopEndOffset}});
    }
    return first >= 0 && std::all_of(sampleAddresses, sampleAddresses + channelCount, [&](std::uint32_t address) {
               // The last byte is inclusive, so adding 1 gives the length.
               return file.holdsAudio(address, lastByteOf(last, format) + 1);
           });
}

}  // namespace plim
