/*
 * Tests a pool that hands out movable blocks from the bottom and permanent memory from the top of
 * one region. Blocks are reached through records whose base address can change when the pool
 * compacts, so the tests compare offsets from the start of the region. The fixture asks for 1000
 * bytes and gets 1024, since sizes are rounded up to 32. Moving an active block is reported to its
 * listeners as an unload followed by an activation.
 */
#include "elem/kesh/memory/PackablePool.h"
#include "RecordingListener.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kesh {
namespace {

using Block = PackablePool::Block;

class PackablePoolTest : public testing::Test {
protected:
    std::ptrdiff_t offsetOf(const void* address) const { return static_cast<const std::byte*>(address) - base; }
    std::ptrdiff_t offsetOf(const Block* block) const { return offsetOf(block->getBase()); }

    std::unique_ptr<PackablePool> pool = PackablePool::make(1000, 8);
    // Declared after the pool because it is initialised from it.
    std::byte* base = pool->getBackingStore().data();
};

TEST_F(PackablePoolTest, PlacesRoundedBlocksAndMergesGapsOnBothSides) {
    Block* first = pool->allocMovableBlock(100);
    Block* second = pool->allocMovableBlock(200);
    Block* third = pool->allocMovableBlock(300);
    Block* fourth = pool->allocMovableBlock(1);
    EXPECT_EQ(second->getSize(), 224u);
    EXPECT_EQ(offsetOf(second), 128);
    EXPECT_EQ(offsetOf(third), 352);

    // The middle block goes last, so it has to join the gaps on both sides into one of 128 + 224 +
    // 320 = 672 bytes.
    for (Block* block : {first, third, second})
        pool->freeMovableBlock(block);
    EXPECT_EQ(pool->getUsedSize(), 32u);
    EXPECT_EQ(pool->getHighWaterMark(), 704u);
    EXPECT_EQ(offsetOf(pool->allocMovableBlock(672)), 0);
    EXPECT_EQ(offsetOf(fourth), 672);
}

TEST_F(PackablePoolTest, SearchesOnFromTheLastBlockPlaced) {
    Block* first = pool->allocMovableBlock(64);
    pool->allocMovableBlock(64);
    pool->freeMovableBlock(first);
    // The 64-byte gap at the start is too small, so this goes after the second block.
    EXPECT_EQ(offsetOf(pool->allocMovableBlock(128)), 128);
    EXPECT_EQ(offsetOf(pool->allocMovableBlock(768)), 256);
    // The last placement reached the end of the pool, so the search wraps to the gap at offset 0.
    EXPECT_EQ(offsetOf(pool->allocMovableBlock(64)), 0);
}

TEST_F(PackablePoolTest, CompactsOnlyWhenThatHelpsAndTellsTheListeners) {
    Block* gap = pool->allocMovableBlock(256);
    Block* active = pool->allocMovableBlock(384);
    Block* inactive = pool->allocMovableBlock(128);
    // The block moves down by 256 but is 384 long, so source and target overlap; text near the end
    // shows whether the copy copes.
    std::strcpy(static_cast<char*>(active->getBase()) + 370, "tail");
    active->activate();
    RecordingListener listener;
    active->addListener(&listener);
    pool->freeMovableBlock(gap);

    // 513 rounds up to 544 while only 512 are free in total, so nothing is moved for a request
    // that would fail anyway.
    EXPECT_EQ(pool->allocMovableBlock(513), nullptr);
    EXPECT_EQ(offsetOf(active), 256);

    // 320 fit only once the two gaps of 256 are joined.
    EXPECT_EQ(offsetOf(pool->allocMovableBlock(300)), 512);
    EXPECT_EQ(offsetOf(active), 0);
    EXPECT_STREQ(static_cast<char*>(active->getBase()) + 370, "tail");
    EXPECT_EQ(listener.takeCalls(), "IA");
    EXPECT_FALSE(inactive->isActive());

    pool.reset();
    // Destroying the pool also tells the listeners of a block that is still active.
    EXPECT_EQ(listener.calls, "I");
}

TEST_F(PackablePoolTest, PermanentMemoryComesOffTheTopAndPushesBlocksDown) {
    EXPECT_EQ(offsetOf(pool->allocPermanent(50)), 960);
    Block* low = pool->allocMovableBlock(160);
    Block* high = pool->allocMovableBlock(800);
    EXPECT_EQ(pool->allocPermanent(1), nullptr);

    pool->freeMovableBlock(low);
    // 161 rounds up to 192, more than the 160 free.
    EXPECT_EQ(pool->allocPermanent(161), nullptr);
    // The free space lies at the bottom, so the upper block must slide down to clear room below
    // the earlier permanent memory.
    EXPECT_EQ(offsetOf(pool->allocPermanent(160)), 800);
    EXPECT_EQ(offsetOf(high), 0);
    EXPECT_EQ(pool->allocMovableBlock(1), nullptr);
}

TEST(PackablePool, OverBorrowedMemoryItKeepsToTheAlignedPartAndItsRecords) {
    alignas(32) std::byte memory[256];
    const auto pool = PackablePool::make(memory + 8, 240, 1);
    EXPECT_EQ(pool->getBackingStore().data(), memory + 32);
    // The usable part starts at 32 and the borrowed memory ends at 248, leaving 216 bytes, cut
    // down to 192.
    EXPECT_EQ(pool->getCapacity(), 192u);

    Block* only = pool->allocMovableBlock(32);
    // Space remains, but the single block record is in use; freeing it makes it available again.
    EXPECT_EQ(pool->allocMovableBlock(32), nullptr);
    pool->freeMovableBlock(only);
    EXPECT_NE(pool->allocMovableBlock(192), nullptr);
}

#ifdef __SANITIZE_ADDRESS__
using PackablePoolDeathTest = PackablePoolTest;

TEST_F(PackablePoolDeathTest, TheSanitizerReportsAPointerKeptAcrossACompaction) {
    Block* gap = pool->allocMovableBlock(64);
    // Keeps the raw address instead of the record. Compaction moves the block from offset 64 to 0,
    // leaving the old bytes outside it.
    auto* stale = static_cast<volatile char*>(pool->allocMovableBlock(64)->getBase());
    pool->freeMovableBlock(gap);
    pool->compactMovableBlocks();
    EXPECT_DEATH(*stale = 1, "AddressSanitizer: use-after-poison");
}
#endif

}  // namespace
}  // namespace kesh
