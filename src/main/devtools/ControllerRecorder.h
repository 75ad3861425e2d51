// Records the pad of every tick to a byte stream, and plays a recording back, so that a stretch of play repeats
// exactly.
#pragma once

#include "elem/kesh/gamecube/Controller.h"

#include <array>
#include <cstddef>

namespace game {

class IReadStream;
class IWriteStream;

/// A recording is one record per tick and nothing else. A record is the pad's state in the console's byte order:
/// a reserved word, the three vectors, their injected values, the buttons now, before and injected, the rumble,
/// the acknowledgements, both connection flags and the port.
namespace controllerrecord {
inline constexpr std::size_t kSize = 276;
using Bytes = std::array<unsigned char, kSize>;

Bytes encode(const kesh::ControllerState& state);
void decode(const Bytes& bytes, kesh::ControllerState& state);
}  // namespace controllerrecord

/// The streams stay the caller's and must live from start to end. Nothing in the game drives a recorder.
class ControllerRecorder {
public:
    ControllerRecorder() = default;

    bool startRecording(IWriteStream& stream);
    /// False without a stream, or when the stream took less than a whole record.
    bool recordFrame(kesh::ControllerState& state);
    /// Leaves the stream open.
    bool endRecording();

    bool startPlayback(IReadStream& stream);
    /// False at the end of the recording; the state may then hold part of a record.
    bool playFrame(kesh::ControllerState& state);
    bool endPlayback();

    bool recording() const { return recordingFlag != 0; }
    bool playing() const { return playingFlag != 0; }

private:
    IWriteStream* writeStream = nullptr;
    int recordingFlag = 0;
    IReadStream* readStream = nullptr;
    int playingFlag = 0;
    kesh::ControllerState state{};
};

}  // namespace game
