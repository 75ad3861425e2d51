// The main memory of one resource file: a movable or permanent part of a pool, or a block from an allocator.
#pragma once

#include "elem/kesh/memory/PackablePool.h"
#include "elem/vorn/resource/ResourceFile.h"

#include <cstddef>
#include <memory>

namespace vorn {

/// Takes from one numbered heap, or from the current one while that heap does not exist.
class HeapResFileAllocator final : public ResFileAllocator {
public:
    explicit constexpr HeapResFileAllocator(int heap) : heap(heap) {}

    void* allocate(std::size_t alignment, std::size_t size) override;
    void free(void* block) override;

private:
    int heap;
};

class DataArea {
public:
    static constexpr std::size_t kAlignment = 32;

    /// With neither a pool nor an allocator, the memory comes from the system allocator.
    DataArea(LoadFlags flags, kesh::PackablePool* pool, ResFileAllocator* allocator);
    ~DataArea();

    /// Takes the memory unless it is held already. Returns whether `size` bytes are now there.
    bool take(std::size_t size);

    /// Not to be kept: a movable block changes its address whenever its pool compacts.
    std::byte* base() const { return static_cast<std::byte*>(block ? block->getBase() : fixedBase); }
    std::size_t size() const { return heldSize; }
    /// Null before the memory is taken, and with LoadFlag::NoMemoryRange.
    kesh::MonitoredMemoryRange* range() const;

private:
    LoadFlags flags;
    kesh::PackablePool* pool;
    ResFileAllocator* allocator;
    kesh::PackablePool::Block* block = nullptr;
    void* fixedBase = nullptr;
    std::size_t heldSize = 0;
    std::unique_ptr<kesh::MonitoredMemoryRange> fixedRange;
};

}  // namespace vorn
