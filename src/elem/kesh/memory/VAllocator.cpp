#include "elem/kesh/memory/VAllocator.h"

#include "elem/kesh/memory/Heaps.h"

namespace kesh {
namespace {

constexpr std::size_t kAssumedBlockOverhead = 32;

std::size_t costOf(const void* block) {
    return block ? kesh_msize(block) + kAssumedBlockOverhead : 0;
}

}  // namespace

void* MallocAllocator::allocate(std::size_t size) {
    return kesh_malloc(size);
}

void MallocAllocator::free(void* block) {
    kesh_free(block);
}

std::size_t LimitedAllocator::s_totalAllocated = 0;

void* LimitedAllocator::allocate(std::size_t size) {
    if (size > limit || s_totalAllocated > limit - size)
        return nullptr;
    void* block = kesh_malloc(size);
    s_totalAllocated += costOf(block);
    return block;
}

void LimitedAllocator::free(void* block) {
    s_totalAllocated -= costOf(block);
    kesh_free(block);
}

}  // namespace kesh
