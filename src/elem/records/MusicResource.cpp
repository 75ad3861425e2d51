#include "elem/records/MusicResource.h"

#include "elem/records/RecordCheck.h"

namespace plim {
namespace {

/// A track is copied whole into the stream's queue. The data that it names stays on the disc, where a read that misses
/// it only ends the track.
bool checkTrack(const FileExtent& file, const void* record, std::uint32_t) {
    return file.holds(static_cast<const MusicResource*>(record));
}

const RecordCheckRegistration kCheck{MusicResource::kTypeCode, checkTrack};

}  // namespace
}  // namespace plim
