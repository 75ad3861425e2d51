/*
 * Cuts an upload into pieces and sends each piece channel by channel through one staging buffer.
 * upload sets the shared state and starts the first transfer; after that each completed transfer
 * calls continueDMA, which moves the next channel, then the next piece, until nothing remains. All
 * progress lives in these file-level variables, so only one upload can run at a time, and the
 * buffer is refilled only once its last transfer has ended.
 */
#include "elem/kesh/gamecube/StreamDeinterleaver.h"

#include "elem/kesh/memory/Align.h"
#include "elem/kesh/util/Debug.h"

#include <algorithm>
#include <cstring>

namespace kesh::stream_deinterleaver {

DmaStep doDMA = nullptr;

namespace {

constexpr int kBlockSize = 32;
constexpr int kStagingSize = 4096;

// The upload.
int s_dest;
int s_wrapAt;
const std::uint8_t* s_source;
int s_remaining;
int s_numChannels;
int s_interleave;

// The piece being moved: as much of every channel as the staging buffer and the rings' ends allow.
int s_channel;
int s_destBlock;
int s_offset;   ///< of the piece in its first block
int s_bytes;    ///< for each channel
int s_partial;  ///< bytes in the incomplete last block
int s_newTailBlock;
alignas(kBlockSize) std::uint8_t s_buffer[kStagingSize];

// The incomplete last block of the previous piece.
int s_tailBlock;
std::uint8_t s_tail[kMaxChannels][kBlockSize];

template <int Unit>
void gatherUnits(std::uint8_t* out) {
    // With two channels and a unit of 2, channel 1 starts at source byte 2 and takes bytes 2, 3,
    // 6, 7 and so on.
    const std::uint8_t* in = s_source + s_channel * Unit;
    for (int i = 0; i < s_bytes / Unit; ++i)
        std::memcpy(out + i * Unit, in + i * Unit * s_numChannels, Unit);
}

void gatherChannel(std::uint8_t* out) {
    if (s_numChannels == 1) {
        std::memcpy(out, s_source, s_bytes);
        return;
    }
    switch (s_interleave) {
    case 1: gatherUnits<1>(out); break;
    case 2: gatherUnits<2>(out); break;
    case 8: gatherUnits<8>(out); break;
    }
}

void moveChannel() {
    if (s_destBlock == s_tailBlock)
        std::memcpy(s_buffer, s_tail[s_channel], s_offset);
    else
        std::memset(s_buffer, 0, s_offset);

    const int end = s_offset + s_bytes;
    if (s_source) {
        gatherChannel(s_buffer + s_offset);
        // Copying from the buffer, not the source, includes the block's earlier bytes: an offset
        // of 10 and 5 new bytes keep 15.
        std::memcpy(s_tail[s_channel], s_buffer + end - s_partial, s_partial);
    } else {
        std::memset(s_buffer + s_offset, 0, s_bytes);
    }
    // The rest of the last block is heard if no more data follows.
    const int size = alignUp(end, kBlockSize);
    std::memset(s_buffer + end, 0, size - end);
    doDMA(s_channel, s_destBlock, s_buffer, size);
}

void startPiece() {
    // For s_dest 200, two channels and 400 bytes left, position is 100, the offset 4 and the block
    // 96; 200 bytes per channel end at 300, so 12 lie in the last block, which starts at 288.
    const int position = s_dest / s_numChannels;
    s_channel = 0;
    s_offset = position % kBlockSize;
    s_destBlock = position - s_offset;
    s_bytes = std::min({s_remaining / s_numChannels, kStagingSize - s_offset, s_wrapAt - position});
    s_partial = (s_offset + s_bytes) % kBlockSize;
    s_newTailBlock = position + s_bytes - s_partial;
    moveChannel();
}

}  // namespace

void upload(int position, int ringSize, const void* source, int size, int channels, int unit) {
    if (channels < 1 || channels > kMaxChannels)
        die("A stream cannot have %d channels.", channels);
    s_dest = position % (channels * ringSize);
    s_wrapAt = ringSize;
    s_source = static_cast<const std::uint8_t*>(source);
    s_remaining = size - size % channels;
    s_numChannels = channels;
    s_interleave = unit;
    if (!uploadDone())
        startPiece();
}

bool continueDMA() {
    if (++s_channel < s_numChannels) {
        moveChannel();
        return true;
    }

    const int moved = s_bytes * s_numChannels;
    if (s_source) {
        s_source += moved;
        // Every channel of the piece compares its first block with the old value, so the new one
        // takes effect only after the last channel.
        s_tailBlock = s_newTailBlock;
    }
    s_dest += moved;
    if (s_dest >= s_numChannels * s_wrapAt)
        s_dest = 0;
    s_remaining -= moved;
    if (uploadDone())
        return false;
    startPiece();
    return true;
}

bool uploadDone() {
    return s_remaining <= 0;
}

}  // namespace kesh::stream_deinterleaver
