// A fixed region in which loaded files live as movable blocks.
#pragma once

#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/memory/MonitoredMemoryRange.h"
#include "elem/kesh/util/Circular.h"

#include <cstddef>
#include <memory>
#include <span>

namespace kesh {

/// Places blocks next-fit, and slides them all down to the region's start when no gap is large enough. Addresses and
/// sizes are multiples of kGranularity.
class PackablePool {
public:
    static constexpr std::size_t kGranularity = 32;

    /// The handle stays valid until it is freed, but any allocation may move the bytes. The block's listeners then see
    /// an immediate unload and, if it was active, an activation at the new address. A new block is not active.
    class Block : public MonitoredMemoryRange, public Circular {
        friend class PackablePool;

        bool inUse = false;
    };

    /// A pool with a region of its own from the current heap; if there is no room for that, it has capacity 0.
    /// `maxBlocks` is the most blocks that it tracks at once, gaps included.
    static std::unique_ptr<PackablePool> make(std::size_t size, int maxBlocks);
    /// A pool over the aligned part of a region that stays the caller's.
    static std::unique_ptr<PackablePool> make(void* memory, std::size_t size, int maxBlocks);
    /// Unloads every block in use at once.
    ~PackablePool();

    /// The whole region, to borrow while the pool holds nothing.
    std::span<std::byte> getBackingStore();

    /// Null when the free bytes or the block records do not suffice.
    Block* allocMovableBlock(std::size_t size);
    /// Unloads the block at once.
    void freeMovableBlock(Block* block);
    void compactMovableBlocks();

    /// Takes memory from the top of the region for good; it never moves. Null when there is no room.
    void* allocPermanent(std::size_t size);

    std::size_t getCapacity() const { return region.size(); }
    /// The capacity less the permanent allocations.
    std::size_t getMovableSize() const { return movableSize; }
    /// Bytes in movable blocks now, and the most there ever were.
    std::size_t getUsedSize() const { return usedSize; }
    std::size_t getHighWaterMark() const { return highWaterMark; }

private:
    PackablePool(std::span<std::byte> region, AlignedHeapBlock ownedRegion, int maxBlocks);

    Block* findGap(std::size_t size) const;
    Block& makeGap(std::byte* address, std::size_t size);
    void absorbNext(Block& block);
    bool endsInGapOf(std::size_t size) const;

    AlignedHeapBlock ownedRegion;
    std::span<std::byte> region;
    std::size_t movableSize;
    std::size_t usedSize = 0;
    std::size_t highWaterMark = 0;
    std::unique_ptr<Block[]> records;
    CircularList<Block> spareRecords;
    CircularList<Block> blocks;  ///< used blocks and gaps, tiling the movable area in address order
    Block* rover = nullptr;      ///< where the next search starts; null for the first block
};

}  // namespace kesh
