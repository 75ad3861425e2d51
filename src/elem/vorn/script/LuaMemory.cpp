/*
 * Serves Lua's requests for memory by allocating a new block for each resize, copying the contents
 * and freeing the old one.
 */
#include "elem/vorn/script/LuaMemory.h"

#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/memory/MallocHeap.h"

#include <algorithm>
#include <cstring>

namespace vorn {
namespace {

/// Unlike `kesh_malloc`, a full heap does not spill into the system allocator.
void* allocate(std::size_t size) {
    if (auto* heap = kesh::getHeap(kesh::kVirtualMemoryHeap))
        return heap->malloc(size);
    return kesh::kesh_malloc(size, kesh::kSystemHeap);
}

}  // namespace

void* luaAlloc(void* /*userData*/, void* block, std::size_t oldSize, std::size_t newSize) {
    if (newSize != 0)
        return lua_realloc(block, oldSize, newSize);
    lua_free(block);
    return nullptr;
}

void* lua_realloc(void* block, std::size_t oldSize, std::size_t newSize) {
    void* moved = allocate(newSize);
    if (!block)
        return moved;
    // Shrinking from 64 to 32 bytes in a full heap keeps the 64-byte block, while growing to 128
    // answers null and leaves the old block valid.
    if (!moved)
        return newSize <= oldSize ? block : nullptr;
    std::memcpy(moved, block, std::min(oldSize, newSize));
    lua_free(block);
    return moved;
}

void lua_free(void* block) {
    kesh::kesh_free(block);
}

}  // namespace vorn
