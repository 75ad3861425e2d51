#pragma once

#include <cstddef>

namespace kesh {

/// A bump allocator over the caller's buffer: blocks are released only all at once.
class MemPool {
public:
    MemPool() = default;
    MemPool(void* buffer, std::size_t size) { init(buffer, size); }

    /// The first block lies at the buffer's first 32-byte boundary.
    void init(void* buffer, std::size_t size);

    /// `alignment` is a power of two; objects that hold pointers need more than the default. Dies when the pool is
    /// short.
    void* allocMem(std::size_t size, std::size_t alignment = 4);
    void freeAll() { used = 0; }

private:
    std::byte* start = nullptr;
    std::size_t capacity = 0;
    std::size_t used = 0;
};

}  // namespace kesh
