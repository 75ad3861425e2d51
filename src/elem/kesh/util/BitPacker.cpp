/*
 * Packs values and single bits into a byte buffer and reads them back. Whole values go through the
 * cursor, while bits fill a byte reserved earlier, so the reader must repeat the writer's sequence
 * of calls and types.
 */
#include "elem/kesh/util/BitPacker.h"

#include "elem/kesh/memory/VAllocator.h"

#include <algorithm>

namespace kesh {

BitPacker::BitPacker(void* buffer, std::size_t size)
    : start(static_cast<std::uint8_t*>(buffer)), end(start + size), cursor(start) {}

void BitPacker::writeBytes(const void* data, std::size_t count) {
    if (size() + count > capacity() && dropped == 0)
        makespace(size() + count - capacity());
    // With 2 bytes left, a write of 4 stores 2 and drops 2. The buffer is then full, so later
    // writes are dropped whole.
    const std::size_t fitting = std::min(count, capacity() - size());
    cursor = std::copy_n(static_cast<const std::uint8_t*>(data), fitting, cursor);
    dropped += count - fitting;
}

void BitPacker::writeBit(bool bit) {
    if (bitNumber == kNoBitByte) {
        // An offset, not a pointer, because growing moves the buffer. Bits fill from the lowest
        // up: true, false, true gives 0x05.
        bitByteOffset = size();
        bitNumber = 0;
        write<std::uint8_t>(0);
    }
    const bool byteFitted = bitByteOffset < size();
    if (byteFitted)
        start[bitByteOffset] |= bit << bitNumber;
    ++bitNumber;
}

AllocatingBitPacker::~AllocatingBitPacker() {
    if (start)
        allocator.free(start);
}

void AllocatingBitPacker::makespace(std::size_t shortfall) {
    constexpr std::size_t kLeastCapacity = 16;
    std::size_t grown = std::max(capacity(), kLeastCapacity);
    while (grown < capacity() + shortfall)
        grown *= 2;

    auto* block = static_cast<std::uint8_t*>(allocator.allocate(grown));
    // The old buffer stays in place, and writeBytes drops the excess.
    if (!block)
        return;
    cursor = std::copy(start, cursor, block);
    if (start)
        allocator.free(start);
    start = block;
    end = block + grown;
}

BitUnpacker::BitUnpacker(const void* buffer, std::size_t size)
    : cursor(static_cast<const std::uint8_t*>(buffer)), end(cursor + size) {}

std::size_t BitUnpacker::readBytes(void* destination, std::size_t count) {
    const std::size_t available = std::min(count, remaining());
    std::copy_n(cursor, available, static_cast<std::uint8_t*>(destination));
    cursor += available;
    return available;
}

bool BitUnpacker::readBit() {
    if (bitMask == kNoBitByte) {
        bitByte = read<std::uint8_t>();
        bitMask = 1;
    }
    const bool bit = bitByte & bitMask;
    // After eight bits the mask reaches 0x100, which makes the next call fetch a new byte.
    bitMask <<= 1;
    return bit;
}

}  // namespace kesh
