/*
 * Hands out blocks of a single region and keeps the chunk records inside it; the object itself
 * holds little more than bin heads, a bitmap of filled bins and counts. The first allocate that
 * could fit lays out one free chunk and an end header. After that, allocate finds a chunk through
 * the bins, takes it out, and lets occupy mark the front and free the rest. Before free files a
 * chunk, it merges it with free neighbours, and later steps rely on that.
 */
#include "elem/kesh/memory/BestFitAllocator.h"

#include "elem/kesh/memory/Align.h"
#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/memory/Sanitizer.h"
#include "elem/kesh/util/Debug.h"

#include <algorithm>
#include <bit>

namespace kesh {
namespace {

using Word [[gnu::may_alias]] = std::uint32_t;

constexpr std::uint32_t kGranule = kHeapAlignment;
constexpr std::uint32_t kWordSize = sizeof(Word);
constexpr std::uint32_t kHeaderSize = kWordSize;
constexpr std::size_t kMaxRegionSize = 0xFFFF'FF00;

// Flags in a header's low bits.
constexpr std::uint32_t kInUse = 1;
// The last word of the chunk before holds that chunk's size only while this is set; otherwise it
// belongs to a block.
constexpr std::uint32_t kFollowsFreeChunk = 2;

// Offsets of a free chunk's bin links.
constexpr std::uint32_t kNextInBin = kHeaderSize;
// The smallest chunk, 16 bytes, is exactly filled: header at 0, links at 4 and 8, size again at
// 12.
constexpr std::uint32_t kPrevInBin = kHeaderSize + kWordSize;

// Below the limit there is a bin for each size; above it, four for each power of two.
constexpr std::uint32_t kExactBinLimit = 1024;
constexpr unsigned kExactBinCount = kExactBinLimit / kGranule;
constexpr unsigned kSubBinBits = 2;

unsigned binOf(std::uint32_t size) {
    if (size < kExactBinLimit)
        return size / kGranule;
    const unsigned width = std::bit_width(size);
    const unsigned octave = width - std::bit_width(kExactBinLimit);
    // The two bits after the leading one pick the bin: 1536 is binary 110 shifted left by 8, so
    // octave 0 and subBin 2 give bin 66.
    const unsigned subBin = (size >> (width - 1 - kSubBinBits)) % (1u << kSubBinBits);
    return kExactBinCount + (octave << kSubBinBits) + subBin;
}

std::uint32_t chunkSizeFor(std::size_t blockSize) {
    return static_cast<std::uint32_t>(alignUp(blockSize + kHeaderSize, kGranule));
}

}  // namespace

BestFitAllocator::BestFitAllocator(std::byte* base, std::size_t size) {
    // For a null or too small region capacity stays 0, and allocate then refuses every request.
    if (!base || size < 2 * kGranule + kHeaderSize)
        return;
    origin = alignDown(base, kGranule);
    const std::size_t start = base - origin;
    // An aligned region of 1024 bytes puts the first block at 16, the first chunk at 12 and the
    // end header at 1020, with a capacity of 1008. No chunk has offset 0, which leaves that value
    // for kNone.
    const std::size_t firstBlock = alignUp(start + kHeaderSize, kGranule);
    firstChunk = static_cast<Chunk>(firstBlock - kHeaderSize);
    // This leaves room for the header that ends the region.
    capacity = static_cast<std::uint32_t>(alignDown(start + std::min(size, kMaxRegionSize), kGranule) - firstBlock);
}

BestFitAllocator::~BestFitAllocator() {
    if (prepared)
        sanitizer::unpoison(origin + firstChunk, capacity + kHeaderSize);
}

// Headers and links lie in poisoned memory, so load and store are exempt from the check.
[[gnu::no_sanitize_address]] std::uint32_t BestFitAllocator::load(std::uint32_t offset) const {
    return *reinterpret_cast<const Word*>(origin + offset);
}

[[gnu::no_sanitize_address]] void BestFitAllocator::store(std::uint32_t offset, std::uint32_t value) {
    *reinterpret_cast<Word*>(origin + offset) = value;
}

std::uint32_t BestFitAllocator::sizeOf(Chunk chunk) const {
    return alignDown(load(chunk), kGranule);
}

bool BestFitAllocator::isInUse(Chunk chunk) const {
    return load(chunk) & kInUse;
}

BestFitAllocator::Chunk BestFitAllocator::chunkOf(const void* block) const {
    return static_cast<Chunk>(static_cast<const std::byte*>(block) - origin) - kHeaderSize;
}

std::byte* BestFitAllocator::blockOf(Chunk chunk) const {
    return origin + chunk + kHeaderSize;
}

void BestFitAllocator::prepareRegion() {
    prepared = true;
    sanitizer::poison(origin + firstChunk, capacity + kHeaderSize);
    // The end header has size 0 and counts as in use, so no merge runs past it. It must exist
    // before addFreeChunk, which reads it to add a flag.
    store(firstChunk + capacity, kInUse);
    addFreeChunk(firstChunk, capacity);
}

/// kBinCount when there is none.
unsigned BestFitAllocator::firstFilledBin(unsigned from) const {
    for (; from < kBinCount; from = alignUp(from + 1, kBinsPerMapWord)) {
        // The shift hides the bins below the start: from 70, bit 9 of word 1 moves to bit 3 and
        // gives 73. If nothing is left, the loop goes on at the next word's first bin, 128.
        if (const std::uint64_t filled = filledBins[from / kBinsPerMapWord] >> from % kBinsPerMapWord)
            return from + std::countr_zero(filled);
    }
    return kBinCount;
}

BestFitAllocator::Chunk BestFitAllocator::findBestFit(std::uint32_t size) const {
    for (unsigned bin = firstFilledBin(binOf(size)); bin < kBinCount; bin = firstFilledBin(bin + 1)) {
        if (bin < kExactBinCount)
            return bins[bin];
        // The request's own bin may hold chunks that are too small, so it is searched to the end
        // unless one matches exactly. Later bins hold only larger chunks, so the first bin with a
        // fit has the best one.
        Chunk best = kNone;
        for (Chunk chunk = bins[bin]; chunk != kNone; chunk = load(chunk + kNextInBin)) {
            if (sizeOf(chunk) == size)
                return chunk;
            if (sizeOf(chunk) > size && (best == kNone || sizeOf(chunk) < sizeOf(best)))
                best = chunk;
        }
        if (best != kNone)
            return best;
    }
    return kNone;
}

/// The neighbours on both sides must be in use.
void BestFitAllocator::addFreeChunk(Chunk chunk, std::uint32_t size) {
    const Chunk following = chunk + size;
    store(chunk, size);
    store(following - kWordSize, size);
    store(following, load(following) | kFollowsFreeChunk);

    const unsigned bin = binOf(size);
    store(chunk + kNextInBin, bins[bin]);
    store(chunk + kPrevInBin, kNone);
    if (bins[bin] != kNone)
        store(bins[bin] + kPrevInBin, chunk);
    bins[bin] = chunk;
    filledBins[bin / kBinsPerMapWord] |= std::uint64_t{1} << bin % kBinsPerMapWord;
}

/// Takes the chunk out of its bin and returns its size.
std::uint32_t BestFitAllocator::takeFreeChunk(Chunk chunk) {
    const std::uint32_t size = sizeOf(chunk);
    const Chunk next = load(chunk + kNextInBin);
    const Chunk prev = load(chunk + kPrevInBin);
    if (next != kNone)
        store(next + kPrevInBin, prev);
    if (prev != kNone) {
        store(prev + kNextInBin, next);
        return size;
    }
    // Only the head of a list has no predecessor, so only then do the bin and its bitmap bit
    // change.
    const unsigned bin = binOf(size);
    bins[bin] = next;
    if (next == kNone)
        filledBins[bin / kBinsPerMapWord] &= ~(std::uint64_t{1} << bin % kBinsPerMapWord);
    return size;
}

/// Puts the first `size` of the `available` bytes at `chunk` to use, and frees the rest.
void BestFitAllocator::occupy(Chunk chunk, std::uint32_t available, std::uint32_t size) {
    // Keeps just the flag about the chunk before; after a split for alignment, the rest of this
    // word is stale data.
    store(chunk, size | kInUse | (load(chunk) & kFollowsFreeChunk));
    usedBytes += size;
    const Chunk following = chunk + size;
    if (available > size)
        addFreeChunk(following, available - size);
    else
        store(following, load(following) & ~kFollowsFreeChunk);
}

void* BestFitAllocator::allocate(std::size_t size, std::size_t alignment) {
    const std::size_t maxPadding = std::max<std::size_t>(alignment, kGranule) - kGranule;
    // Testing the size first keeps the subtraction from wrapping.
    if (size >= capacity || maxPadding >= capacity - size)
        return nullptr;
    if (!prepared)
        prepareRegion();

    Chunk chunk = findBestFit(chunkSizeFor(size + maxPadding));
    if (chunk == kNone)
        return nullptr;
    std::uint32_t available = takeFreeChunk(chunk);

    // The search allowed for the worst padding, so the aligned block still fits. With an alignment
    // of 64, a block at address 80 moves to 128, and the 48 bytes skipped become a free chunk.
    std::byte* block = alignUp(blockOf(chunk), maxPadding + kGranule);
    if (const std::uint32_t padding = chunkOf(block) - chunk) {
        addFreeChunk(chunk, padding);
        chunk += padding;
        available -= padding;
    }
    occupy(chunk, available, chunkSizeFor(size));
    sanitizer::unpoison(block, size);
    return block;
}

bool BestFitAllocator::resizeInPlace(void* block, std::size_t size) {
    const Chunk chunk = chunkOf(block);
    const std::uint32_t oldSize = sizeOf(chunk);
    const Chunk following = chunk + oldSize;
    const std::uint32_t available = oldSize + (isInUse(following) ? 0 : sizeOf(following));
    // Subtracting the header from available, which is at least 16, cannot wrap, whereas adding it
    // to a huge size could.
    if (size > available - kHeaderSize)
        return false;

    if (available > oldSize)
        takeFreeChunk(following);
    // The old size comes off because occupy counts the whole new one: growing a chunk from 64 to
    // 112 adds 48.
    usedBytes -= oldSize;
    occupy(chunk, available, chunkSizeFor(size));
    sanitizer::poison(block, oldSize);
    sanitizer::unpoison(block, size);
    return true;
}

void BestFitAllocator::free(void* block) {
    Chunk chunk = chunkOf(block);
    const std::uint32_t header = load(chunk);
    if (!(header & kInUse))
        die("Block %p was freed twice.", block);
    // When the chunk is merged into the one before, this header stays behind with its flag
    // cleared, so a second free is caught until the bytes are reused.
    store(chunk, header & ~kInUse);

    std::uint32_t size = sizeOf(chunk);
    usedBytes -= size;
    sanitizer::poison(block, size);

    // Freeing 48 bytes between free chunks of 32 and 64 leaves a single chunk of 144.
    if (!isInUse(chunk + size))
        size += takeFreeChunk(chunk + size);
    if (header & kFollowsFreeChunk) {
        chunk -= load(chunk - kWordSize);
        size += takeFreeChunk(chunk);
    }
    addFreeChunk(chunk, size);
}

std::size_t BestFitAllocator::usableSize(const void* block) const {
    return sizeOf(chunkOf(block)) - kHeaderSize;
}

}  // namespace kesh
