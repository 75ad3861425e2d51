/*
 * Exercises the allocation layer above the heaps: the table of registered heaps and the current
 * one, aligned blocks, class-level new and delete, and allocator objects. The fixture registers a
 * small heap under kGameHeap, and tests select it by index or through a ScopedHeap. Ownership
 * checks show where a block came from, and emptiness checks show that it went back there. The
 * table and the current index are shared state, so the fixture unregisters its heap after each
 * test.
 */
#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/memory/Align.h"
#include "elem/kesh/memory/MallocHeap.h"
#include "elem/kesh/memory/VAllocator.h"
#include "support/Fatal.h"

#include <cstring>
#include <vector>

namespace kesh {
namespace {

class HeapsTest : public testing::Test {
protected:
    HeapsTest() { registerHeap(kGameHeap, &heap); }
    ~HeapsTest() override { unregisterHeap(kGameHeap); }

    // Returns an owning block, so a temporary is freed at the end of the full expression that made
    // it.
    static HeapBlock allocate(std::size_t size, int index = kCurrentHeap) {
        return HeapBlock(static_cast<std::byte*>(kesh_malloc(size, index)));
    }

    AllocatingMallocHeap heap{4096};
};

TEST_F(HeapsTest, BlocksComeFromTheChosenHeapOrElseTheSystemAllocator) {
    const std::size_t systemFree = getFreeMemorySize();
    EXPECT_FALSE(heap.ownsPtr(allocate(16).get()));
    EXPECT_TRUE(heap.ownsPtr(allocate(16, kGameHeap).get()));
    {
        const ScopedHeap scope(kGameHeap);
        // The heap has 4096 bytes, so the second 3000 do not fit and come from the system
        // allocator, which counts 3008 for them.
        const HeapBlock inside = allocate(3000), overflow = allocate(3000);
        EXPECT_TRUE(heap.ownsPtr(inside.get()));
        EXPECT_FALSE(verifyHeapEmpty(kGameHeap));
        EXPECT_EQ(systemFree - getFreeMemorySize(), 3008u);
        // An index without a usable heap goes to the system allocator, not to the current heap.
        for (const int index : {kSystemHeap, -7, 2, 3}) {
            const HeapBlock block = allocate(16, index);
            EXPECT_TRUE(block && !heap.ownsPtr(block.get())) << index;
        }
        const std::vector<int, heap_allocator<int>> container(4);
        EXPECT_FALSE(heap.ownsPtr(container.data()));
    }
    EXPECT_EQ(getCurrentHeap(), kSystemHeap);
    EXPECT_TRUE(verifyHeapEmpty(kGameHeap));
    EXPECT_EQ(getFreeMemorySize(), systemFree);
}

TEST_F(HeapsTest, OnlyARegisteredHeapCanBeCurrent) {
    setCurrentHeap(kGameHeap);
    registerHeap(3, &heap);
    // Index 3 stays unusable even after the registration above.
    for (const int index : {2, 3, -1, -3})
        setCurrentHeap(index);
    EXPECT_EQ(getCurrentHeap(), kGameHeap);
    // Removing the current heap makes the system heap current. The fixture's destructor later
    // unregisters the same index again, which must be harmless.
    unregisterHeap(kGameHeap);
    EXPECT_EQ(getCurrentHeap(), kSystemHeap);
    EXPECT_TRUE(verifyHeapEmpty(kGameHeap));
}

TEST_F(HeapsTest, ABlockOfAHeapInsideAnotherGoesBackToTheInnerOne) {
    const ScopedHeap scope(kGameHeap);
    // The inner region lies within the game heap, so both heaps own the block's address; freeing
    // has to pick the inner one.
    AllocatingMallocHeap inner(1024);
    registerHeap(2, &inner);
    allocate(16, 2);
    EXPECT_TRUE(verifyHeapEmpty(2));
    unregisterHeap(2);
}

TEST_F(HeapsTest, AlignedBlocksAreFreedWholeAndImpossibleOnesAreNull) {
    for (const std::size_t alignment : {1, 4, 32, 512}) {
        void* block = kesh_aligned_malloc(alignment, 100, kGameHeap);
        EXPECT_TRUE(isAligned(block, alignment));
        // Filling the whole block shows that what the free needs is kept outside the caller's
        // bytes.
        std::memset(block, 0xFF, 100);
        kesh_aligned_free(block);
        EXPECT_TRUE(verifyHeapEmpty(kGameHeap));
    }
    EXPECT_EQ(kesh_aligned_malloc(32, getTotalMemorySize()), nullptr);
    // Adding room for the alignment to this size would wrap round to a small number.
    EXPECT_EQ(kesh_aligned_malloc(32, SIZE_MAX - 8), nullptr);
}

TEST_F(HeapsTest, OutOfMemoryIsFatalForOneObjectAndNullForAnArray) {
    struct Huge : HeapObject {
        char bytes[1'000'000'000];
    };
    EXPECT_DIES(delete new Huge, "Out of memory -- allocation of 1000000000 bytes failed.");
    EXPECT_DIES(delete new (kCurrentHeap, "Level.cpp", 7) Huge,
                "Out of memory -- allocation of 1000000000 bytes from heap -1 failed at Level.cpp:7.");
    EXPECT_EQ(new Huge[1], nullptr);
}

TEST_F(HeapsTest, LimitedAllocatorsShareOneTotal) {
    LimitedAllocator low(1000), high(2000);
    EXPECT_EQ(low.allocate(1001), nullptr);
    void* first = low.allocate(500);
    // 500 bytes count as 540, so a second 500 would bring the total to 1080, above the limit of
    // 1000.
    EXPECT_EQ(LimitedAllocator::getTotalAllocated(), 508u + 32);
    EXPECT_EQ(low.allocate(500), nullptr);
    EXPECT_EQ(low.allocate(SIZE_MAX), nullptr);

    void* second = high.allocate(1000);
    ASSERT_NE(second, nullptr);
    low.free(first);
    // The block taken through high still counts, and alone exceeds low's limit.
    EXPECT_EQ(low.allocate(1), nullptr);
    high.free(second);
    high.free(nullptr);
    EXPECT_EQ(LimitedAllocator::getTotalAllocated(), 0u);
}

TEST_F(HeapsTest, ObjectsOnAnAllocatorAreDestroyedAndFreedThroughAnyBase) {
    struct First {
        virtual ~First() = default;
    };
    struct Second {
        virtual ~Second() = default;
    };
    struct Both : First, Second {
        explicit Both(std::shared_ptr<int> token = nullptr) : token(std::move(token)) {}
        std::shared_ptr<int> token;
    };
    const ScopedHeap scope(kGameHeap);
    MallocAllocator allocator;
    const auto token = std::make_shared<int>();

    // Second is not the first base, so its address differs from the start of the allocation; the
    // free must use the start.
    AllocatedPtr<Second> object = makeAllocated<Both>(allocator, token);
    Both* array = newArray<Both>(allocator, 3);
    array[2].token = token;
    EXPECT_EQ(token.use_count(), 3);
    object.reset();
    deleteArray(allocator, array, 3);
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_TRUE(verifyHeapEmpty(kGameHeap));

    LimitedAllocator refusing(0);
    EXPECT_EQ(newObj<Both>(refusing, token), nullptr);
    // The byte count would wrap to 4: (2^62 + 1) * 4 = 2^64 + 4.
    EXPECT_EQ(allocArray<float>(allocator, SIZE_MAX / 4 + 2), nullptr);
}

}  // namespace
}  // namespace kesh
