// The allocator of the part of auxiliary memory that holds sound, and uploads into it.
#pragma once

#include <cstdint>

namespace gamecube {

/// The blocks tile the region without gaps, in address order.
struct AudioMemoryBlock {
    enum class State { Spare = 0, Free = 1, Allocated = 2 };

    State state = State::Spare;
    AudioMemoryBlock* left = nullptr;   ///< just below in memory
    AudioMemoryBlock* right = nullptr;  ///< just above
    std::uint32_t address = 0;
    std::uint32_t size = 0;  ///< a multiple of 32; up to 1 KB more than was asked for
};

/// First fit from one end of the region, so that long-lived and short-lived data can be kept apart. Null when no
/// free block is larger than the request.
AudioMemoryBlock* audioMemAlloc(std::uint32_t size, bool fromTop = false);

/// Null is ignored.
void audioMemFree(AudioMemoryBlock* block);
/// Frees the block that starts at `address`, if there is one.
void audioMemFree(std::uint32_t address);

/// `callback`, which may be null, runs as an interrupt once the bytes have arrived. That is before the call returns,
/// unless the call is itself made from such a callback.
void audioMemUploadAsync(std::uint32_t address, const void* source, int size, void (*callback)(void* context),
                         void* context);

/// Returns when the bytes have arrived. Not for use from an upload's callback.
void audioMemUpload(std::uint32_t address, const void* source, int size);

}  // namespace gamecube
