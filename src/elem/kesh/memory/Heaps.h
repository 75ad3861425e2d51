// The numbered heaps and the allocation functions over them. Main thread only. The global `new` and `malloc` are the
// host's and never come here, so a block must go back the way it came.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace kesh {

class MallocHeap;

inline constexpr int kGameHeap = 0;
inline constexpr int kVirtualMemoryHeap = 1;
inline constexpr int kHeapCount = 3;
inline constexpr int kCurrentHeap = -1;
inline constexpr int kSystemHeap = -2;

/// Every block is aligned at least this well.
inline constexpr std::size_t kHeapAlignment = 16;

/// Overwrites the slot; the heap stays the caller's. These functions take a bad index for an empty slot.
void registerHeap(int index, MallocHeap* heap);
/// If that was the current heap, the system allocator becomes current.
void unregisterHeap(int index);
MallocHeap* getHeap(int index);
/// True when the slot is empty or its heap has no block in use.
bool verifyHeapEmpty(int index);

int getCurrentHeap();
/// Takes kSystemHeap or a slot that holds a heap, and ignores anything else.
void setCurrentHeap(int index);

/// Selects a heap for a scope.
class ScopedHeap {
public:
    explicit ScopedHeap(int index) { setCurrentHeap(index); }
    ~ScopedHeap() { setCurrentHeap(previous); }
    ScopedHeap(const ScopedHeap&) = delete;
    ScopedHeap& operator=(const ScopedHeap&) = delete;

private:
    int previous = getCurrentHeap();
};

/// A block from that heap or, when it is full or missing, from the system allocator; null when that fails too.
void* kesh_malloc(std::size_t size, int heap = kCurrentHeap);
/// Finds the block's heap by its address. Null is ignored.
void kesh_free(void* block);
/// The bytes that the block takes up in its heap, at least as many as were asked for; 0 for null.
std::size_t kesh_msize(const void* block);

/// As kesh_malloc, with a power-of-two alignment. The block goes back through kesh_aligned_free.
void* kesh_aligned_malloc(std::size_t alignment, std::size_t size, int heap = kCurrentHeap);
void kesh_aligned_free(void* block);

struct HeapDeleter {
    void operator()(void* block) const { kesh_free(block); }
};
struct AlignedHeapDeleter {
    void operator()(void* block) const { kesh_aligned_free(block); }
};
/// Owners of raw blocks from kesh_malloc and from kesh_aligned_malloc.
using HeapBlock = std::unique_ptr<std::byte[], HeapDeleter>;
using AlignedHeapBlock = std::unique_ptr<std::byte[], AlignedHeapDeleter>;

/// The system allocator, which claims the whole arena when it is first used.
void* raw_malloc(std::size_t size);
void* raw_realloc(void* block, std::size_t size);
std::size_t raw_msize(const void* block);
void raw_free(void* block);
/// Bytes that the system allocator manages, and how many of them are free; both 0 before it is first used.
std::size_t getTotalMemorySize();
std::size_t getFreeMemorySize();

/// Base of classes whose `new` and `delete` use the heaps, so that `delete` also suits an object that newObj made on a
/// heap-backed allocator. Out of memory, `new` of one object is fatal, and the array and nothrow forms give null.
class HeapObject {
public:
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, int heap, const char* file, int line);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return kesh_malloc(size); }
    static void* operator new[](std::size_t size) noexcept { return kesh_malloc(size); }
    static void* operator new[](std::size_t size, int heap, const char*, int) noexcept {
        return kesh_malloc(size, heap);
    }

    static void operator delete(void* block) { kesh_free(block); }
    static void operator delete(void* block, int, const char*, int) { kesh_free(block); }
    static void operator delete(void* block, const std::nothrow_t&) { kesh_free(block); }
    static void operator delete[](void* block) { kesh_free(block); }
    static void operator delete[](void* block, int, const char*, int) { kesh_free(block); }
};

/// As kesh_malloc, but running out of memory is fatal.
void* allocateOrDie(std::size_t size, int heap = kCurrentHeap);

/// Keeps a standard container's storage in one heap.
template <class T, int Heap = kSystemHeap>
struct heap_allocator {
    using value_type = T;
    template <class U>
    struct rebind {
        using other = heap_allocator<U, Heap>;
    };

    heap_allocator() = default;
    template <class U>
    heap_allocator(const heap_allocator<U, Heap>&) {}

    T* allocate(std::size_t count) { return static_cast<T*>(allocateOrDie(count * sizeof(T), Heap)); }
    void deallocate(T* block, std::size_t) { kesh_free(block); }
    bool operator==(const heap_allocator&) const = default;
};

}  // namespace kesh
