// The allocator of the Lua state, which keeps everything that scripts make in the virtual-memory heap.
// While no such heap is registered, Lua's blocks come from the system allocator.
#pragma once

#include <cstddef>

namespace vorn {

/// The size for the heap in `kesh::kVirtualMemoryHeap`: the console's 5 MB, doubled for 64-bit pointers and numbers.
inline constexpr std::size_t kLuaHeapSize = 2 * 5 * 1024 * 1024;

/// Lua's allocation function: frees for a new size of 0, and otherwise acts as `lua_realloc`.
void* luaAlloc(void* userData, void* block, std::size_t oldSize, std::size_t newSize);

/// Moves `block` (which may be null) into a new one. With the heap full it leaves the old block alone and answers
/// null, or the old block when that is large enough: Lua counts on a shrink never failing.
void* lua_realloc(void* block, std::size_t oldSize, std::size_t newSize);

void lua_free(void* block);

}  // namespace vorn
