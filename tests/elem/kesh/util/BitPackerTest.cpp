/*
 * Checks the byte layout of packed bits and values, and what packer and unpacker do at the end of
 * their buffer. Single bits share an open byte, while whole values go into bytes after it.
 */
#include "elem/kesh/util/BitPacker.h"

#include "elem/kesh/memory/VAllocator.h"

#include <gmock/gmock.h>

namespace kesh {
namespace {

using testing::ElementsAre;

TEST(BitPacker, LaterBitsJoinTheOpenByteAheadOfValues) {
    std::uint8_t buffer[6];
    BitPacker packer(buffer, sizeof buffer);
    packer.writeBit(true);
    packer.write<std::uint32_t>(0x01020304);
    // Seven of these fill bits 1 to 7 of byte 0, above the 1 already there: 0x80 + 0x04 + 0x01 =
    // 0x85. The eighth opens byte 5.
    for (const bool bit : {false, true, false, false, false, false, true, true})
        packer.writeBit(bit);
    EXPECT_THAT(buffer, ElementsAre(0x85, 1, 2, 3, 4, 1));

    BitUnpacker unpacker(buffer, sizeof buffer);
    EXPECT_TRUE(unpacker.readBit());
    EXPECT_EQ(unpacker.read<std::uint32_t>(), 0x01020304u);
    for (const bool bit : {false, true, false, false, false, false, true, true})
        EXPECT_EQ(unpacker.readBit(), bit);
}

TEST(BitPacker, WhatDoesNotFitIsCountedAndWrittenNowhere) {
    std::uint8_t buffer[5] = {};
    BitPacker packer(buffer, 4);
    packer.writeBytes("abcdef", 6);
    for (int bit = 0; bit < 8; ++bit)
        packer.writeBit(true);
    EXPECT_THAT(buffer, ElementsAre('a', 'b', 'c', 'd', 0));
    // Two of the six characters, and the one byte that the eight bits would share.
    EXPECT_EQ(packer.overflow(), 3u);
}

TEST(BitPacker, GrowsByDoublingAndKeepsItsOpenByte) {
    MallocAllocator allocator;
    AllocatingBitPacker packer(allocator);
    packer.writeBit(false);
    EXPECT_EQ(packer.capacity(), 16u);
    packer.writeBytes(std::string(100, 'x').data(), 100);
    // Goes into bit 1 of byte 0, which must have survived the move to larger storage: 16 doubles
    // to 32, 64 and 128 to hold 101 bytes.
    packer.writeBit(true);
    EXPECT_EQ(packer.capacity(), 128u);
    EXPECT_EQ(packer.size(), 101u);
    EXPECT_EQ(packer.data()[0], 2);
}

TEST(BitUnpacker, ReadsZerosPastTheEnd) {
    const std::uint8_t buffer[] = {1, 2, 3, 0xFF};
    BitUnpacker unpacker(buffer, 3);
    EXPECT_EQ(unpacker.read<std::uint32_t>(), 0x01020300u);
    EXPECT_FALSE(unpacker.readBit());
    EXPECT_EQ(unpacker.remaining(), 0u);
}

}  // namespace
}  // namespace kesh
