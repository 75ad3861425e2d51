#include "elem/kesh/memory/MemPool.h"

#include "elem/kesh/memory/Align.h"
#include "elem/kesh/util/Debug.h"

#include <algorithm>

namespace kesh {
namespace {

constexpr std::size_t kStartAlignment = 32;

}  // namespace

void MemPool::init(void* buffer, std::size_t size) {
    start = alignUp(static_cast<std::byte*>(buffer), kStartAlignment);
    capacity = size - std::min<std::size_t>(size, start - static_cast<std::byte*>(buffer));
    used = 0;
}

void* MemPool::allocMem(std::size_t size, std::size_t alignment) {
    const std::size_t offset = alignUp(used, alignment);
    if (offset > capacity || size > capacity - offset)
        die("Memory pool of %zu bytes has no room for %zu more.", capacity, size);
    used = offset + size;
    return start + offset;
}

}  // namespace kesh
