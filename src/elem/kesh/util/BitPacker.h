// The stream of saved state: big-endian values without padding, mixed with single bits that share bytes.
// A bit opens a byte at the cursor, and the next seven bits join it there whatever was written in between.
#pragma once

#include "platform/BigEndian.h"

#include <cstddef>
#include <cstdint>

namespace kesh {

class VAllocator;

/// Writes into a fixed buffer. It never fails: what does not fit is dropped and counted.
class BitPacker {
public:
    BitPacker(void* buffer, std::size_t size);
    BitPacker(const BitPacker&) = delete;
    BitPacker& operator=(const BitPacker&) = delete;
    virtual ~BitPacker() = default;

    /// For texts and other runs of bytes; numbers go through `write`.
    void writeBytes(const void* data, std::size_t count);
    void writeBit(bool bit);

    /// Writes a number, a vector or anything else that `platform::Be` can hold.
    template <typename T>
    void write(const T& value) {
        const platform::Be<T> stored = value;
        writeBytes(&stored, sizeof stored);
    }

    const std::uint8_t* data() const { return start; }
    /// The number of bytes written.
    std::size_t size() const { return cursor - start; }
    std::size_t capacity() const { return end - start; }
    /// The number of bytes that did not fit.
    std::size_t overflow() const { return dropped; }
    /// Writes from the start of the buffer again, with no pending bit byte and nothing dropped.
    void reset() {
        cursor = start;
        dropped = 0;
        bitByteOffset = 0;
        bitNumber = kNoBitByte;
    }

protected:
    /// A chance to make room for `shortfall` more bytes. It is not offered again after an overflow.
    virtual void makespace(std::size_t /*shortfall*/) {}

    std::uint8_t* start;
    std::uint8_t* end;
    std::uint8_t* cursor;

private:
    static constexpr int kNoBitByte = 8;

    std::size_t dropped = 0;
    std::size_t bitByteOffset = 0;
    int bitNumber = kNoBitByte;
};

/// A packer that starts empty and doubles its buffer as needed.
class AllocatingBitPacker : public BitPacker {
public:
    explicit AllocatingBitPacker(VAllocator& allocator) : BitPacker(nullptr, 0), allocator(allocator) {}
    ~AllocatingBitPacker() override;

private:
    void makespace(std::size_t shortfall) override;

    VAllocator& allocator;
};

/// Reads what a `BitPacker` wrote. It never fails: past the end, values and bits read as zero.
class BitUnpacker {
public:
    BitUnpacker(const void* buffer, std::size_t size);

    /// Copies up to `count` bytes and returns how many there were; the rest of `destination` is left as it was.
    std::size_t readBytes(void* destination, std::size_t count);
    bool readBit();
    /// Whether `readBit` would give a bit of the stream.
    bool hasBit() const { return bitMask != kNoBitByte || remaining() > 0; }

    template <typename T>
    T read() {
        platform::Be<T> stored{};
        readBytes(&stored, sizeof stored);
        return stored;
    }

    std::size_t remaining() const { return end - cursor; }

private:
    static constexpr unsigned kNoBitByte = 0x100;

    const std::uint8_t* cursor;
    const std::uint8_t* end;
    std::uint8_t bitByte = 0;
    unsigned bitMask = kNoBitByte;
};

}  // namespace kesh
