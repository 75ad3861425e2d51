/*
 * Sends each request to a registered heap or to the system heap, which takes over the arena on
 * first use. Because kesh_malloc falls back from a full heap to the system one, the index asked
 * for does not tell where a block lies; kesh_free and kesh_msize therefore look up the owner by
 * address. The raw functions skip that search and work on the system heap alone. The slots, the
 * current index and the leak root are globals without locks.
 */
#include "elem/kesh/memory/Heaps.h"

#include "elem/kesh/memory/Align.h"
#include "elem/kesh/memory/MallocHeap.h"
#include "elem/kesh/memory/Sanitizer.h"
#include "elem/kesh/util/Debug.h"
#include "platform/Os.h"

#include <algorithm>
#include <array>
#include <limits>

namespace kesh {
namespace {

constinit std::array<MallocHeap*, kHeapCount> sHeaps{};
constinit int sCurrentHeap = kSystemHeap;

/// Made on first use and never destroyed.
constinit MallocHeap* s_systemHeap = nullptr;
constinit std::byte* s_leakRootEnd = nullptr;

bool isSlot(int index) {
    return index >= 0 && index < kHeapCount;
}

MallocHeap& systemHeap() {
    if (!s_systemHeap) {
        auto* low = static_cast<std::byte*>(platform::OSGetArenaLo());
        auto* high = static_cast<std::byte*>(platform::OSGetArenaHi());
        // Raising the low mark to the high one leaves nothing of the arena for anyone else to
        // claim.
        platform::OSSetArenaLo(high);
        s_systemHeap = new MallocHeap(high - low, low);
        s_leakRootEnd = low;
    }
    return *s_systemHeap;
}

/// Objects in the arena own host memory, so the leak checker must search it; but only as far as it was ever used,
/// which keeps the exit quick.
void* withinLeakRoot(void* block, std::size_t size) {
    constexpr std::size_t kStep = 1 << 20;
    // The end is rounded up to 1 MiB, so later blocks below it register nothing.
    if (block && static_cast<std::byte*>(block) + size > s_leakRootEnd) {
        std::byte* end = alignUp(static_cast<std::byte*>(block) + size, kStep);
        sanitizer::addLeakRoot(s_leakRootEnd, end - s_leakRootEnd);
        s_leakRootEnd = end;
    }
    return block;
}

/// Where one heap's region is a block of another, the inner heap is the owner.
MallocHeap& ownerOf(const void* block) {
    MallocHeap* owner = nullptr;
    for (MallocHeap* heap : sHeaps) {
        // With a 1 MiB heap inside an 8 MiB one, both claim the address and the smaller region
        // wins.
        if (heap && heap->ownsPtr(block) && (!owner || heap->getInfo().size < owner->getInfo().size))
            owner = heap;
    }
    if (owner)
        return *owner;
    // Asked last, because a registered heap's region can itself be a block of the system heap.
    if (!systemHeap().ownsPtr(block))
        die("Block %p belongs to no heap.", block);
    return systemHeap();
}

// The word just before an aligned block; it holds a pointer only for blocks from
// kesh_aligned_malloc.
void*& underlyingBlockOf(void* alignedBlock) {
    return static_cast<void**>(alignedBlock)[-1];
}

}  // namespace

void registerHeap(int index, MallocHeap* heap) {
    if (isSlot(index))
        sHeaps[index] = heap;
}

void unregisterHeap(int index) {
    registerHeap(index, nullptr);
    // Otherwise the current index would name an empty slot.
    if (index == sCurrentHeap)
        sCurrentHeap = kSystemHeap;
}

MallocHeap* getHeap(int index) {
    return isSlot(index) ? sHeaps[index] : nullptr;
}

bool verifyHeapEmpty(int index) {
    const MallocHeap* heap = getHeap(index);
    return !heap || heap->getInfo().empty;
}

int getCurrentHeap() {
    return sCurrentHeap;
}

void setCurrentHeap(int index) {
    if (index == kSystemHeap || getHeap(index))
        sCurrentHeap = index;
}

void* kesh_malloc(std::size_t size, int heap) {
    // The lookup gives null for kSystemHeap, so such a request goes straight to raw_malloc.
    MallocHeap* preferred = getHeap(heap == kCurrentHeap ? sCurrentHeap : heap);
    void* block = preferred ? preferred->malloc(size) : nullptr;
    return block ? block : raw_malloc(size);
}

void kesh_free(void* block) {
    if (block)
        ownerOf(block).free(block);
}

std::size_t kesh_msize(const void* block) {
    return block ? ownerOf(block).msize(block) : 0;
}

void* kesh_aligned_malloc(std::size_t alignment, std::size_t size, int heap) {
    // The underlying block is aligned too, so the next boundary above it leaves room for the hidden pointer.
    alignment = std::max(alignment, kHeapAlignment);
    if (size > std::numeric_limits<std::size_t>::max() - alignment)
        return nullptr;
    auto* block = static_cast<std::byte*>(kesh_malloc(size + alignment, heap));
    if (!block)
        return nullptr;
    // For an alignment of 64, a block at 80 gives 144 and so 128, 48 bytes in; a block at 128
    // gives 192, 64 bytes in. The offset is never more than the alignment, so size bytes still
    // fit.
    std::byte* aligned = alignDown(block + alignment, alignment);
    underlyingBlockOf(aligned) = block;
    return aligned;
}

void kesh_aligned_free(void* block) {
    if (block)
        kesh_free(underlyingBlockOf(block));
}

void* raw_malloc(std::size_t size) {
    return withinLeakRoot(systemHeap().malloc(size), size);
}

// Growth can reach past the leak root even when the block stays in place.
void* raw_realloc(void* block, std::size_t size) {
    return withinLeakRoot(systemHeap().realloc(block, size), size);
}

std::size_t raw_msize(const void* block) {
    return systemHeap().msize(block);
}

void raw_free(void* block) {
    systemHeap().free(block);
}

// Tests the pointer rather than calling systemHeap, so that asking does not claim the arena.
std::size_t getTotalMemorySize() {
    return s_systemHeap ? s_systemHeap->getInfo().size : 0;
}

std::size_t getFreeMemorySize() {
    return s_systemHeap ? s_systemHeap->getInfo().available : 0;
}

void* allocateOrDie(std::size_t size, int heap) {
    void* block = kesh_malloc(size, heap);
    if (!block)
        die("Out of memory -- allocation of %zu bytes failed.", size);
    return block;
}

void* HeapObject::operator new(std::size_t size) {
    return allocateOrDie(size);
}

// The file and line serve only the message.
void* HeapObject::operator new(std::size_t size, int heap, const char* file, int line) {
    void* block = kesh_malloc(size, heap);
    if (!block)
        die("Out of memory -- allocation of %zu bytes from heap %d failed at %s:%d.", size, heap, file, line);
    return block;
}

}  // namespace kesh
