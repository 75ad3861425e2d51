// The chart reader for Standard MIDI Files: every note-on of every track becomes a note of button 1.
#include "elem/records/RawDataResource.h"
#include "elem/vorn/resource/FindResource.h"
#include "main/minigames/MidiPlayer.h"

#include <algorithm>

namespace game {
namespace {

constexpr std::uint32_t kHeaderLength = 6;
constexpr std::size_t kChunkHeaderSize = 8;
/// A file without a tempo event plays at 120 quarter notes a minute, the standard's default.
constexpr float kDefaultMicrosecondsPerQuarter = 500000.0f;

enum : std::uint8_t {
    kNoteOn = 0x90,
    kProgramChange = 0xC0,
    kChannelPressure = 0xD0,
    kSysEx = 0xF0,
    kSysExContinued = 0xF7,
    kMeta = 0xFF,
};
enum : std::uint8_t { kMetaEndOfTrack = 0x2F, kMetaTempo = 0x51 };

/// Reads big-endian fields byte by byte, never past `end`; each read says whether the bytes were there.
class ByteReader {
public:
    // `at` must never pass `end`, since has() casts their difference to unsigned; the reads keep
    // this by checking before they move.
    ByteReader(const std::uint8_t* at, const std::uint8_t* end) : at(at), end(end) {}

    bool has(std::size_t count) const { return static_cast<std::size_t>(end - at) >= count; }
    bool byte(std::uint8_t& value) {
        if (!has(1))
            return false;
        value = *at++;
        return true;
    }
    bool skip(std::size_t count) {
        if (!has(count))
            return false;
        at += count;
        return true;
    }
    // `size` allows a field narrower than Int, such as the three bytes of a tempo: 07 A1 20 gives
    // 500000. A failed read moves nothing and leaves `value` as it was.
    template <typename Int>
    bool bigEndian(Int& value, int size = sizeof(Int)) {
        if (!has(size))
            return false;
        value = 0;
        for (int i = 0; i < size; ++i)
            value = static_cast<Int>(value << 8 | *at++);
        return true;
    }
    /// Seven bits a byte, the first the highest, bit 7 set on all but the last; at most four bytes.
    bool variableLength(std::uint32_t& value) {
        // 81 48 gives 1 << 7 | 72 = 200. A fourth byte that still has bit 7 set fails the read.
        value = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t part;
            if (!byte(part))
                return false;
            value = value << 7 | (part & 0x7F);
            if (!(part & 0x80))
                return true;
        }
        return false;
    }
    const std::uint8_t* position() const { return at; }

private:
    const std::uint8_t* at;
    const std::uint8_t* end;
};

/// Data bytes after the status of a channel message.
int channelDataBytes(std::uint8_t status) {
    const int kind = status & 0xF0;
    return kind == kProgramChange || kind == kChannelPressure ? 1 : 2;
}

/// Data bytes after the status of a system message that is neither exclusive nor meta.
int systemDataBytes(std::uint8_t status) {
    switch (status) {
    case 0xF1:
    case 0xF3: return 1;
    case 0xF2: return 2;
    }
    return 0;
}

}  // namespace

void MidiPlayer::readMidi(const char* name) {
    const auto* raw = name ? vorn::findResource<plim::RawDataResource>(name) : nullptr;
    const std::span<const std::uint8_t> bytes = raw ? raw->bytes() : std::span<const std::uint8_t>{};
    // An unknown name yields a span without data, and the notes already loaded then stay as they
    // are.
    if (bytes.data())
        readMidiBytes(bytes);
}

