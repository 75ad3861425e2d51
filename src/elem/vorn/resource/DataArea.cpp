/*
 * Picks the source of a resource file's memory on the first take() and gives it back in the
 * destructor. A pool goes before the allocator, and permanent pool memory is not handed back here.
 */
#include "elem/vorn/resource/DataArea.h"

#include "elem/kesh/util/NeverDestroyed.h"

namespace vorn {
namespace {

ResFileAllocator* defaultAllocator() {
    static kesh::NeverDestroyed<HeapResFileAllocator> s_defaultAllocator(kesh::kSystemHeap);
    return &*s_defaultAllocator;
}

}  // namespace

void* HeapResFileAllocator::allocate(std::size_t alignment, std::size_t size) {
    const kesh::ScopedHeap scope(heap);
    return kesh::kesh_aligned_malloc(alignment, size);
}

void HeapResFileAllocator::free(void* block) {
    kesh::kesh_aligned_free(block);
}

DataArea::DataArea(LoadFlags flags, kesh::PackablePool* pool, ResFileAllocator* allocator)
    : flags(flags), pool(pool), allocator(allocator ? allocator : defaultAllocator()) {}

DataArea::~DataArea() {
    if (block)
        pool->freeMovableBlock(block);
    else if (fixedBase && !pool)
        allocator->free(fixedBase);
}

bool DataArea::take(std::size_t size) {
    // Memory once taken is kept for a repeated load, which must fit into it: with 7072 bytes held,
    // a request for 8000 returns false.
    if (base())
        return size <= heldSize;

    if (!pool)
        fixedBase = allocator->allocate(kAlignment, size);
    else if (flags.has(LoadFlag::Permanent))
        fixedBase = pool->allocPermanent(size);
    else
        block = pool->allocMovableBlock(size);

    // A movable block serves as its own range; fixed memory needs one made for it.
    if (fixedBase)
        fixedRange = std::make_unique<kesh::MonitoredMemoryRange>(fixedBase, size);
    heldSize = size;
    return base() != nullptr;
}

kesh::MonitoredMemoryRange* DataArea::range() const {
    if (flags.has(LoadFlag::NoMemoryRange))
        return nullptr;
    return block ? block : fixedRange.get();
}

}  // namespace vorn
