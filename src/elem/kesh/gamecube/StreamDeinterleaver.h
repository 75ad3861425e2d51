// Moves interleaved stream data into one ring buffer per channel. The rings lie in audio memory, which can only be
// written in aligned blocks of 32 bytes, so the incomplete last block of each upload is kept to begin the next.
#pragma once

#include <cstdint>

namespace kesh::stream_deinterleaver {

inline constexpr int kMaxChannels = 2;

/// Starts the transfer of `size` bytes to `position` in the ring of `channel`; both are multiples of 32. Its
/// completion calls continueDMA.
using DmaStep = void (*)(int channel, std::uint32_t position, const void* data, int size);

/// The audio layer sets this before the first upload.
extern DmaStep doDMA;

/// Starts moving `size` bytes, or silence when `source` is null; only when uploadDone. `position` and `size` count
/// the bytes of all channels together, `ringSize` those of one. `unit` is how many bytes of a channel lie together
/// in the source: 1, 2 or 8.
void upload(int position, int ringSize, const void* source, int size, int channels, int unit);

/// Starts the next transfer and returns true, or returns false when the upload is complete.
bool continueDMA();

bool uploadDone();

}  // namespace kesh::stream_deinterleaver
