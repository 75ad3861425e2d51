/*
 * Tests the heap that manages a caller's region, here 64 KiB inside a vector and deliberately
 * misaligned. Fixed cases pin down placement, resizing and refusal, and a long random run checks
 * that blocks keep their contents and merge into one piece once freed. Sizes follow from chunks in
 * steps of 16 bytes, 4 of them a header, so a block holds 12, 28, 44 bytes and so on. Where the
 * address sanitizer is on, further tests show that freed and slack bytes are poisoned.
 */
#include "elem/kesh/memory/MallocHeap.h"
#include "elem/kesh/memory/Align.h"
#include "support/Fatal.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace kesh {
namespace {

class MallocHeapTest : public testing::Test {
protected:
    static constexpr std::size_t kSize = 64 * 1024;

    std::vector<std::byte> memory = std::vector<std::byte>(kSize + 5);
    std::byte* base = memory.data() + 5;  // off any alignment
    MallocHeap heap{kSize, base};
};

TEST_F(MallocHeapTest, OwnsExactlyItsRegionAndRefusesWhatCannotFit) {
    EXPECT_TRUE(heap.ownsPtr(base));
    EXPECT_FALSE(heap.ownsPtr(base - 1));
    EXPECT_FALSE(heap.ownsPtr(base + kSize));
    // These sizes catch a missing allowance for the header, a cut to 32 bits, and a wrap when the
    // header is added.
    for (const std::size_t size : {kSize, std::size_t{1} << 32, SIZE_MAX})
        EXPECT_EQ(heap.malloc(size), nullptr);
    EXPECT_EQ(heap.memalign(std::size_t{1} << 40, 1), nullptr);
    EXPECT_EQ(MallocHeap(8, base).malloc(1), nullptr);
    EXPECT_EQ(heap.msize(heap.malloc(1)), 12u);
}

TEST_F(MallocHeapTest, TakesTheSmallestGapThatFits) {
    std::vector<void*> gaps;
    for (const std::size_t size : {2500, 2200, 2400, 300, 100}) {
        gaps.push_back(heap.malloc(size));
        // A small block after each gap keeps neighbouring gaps from merging when they are freed.
        heap.malloc(1);
    }
    for (void* gap : gaps)
        heap.free(gap);
    EXPECT_EQ(heap.malloc(90), gaps[4]);
    // Both 2500 and 2400 would hold this; the tighter gap wins although the other comes first.
    EXPECT_EQ(heap.malloc(2300), gaps[2]);
    EXPECT_EQ(heap.malloc(1000), gaps[1]);
}

TEST_F(MallocHeapTest, ResizesInPlaceWhereItCanAndKeepsTheBlockOnFailure) {
    void* block = heap.malloc(100);
    EXPECT_EQ(heap.realloc(block, 5000), block);
    EXPECT_EQ(heap.realloc(block, 20), block);
    // 20 bytes plus the header make 24, rounded up to 32.
    EXPECT_EQ(heap.getInfo().used, 32u);
    EXPECT_EQ(heap.realloc(block, kSize), nullptr);
    EXPECT_EQ(heap.msize(block), 28u);
}

TEST_F(MallocHeapTest, RandomUseKeepsEveryBlockIntactAndLeavesOnePiece) {
    struct Live {
        unsigned char* bytes = nullptr;
        std::size_t size = 0;
    };
    std::vector<Live> slots(100);
    std::mt19937 random(1);
    int refusals = 0;
    for (int step = 0; step < 20'000; ++step) {
        // The slot number doubles as the fill byte, so overlapping blocks from two slots would
        // spoil each other's pattern. This needs at most 256 slots.
        const auto mark = static_cast<unsigned char>(random() % slots.size());
        Live& live = slots[mark];
        const auto isIntact = [&](std::size_t size) {
            return std::count(live.bytes, live.bytes + size, mark) == int(size);
        };
        ASSERT_TRUE(isIntact(live.size));
        if (live.bytes && random() % 2) {
            // Empties the slot as it frees, so that its block cannot be freed again.
            heap.free(std::exchange(live, {}).bytes);
            continue;
        }

        const std::size_t size = random() % (random() % 4 ? 200 : 8000);
        // Fresh blocks ask for 4 to 512 bytes of alignment; a resized one is only held to 16.
        const std::size_t alignment = live.bytes ? 16 : 4 << random() % 8;
        void* block = live.bytes ? heap.realloc(live.bytes, size) : heap.memalign(alignment, size);
        // A refused resize leaves the old block valid, so the slot keeps its pointer and size and
        // is checked again later.
        if (!block) {
            ++refusals;
            continue;
        }
        ASSERT_TRUE(isAligned(block, std::max<std::size_t>(alignment, 16)));
        ASSERT_GE(heap.msize(block), size);
        live.bytes = static_cast<unsigned char*>(block);
        // Only the part common to the old and new size survives a resize; for a fresh block the
        // old size is 0.
        ASSERT_TRUE(isIntact(std::min(size, live.size)));
        live.size = size;
        std::memset(block, mark, size);
    }
    // Makes sure the run really reached the out-of-memory path.
    EXPECT_GT(refusals, 0);

    EXPECT_FALSE(heap.getInfo().empty);
    for (const Live& live : slots)
        heap.free(live.bytes);
    EXPECT_TRUE(heap.getInfo().empty);
    EXPECT_NE(heap.malloc(kSize - 48), nullptr);
}

TEST_F(MallocHeapTest, FreeingTwiceIsFatal) {
    void* first = heap.malloc(8);
    void* second = heap.malloc(8);
    heap.free(first);
    heap.free(second);
    // By now the memory on both sides of this block is free too, so the check must also work on a
    // block with free neighbours.
    EXPECT_DIES(heap.free(second), "freed twice");
}

#ifdef __SANITIZE_ADDRESS__
using MallocHeapDeathTest = MallocHeapTest;

TEST_F(MallocHeapDeathTest, TheSanitizerReportsUseAfterFree) {
    void* block = heap.malloc(40);
    heap.free(block);
    // The region belongs to a live vector, so only poisoning by the heap itself can make this
    // write fail.
    EXPECT_DEATH(static_cast<volatile char*>(block)[0] = 1, "AddressSanitizer: use-after-poison");
}

TEST_F(MallocHeapDeathTest, TheSanitizerReportsAnOverrunByOneByte) {
    // 28 bytes fill their chunk, so the next byte is the neighbour's header; 21 leave slack.
    for (const std::size_t size : {28, 21}) {
        auto* block = static_cast<volatile char*>(heap.malloc(size));
        heap.malloc(size);
        block[size - 1] = 1;
        EXPECT_DEATH(block[size] = 1, "AddressSanitizer");
    }
}
#endif

}  // namespace
}  // namespace kesh
