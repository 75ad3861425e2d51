// General-purpose heaps over fixed regions. Main thread only.
#pragma once

#include "elem/kesh/memory/Heaps.h"

#include <cstddef>
#include <memory>

namespace kesh {

class BestFitAllocator;

/// A best-fit heap that never grows: a request that it cannot meet gives null. Blocks are aligned to kHeapAlignment.
class MallocHeap {
public:
    struct Info {
        std::size_t used;  ///< with the blocks' overhead
        std::size_t available;
        std::size_t size;
        bool empty;
    };

    /// The region (below 4 GB in size) stays the caller's and is not touched before the first allocation.
    MallocHeap(std::size_t size, void* base);
    /// Blocks still in use vanish with the heap.
    virtual ~MallocHeap();

    void* malloc(std::size_t size);
    /// `alignment` is a power of two. The block goes back through free like any other.
    void* memalign(std::size_t alignment, std::size_t size);
    /// Resizes in place where it can, else moves the block within this heap. On failure the block stays as it was.
    void* realloc(void* block, std::size_t size);
    /// Null is ignored.
    void free(void* block);
    /// The block's usable size; 0 for null.
    std::size_t msize(const void* block) const;

    bool ownsPtr(const void* address) const;
    Info getInfo() const;

private:
    std::unique_ptr<BestFitAllocator> allocator;
    std::byte* regionBase;
    std::size_t regionSize;
};

/// A heap that takes its region from the current heap. If there is no room for the region, every request gives null.
class AllocatingMallocHeap : private HeapBlock, public MallocHeap {
public:
    explicit AllocatingMallocHeap(std::size_t size);
};

}  // namespace kesh
