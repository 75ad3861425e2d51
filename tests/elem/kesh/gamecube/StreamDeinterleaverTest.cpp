/*
 * Feeds interleaved bytes through upload and continueDMA and checks which byte lands where in each
 * channel's ring. The fixture points doDMA at writeRing, so a transfer becomes a memcpy into
 * s_rings plus a logged size in s_transferSizes. Both are globals that outlive a test, so SetUp
 * resets them.
 */
#include "elem/kesh/gamecube/StreamDeinterleaver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace kesh::stream_deinterleaver {
namespace {

constexpr int kRingSize = 16384;
using Bytes = std::vector<std::uint8_t>;

Bytes s_rings[kMaxChannels];
std::vector<int> s_transferSizes;

void writeRing(int channel, std::uint32_t position, const void* data, int size) {
    ASSERT_EQ(position % 32 + size % 32, 0u);
    ASSERT_LE(position + size, kRingSize);
    std::memcpy(&s_rings[channel][position], data, size);
    s_transferSizes.push_back(size);
}

void uploadWhole(int position, const void* source, int size, int channels, int unit) {
    upload(position, kRingSize, source, size, channels, unit);
    do {
        // An upload leaves at least one transfer pending, and uploadDone stays false until
        // continueDMA returns false.
        EXPECT_FALSE(uploadDone());
    } while (continueDMA());
    EXPECT_TRUE(uploadDone());
}

Bytes pattern(int size) {
    Bytes bytes(size);
    // Values run from 1 to 251, so a source byte can't be mistaken for silence (0) or for a ring
    // byte nobody wrote (0xFF).
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(1 + i % 251);
    return bytes;
}

class StreamDeinterleaverTest : public testing::Test {
protected:
    void SetUp() override {
        doDMA = writeRing;
        std::ranges::fill(s_rings, Bytes(kRingSize, 0xFF));
        s_transferSizes.clear();
    }
};

TEST_F(StreamDeinterleaverTest, UnalignedUploadsJoinWithoutGapsAndWrapRound) {
    for (const auto& [channels, unit] : {std::pair{1, 2}, {2, 1}, {2, 2}, {2, 8}}) {
        SCOPED_TRACE(testing::Message() << channels << " channels, unit " << unit);
        // 11384 is 24 past a multiple of 32, and the 9048 bytes per channel run 4048 past the
        // ring's end.
        constexpr int kStart = kRingSize - 5000;
        const Bytes source = pattern((40 + 8 + 9000) * channels);
        int done = 0;
        for (const int size : {40, 8, 9000}) {
            uploadWhole((kStart + done) * channels, &source[done * channels], size * channels, channels, unit);
            done += size;
        }
        for (int i = 0; i < std::ssize(source); ++i) {
            // With 2 channels and unit 2, source byte 5 belongs to channel 5 / 2 % 2 = 0, at
            // offset 5 / 4 * 2 + 1 = 3.
            const int inChannel = i / (unit * channels) * unit + i % unit;
            ASSERT_EQ(s_rings[i / unit % channels][(kStart + inChannel) % kRingSize], source[i]) << i;
        }
    }
}

TEST_F(StreamDeinterleaverTest, MovesAtMostOneStagingBufferAtATime) {
    uploadWhole(0, pattern(16384).data(), 16384, 2, 2);
    EXPECT_EQ(s_transferSizes, std::vector<int>(4, 4096));
}

TEST_F(StreamDeinterleaverTest, SilenceKeepsTheTailForTheDataThatReplacesIt) {
    const Bytes source = pattern(80);
    uploadWhole(0, source.data(), 40, 1, 1);
    uploadWhole(40, nullptr, 100, 1, 1);
    EXPECT_EQ(s_rings[0][39], 40);
    EXPECT_EQ(std::count(&s_rings[0][40], &s_rings[0][140], 0), 100);

    // Position 40 lies inside the block that starts at 32, so bytes 32 to 39 of the first upload
    // have to survive the silence.
    uploadWhole(40, &source[40], 40, 1, 1);
    EXPECT_TRUE(std::equal(source.begin(), source.end(), s_rings[0].begin()));

    uploadWhole(1000, source.data(), 8, 1, 1);
    EXPECT_EQ(std::count(&s_rings[0][992], &s_rings[0][1000], 0), 8) << "the tail belongs to another block";
}

}  // namespace
}  // namespace kesh::stream_deinterleaver
