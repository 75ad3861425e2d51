// The allocator inside a MallocHeap.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kesh {

/// Best fit over one region, with boundary tags and bins of free chunks by size.
///
/// Chunks tile the region. Each is a multiple of 16 bytes long and begins with a 4-byte header that holds its size and
/// two flags, placed so that the block behind it is 16-byte aligned. A free chunk also holds its two bin links and, in
/// its last word, its size again; no two free chunks are neighbours. Under AddressSanitizer everything but the bytes
/// that were asked for is poisoned.
class BestFitAllocator {
public:
    BestFitAllocator(std::byte* base, std::size_t size);
    ~BestFitAllocator();
    BestFitAllocator(const BestFitAllocator&) = delete;
    BestFitAllocator& operator=(const BestFitAllocator&) = delete;

    void* allocate(std::size_t size, std::size_t alignment);
    /// False, and nothing changes, when the block would have to move.
    bool resizeInPlace(void* block, std::size_t size);
    /// Dies on a block that is free already.
    void free(void* block);
    std::size_t usableSize(const void* block) const;

    /// Both count whole chunks.
    std::size_t getUsedBytes() const { return usedBytes; }
    std::size_t getFreeBytes() const { return capacity - usedBytes; }

private:
    /// The offset of a chunk's header from `origin`.
    using Chunk = std::uint32_t;

    static constexpr Chunk kNone = 0;
    static constexpr unsigned kBinCount = 192;
    static constexpr unsigned kBinsPerMapWord = 64;

    std::uint32_t load(std::uint32_t offset) const;
    void store(std::uint32_t offset, std::uint32_t value);
    std::uint32_t sizeOf(Chunk chunk) const;
    bool isInUse(Chunk chunk) const;
    Chunk chunkOf(const void* block) const;
    std::byte* blockOf(Chunk chunk) const;

    void prepareRegion();
    unsigned firstFilledBin(unsigned from) const;
    Chunk findBestFit(std::uint32_t size) const;
    void addFreeChunk(Chunk chunk, std::uint32_t size);
    std::uint32_t takeFreeChunk(Chunk chunk);
    void occupy(Chunk chunk, std::uint32_t available, std::uint32_t size);

    std::byte* origin = nullptr;  ///< aligned, at or just below the region's start
    Chunk firstChunk = kNone;
    std::uint32_t capacity = 0;
    std::uint32_t usedBytes = 0;
    bool prepared = false;
    std::array<Chunk, kBinCount> bins{};
    std::array<std::uint64_t, kBinCount / kBinsPerMapWord> filledBins{};
};

}  // namespace kesh
