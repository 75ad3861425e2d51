/*
 * Checks where the audio memory allocator places blocks, how it rounds, splits and merges them,
 * and that uploads can be chained. The tests share one allocator, so each must free what it takes.
 * After each test the fixture takes the whole range as one block, which fails if anything is still
 * allocated or unmerged.
 */
#include "elem/vorn/gamecube/AudioMemory.h"

#include "platform/AuxMemory.h"

#include <gtest/gtest.h>

#include <vector>

namespace gamecube {
namespace {

constexpr std::uint32_t kStart = 0x804000;
constexpr std::uint32_t kSize = 0x7F0000;

class AudioMemoryTest : public testing::Test {
protected:
    /// Everything freed must have merged into one block again.
    void TearDown() override {
        // A request must be smaller than the free block that serves it, so kSize itself fails.
        // With 32 bytes less it succeeds, and the small remainder stays with the block.
        EXPECT_EQ(audioMemAlloc(kSize), nullptr);
        AudioMemoryBlock* all = audioMemAlloc(kSize - 32);
        ASSERT_NE(all, nullptr);
        EXPECT_EQ(all->address, kStart);
        EXPECT_EQ(all->size, kSize);
        audioMemFree(all);
    }
};

TEST_F(AudioMemoryTest, AllocatesFromEitherEnd) {
    AudioMemoryBlock* low = audioMemAlloc(1, false);
    AudioMemoryBlock* high = audioMemAlloc(33, true);
    EXPECT_EQ(low->address, kStart);
    EXPECT_EQ(low->size, 32u);
    EXPECT_EQ(high->address, kStart + kSize - 64);
    // Rounding this up to a multiple of 32 in 32 bits would wrap to 0.
    EXPECT_EQ(audioMemAlloc(0xFFFFFFF0), nullptr);

    audioMemFree(kStart + 1);
    EXPECT_EQ(low->state, AudioMemoryBlock::State::Allocated);
    audioMemFree(high->address);
    audioMemFree(low);
}

TEST_F(AudioMemoryTest, PassesOverAnExactFitAndLeavesNoSlivers) {
    AudioMemoryBlock* hole = audioMemAlloc(4096);
    AudioMemoryBlock* fence = audioMemAlloc(32);
    audioMemFree(hole);

    // The hole is no larger than 4096, so that block lands behind the fence, at 4096 + 32. For
    // 3104 the 992 bytes left over stay with the block; for 3072 the 1024 left over are split off.
    const struct {
        std::uint32_t request, address, size;
    } cases[] = {{4096, kStart + 4128, 4096}, {3104, kStart, 4096}, {3072, kStart, 3072}};
    for (const auto& [request, address, size] : cases) {
        AudioMemoryBlock* block = audioMemAlloc(request);
        EXPECT_EQ(block->address, address) << request;
        EXPECT_EQ(block->size, size) << request;
        audioMemFree(block);
    }
    audioMemFree(fence);
}

TEST_F(AudioMemoryTest, CopesWithMoreBlocksThanItKeepsDescriptorsFor) {
    std::vector<AudioMemoryBlock*> blocks;
    for (int i = 0; i < 200; ++i)
        blocks.push_back(audioMemAlloc(64, i % 3 == 0));
    for (const std::size_t first : {0, 1}) {
        for (std::size_t i = first; i < blocks.size(); i += 2)
            audioMemFree(blocks[i]);
    }
}

/// Uploads 32 bytes of its counter, then the next from the completion, as a stream does.
struct Chain {
    static void step(void* context) {
        auto& chain = *static_cast<Chain*>(context);
        if (chain.count == 20)
            return;
        chain.block.assign(32, ++chain.count);
        audioMemUploadAsync(kStart + 32 * chain.count, chain.block.data(), 32, step, context);
    }

    std::uint8_t count = 0;
    std::vector<std::uint8_t> block;
};

TEST_F(AudioMemoryTest, ACompletionMayStartTheNextUploadAnyNumberOfTimes) {
    Chain chain;
    // Nothing waits after this call, so all 20 uploads must be complete when it returns.
    Chain::step(&chain);
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(platform::auxMemory()[kStart + 32 * i + 31], i);
}

}  // namespace
}  // namespace gamecube
