/*
 * Tests two bump allocators over a fixed buffer: a pool whose memory is given back all at once,
 * and per-thread scratch blocks that are returned in stack order as they go out of scope. The
 * fixture installs its buffer as this thread's scratch memory and removes it afterwards.
 */
#include "elem/kesh/memory/Align.h"
#include "elem/kesh/memory/MemPool.h"
#include "elem/kesh/memory/StackMem.h"
#include "support/Fatal.h"

#include <array>

namespace kesh {
namespace {

// Rounding 0xFFF0 up passes the 16-bit range and wraps to 0.
static_assert(alignUp(33, 32) == 64 && alignUp(32, 32) == 32 && alignUp(std::uint16_t{0xFFF0}, 32) == 0);
static_assert(alignDown(63, 32) == 32 && alignDown(-1, 32) == -32 && isAligned(48, 16) && !isAligned(48, 32));

/// 128 usable bytes, in a buffer that starts off the boundary.
class ScratchTest : public testing::Test {
protected:
    ScratchTest() { stackAllocInitThread(buffer, kBufferSize); }
    ~ScratchTest() override { stackAllocInitThread(nullptr, 0); }

    static constexpr std::size_t kBufferSize = 24 + 128;

    alignas(32) std::array<std::byte, 192> memory{};
    std::byte* buffer = &memory[8];
    std::byte* start = &memory[32];
};

TEST_F(ScratchTest, APoolBumpsByWordsAndDiesWhenShort) {
    MemPool pool(buffer, kBufferSize);
    EXPECT_EQ(pool.allocMem(5), start);
    EXPECT_EQ(pool.allocMem(1), start + 8);
    EXPECT_EQ(pool.allocMem(8, 8), start + 16);
    // 24 bytes are used, leaving 104, so one byte more is fatal.
    EXPECT_DIES(pool.allocMem(105), "no room");
    pool.freeAll();
    EXPECT_EQ(pool.allocMem(128), start);
}

TEST_F(ScratchTest, BlocksLieBackToBackAndAreCutToWhatIsLeft) {
    StackMem outer(1);
    EXPECT_EQ(outer.data(), start);
    EXPECT_EQ(outer.size(), 32u);
    // The second round finds the same room only if the first inner block was returned.
    for (int round = 0; round < 2; ++round) {
        const StackMem inner(SIZE_MAX);
        EXPECT_EQ(inner.data(), start + 32);
        EXPECT_EQ(inner.size(), 96u);
        EXPECT_EQ(StackMem(1).size(), 0u);
        // Only the topmost block can grow, since another lies right behind this one.
        EXPECT_DIES(outer.resize(33), "cannot grow");
    }
    EXPECT_EQ(outer.resize(33), 64u);
}

TEST_F(ScratchTest, AnArrayDropsWhatDoesNotFitWithoutWritingIt) {
    using Item = std::array<int, 3>;
    StackArray<Item> array;
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(array.add({i, i, i}), i <= 10);
    ASSERT_EQ(array.size(), 10u);
    EXPECT_EQ(array[9], (Item{10, 10, 10}));
    EXPECT_EQ(start[128], std::byte{0});

    array.clear();
    // Clearing gives the array's block back, though the array itself still exists.
    EXPECT_EQ(StackMem(128).size(), 128u);
}

}  // namespace
}  // namespace kesh