// The old notes go first, so bytes with a bad header leave an empty list and a tempo of 0. While
// reading, 0 means that no tempo has been found yet; the final value is in seconds per tick.
void MidiPlayer::readMidiBytes(std::span<const std::uint8_t> bytes) {
    cleanNotes();
    tempo = 0.0f;

    const std::uint8_t* const dataEnd = bytes.data() + bytes.size();
    ByteReader header(bytes.data(), dataEnd);
    std::uint32_t length = 0;
    std::uint16_t format = 0, trackCount = 0, ticksPerQuarter = 0;
    // A division of 0 is refused because both tempo calculations divide by it.
    if (!header.skip(4) || !header.bigEndian(length) || length != kHeaderLength || !header.bigEndian(format) ||
        !header.bigEndian(trackCount) || !header.bigEndian(ticksPerQuarter) || ticksPerQuarter == 0)
        return;
    division = ticksPerQuarter;

    const std::uint8_t* chunk = header.position();
    for (int track = 0; track < trackCount; ++track) {
        ByteReader chunkHeader(chunk, dataEnd);
        std::uint32_t trackLength = 0;
        if (!chunkHeader.skip(4) || !chunkHeader.bigEndian(trackLength))
            break;
        const std::uint8_t* event = chunkHeader.position();
        const std::size_t left = static_cast<std::size_t>(dataEnd - event);
        trackEnd = event + std::min<std::size_t>(trackLength, left);
        // The next chunk's start is taken now, because an end-of-track event pulls trackEnd in
        // while the events are read.
        chunk = trackEnd;
        runningStatus = 0;
        pendingTicks = 0.0f;
        while (event < trackEnd) {
            const int size = readMidiTracks(event);
            // Size 0 is an event that can't be read: the rest of this track is dropped, and the
            // next track still gets its turn.
            if (size <= 0)
                break;
            event += size;
        }
    }
    trackEnd = nullptr;
    // With 480 ticks to the quarter this gives 0.5 / 480, about 0.00104 seconds a tick.
    if (tempo == 0.0f)
        tempo = kDefaultMicrosecondsPerQuarter / 1000000.0f / static_cast<float>(division);
}

// Reads one event with its delta time and returns its size in bytes, or 0 if it is cut short. The
// caller moves the cursor. Ticks of events that make no note gather in pendingTicks: a note-off
// after 30 ticks and a note-on 60 later give a note with a delta of 90.
int MidiPlayer::readMidiTracks(const std::uint8_t* const& cursor) {
    if (!cursor || cursor >= trackEnd)
        return 0;
    ByteReader in(cursor, trackEnd);
    std::uint32_t delta = 0;
    std::uint8_t status = 0;
    if (!in.variableLength(delta) || !in.byte(status))
        return 0;
    const auto sizeSoFar = [&] { return static_cast<int>(in.position() - cursor); };

    if (status == kMeta || status == kSysEx || status == kSysExContinued) {
        std::uint8_t type = 0;
        std::uint32_t length = 0;
        if ((status == kMeta && !in.byte(type)) || !in.variableLength(length) || !in.has(length))
            return 0;
        // The first nonzero tempo of the file holds for the whole song; later ones are skipped.
        if (status == kMeta && type == kMetaTempo && length >= 3 && tempo == 0.0f && division > 0) {
            ByteReader value(in.position(), trackEnd);
            std::uint32_t microseconds = 0;
            value.bigEndian(microseconds, 3);
            tempo = static_cast<float>(microseconds) / 1000000.0f / static_cast<float>(division);
        }
        in.skip(length);
        pendingTicks += static_cast<float>(delta);
        // The caller adds the returned size and lands exactly on the new trackEnd, which ends its
        // loop.
        if (status == kMeta && type == kMetaEndOfTrack)
            trackEnd = in.position();
        return sizeSoFar();
    }
    if (status > kSysEx) {
        if (!in.skip(systemDataBytes(status)))
            return 0;
        pendingTicks += static_cast<float>(delta);
        return sizeSoFar();
    }

    // A data byte in the status position continues the message in force.
    std::uint8_t data[2] = {};
    int dataIndex = 0;
    if (status & 0x80) {
        runningStatus = status;
    } else if (runningStatus == 0) {
        return 0;
    } else {
        // The byte just read is already the first data byte: after a 0x90 event, 3C 40 is key 60
        // with velocity 64.
        data[dataIndex++] = status;
    }
    const int needed = channelDataBytes(runningStatus);
    while (dataIndex < needed) {
        if (!in.byte(data[dataIndex++]))
            return 0;
    }
    // A note-on with velocity 0 is a note-off by the standard, so it only adds its ticks.
    if ((runningStatus & 0xF0) == kNoteOn && data[1] != 0) {
        appendNote(data[0], pendingTicks + static_cast<float>(delta));
        pendingTicks = 0.0f;
    } else {
        pendingTicks += static_cast<float>(delta);
    }
    return sizeSoFar();
}

}  // namespace game
