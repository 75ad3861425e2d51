/*
 * Puts a malloc interface over a BestFitAllocator and adds null handling, a realloc that can move
 * a block, and a test of whether an address lies in the region.
 */
#include "elem/kesh/memory/MallocHeap.h"

#include "elem/kesh/memory/BestFitAllocator.h"
#include "elem/kesh/memory/Sanitizer.h"

#include <cstdint>
#include <cstring>

namespace kesh {

// A null base gives regionSize 0, so ownsPtr then accepts no address.
MallocHeap::MallocHeap(std::size_t size, void* base)
    : allocator(std::make_unique<BestFitAllocator>(static_cast<std::byte*>(base), size)),
      regionBase(static_cast<std::byte*>(base)), regionSize(base ? size : 0) {}

MallocHeap::~MallocHeap() = default;

void* MallocHeap::malloc(std::size_t size) {
    return memalign(kHeapAlignment, size);
}

void* MallocHeap::memalign(std::size_t alignment, std::size_t size) {
    return allocator->allocate(size, alignment);
}

void* MallocHeap::realloc(void* block, std::size_t size) {
    if (block && allocator->resizeInPlace(block, size))
        return block;
    void* moved = malloc(size);
    if (block && moved) {
        // The copy reads the whole usable size, part of which may be poisoned. It fits the new
        // block, since resizing in place fails only for a size above the old usable one.
        sanitizer::unpoison(block, msize(block));
        std::memcpy(moved, block, msize(block));
        free(block);
    }
    return moved;
}

void MallocHeap::free(void* block) {
    if (block)
        allocator->free(block);
}

std::size_t MallocHeap::msize(const void* block) const {
    return block ? allocator->usableSize(block) : 0;
}

bool MallocHeap::ownsPtr(const void* address) const {
    // An address below the base wraps to a huge number, so one comparison checks both ends.
    return reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(regionBase) < regionSize;
}

MallocHeap::Info MallocHeap::getInfo() const {
    const std::size_t used = allocator->getUsedBytes();
    return {.used = used, .available = allocator->getFreeBytes(), .size = regionSize, .empty = used == 0};
}

// HeapBlock comes first among the bases, so the region exists before the heap and outlives it.
AllocatingMallocHeap::AllocatingMallocHeap(std::size_t size)
    : HeapBlock(static_cast<std::byte*>(kesh_malloc(size))), MallocHeap(size, HeapBlock::get()) {}

}  // namespace kesh
