#include "elem/kesh/memory/PackablePool.h"

#include "elem/kesh/memory/Align.h"
#include "elem/kesh/memory/Sanitizer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace kesh {
namespace {

using Block = PackablePool::Block;

std::byte* startOf(const Block& block) {
    return static_cast<std::byte*>(block.getBase());
}

void resize(Block& block, std::size_t size) {
    block.setRange(block.getBase(), size);
}

void moveDown(Block& block, std::byte* address) {
    const bool wasActive = block.isActive();
    block.unload(UnloadSpeed::Immediate);
    sanitizer::unpoison(address, block.getSize());
    std::memmove(address, block.getBase(), block.getSize());
    block.setRange(address, block.getSize());
    if (wasActive)
        block.activate();
}

}  // namespace

std::unique_ptr<PackablePool> PackablePool::make(std::size_t size, int maxBlocks) {
    size = alignUp(size, kGranularity);
    AlignedHeapBlock memory(static_cast<std::byte*>(kesh_aligned_malloc(kGranularity, size)));
    const std::span region(memory.get(), memory ? size : 0);
    return std::unique_ptr<PackablePool>(new PackablePool(region, std::move(memory), maxBlocks));
}

std::unique_ptr<PackablePool> PackablePool::make(void* memory, std::size_t size, int maxBlocks) {
    std::byte* base = alignUp(static_cast<std::byte*>(memory), kGranularity);
    const std::size_t skipped = std::min<std::size_t>(size, base - static_cast<std::byte*>(memory));
    const std::span region(base, alignDown(size - skipped, kGranularity));
    return std::unique_ptr<PackablePool>(new PackablePool(region, nullptr, maxBlocks));
}

PackablePool::PackablePool(std::span<std::byte> region, AlignedHeapBlock ownedRegion, int maxBlocks)
    : ownedRegion(std::move(ownedRegion)), region(region), movableSize(region.size()),
      records(std::make_unique<Block[]>(maxBlocks + 1)) {
    for (int i = 0; i <= maxBlocks; ++i)
        spareRecords.pushBack(records[i]);
    blocks.pushBack(makeGap(region.data(), movableSize));
}

PackablePool::~PackablePool() {
    for (Block& block : blocks)
        block.unload(UnloadSpeed::Immediate);
    sanitizer::unpoison(region.data(), region.size());
}

std::span<std::byte> PackablePool::getBackingStore() {
    sanitizer::unpoison(region.data(), region.size());
    return region;
}

Block* PackablePool::allocMovableBlock(std::size_t size) {
    if (spareRecords.empty())
        compactMovableBlocks();
    if (spareRecords.empty() || size > movableSize - usedSize)
        return nullptr;

    size = alignUp(size, kGranularity);
    Block* block = findGap(size);
    if (!block) {
        compactMovableBlocks();
        block = findGap(size);
        if (!block)
            return nullptr;
    }

    if (block->getSize() > size) {
        block->insertNext(&makeGap(startOf(*block) + size, block->getSize() - size));
        resize(*block, size);
    }
    block->inUse = true;
    sanitizer::unpoison(block->getBase(), size);
    rover = blocks.after(*block);
    usedSize += size;
    highWaterMark = std::max(highWaterMark, usedSize);
    return block;
}

void PackablePool::freeMovableBlock(Block* block) {
    block->unload(UnloadSpeed::Immediate);
    block->inUse = false;
    sanitizer::poison(block->getBase(), block->getSize());
    usedSize -= block->getSize();

    if (const Block* next = blocks.after(*block); next && !next->inUse)
        absorbNext(*block);
    if (Block* previous = blocks.before(*block); previous && !previous->inUse)
        absorbNext(*previous);
    rover = nullptr;
}

void PackablePool::compactMovableBlocks() {
    std::byte* packedEnd = region.data();
    for (Block& block : blocks) {
        if (!block.inUse) {
            spareRecords.pushBack(block);
            continue;
        }
        if (block.getBase() != packedEnd)
            moveDown(block, packedEnd);
        packedEnd += block.getSize();
    }
    if (usedSize < movableSize)
        blocks.pushBack(makeGap(packedEnd, movableSize - usedSize));
    rover = blocks.last();
}

void* PackablePool::allocPermanent(std::size_t size) {
    if (size > movableSize)
        return nullptr;
    size = alignUp(size, kGranularity);
    if (!endsInGapOf(size))
        compactMovableBlocks();
    if (!endsInGapOf(size))
        return nullptr;

    resize(*blocks.last(), blocks.last()->getSize() - size);
    movableSize -= size;
    sanitizer::unpoison(region.data() + movableSize, size);
    return region.data() + movableSize;
}

/// The first gap of that size from the rover on, wrapping round.
Block* PackablePool::findGap(std::size_t size) const {
    const auto orFirst = [this](Block* block) { return block ? block : blocks.first(); };
    Block* const start = orFirst(rover);
    for (Block* block = start; block;) {
        if (!block->inUse && block->getSize() >= size)
            return block;
        block = orFirst(blocks.after(*block));
        if (block == start)
            break;
    }
    return nullptr;
}

/// The caller moves the record from the spare ones to its place.
Block& PackablePool::makeGap(std::byte* address, std::size_t size) {
    Block& gap = *spareRecords.first();
    gap.setRange(address, size);
    sanitizer::poison(address, size);
    return gap;
}

void PackablePool::absorbNext(Block& block) {
    Block& next = *blocks.after(block);
    resize(block, block.getSize() + next.getSize());
    spareRecords.pushBack(next);
}

bool PackablePool::endsInGapOf(std::size_t size) const {
    const Block* last = blocks.last();
    return last && !last->inUse && last->getSize() >= size;
}

}  // namespace kesh
