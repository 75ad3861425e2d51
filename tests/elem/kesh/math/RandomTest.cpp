/*
 * Checks the numeric helpers against known values: random streams, the scaled draws taken from the
 * default stream, the damper's integral, the string hash and some byte utilities. Seeds are laid
 * out so that draws can be worked out by hand.
 */
#include "elem/kesh/math/Random.h"

#include "elem/kesh/math/Damper.h"
#include "elem/kesh/util/Bytes.h"
#include "elem/kesh/util/Hash.h"

#include <gtest/gtest.h>

#include <vector>

namespace kesh {
namespace {

using Words = std::array<std::uint32_t, RandomStream::kWordCount>;

TEST(RandomStream, FollowsTheShiftRegisterRecurrence) {
    RandomStream stream;
    std::vector<std::uint32_t> drawn(800);
    std::ranges::generate(drawn, [&] { return stream.uniform32u(); });
    for (std::size_t n = 250; n < drawn.size(); ++n)
        ASSERT_EQ(drawn[n], drawn[n - 250] ^ drawn[n - 147]);
    EXPECT_NE(RandomStream().uniform32u(), drawn.front());
}

TEST(RandomStream, ForcesBitsIntoAnEmptySeed) {
    RandomStream stream(Words{});
    // The index is cut to 32 bits and wrapped at 250, so 253 lands on word 3, whose forced bit is
    // the top one.
    stream.initSeedIndex(0x1'0000'0000 + 253);
    EXPECT_EQ(stream.uniform32u(), 0x80000000);
    stream.initSeedIndex(10);
    EXPECT_EQ(stream.uniform32u(), 0x40000000);
}

TEST(Random, DrawsScaleTheDefaultStream) {
    // Word 3 is forced to this value anyway, and the words 103 further on are zero.
    RandomStream stream(Words{0xC0000000, 0xFFFFFFFF, 0x40000000, 0x80000000, 0xFFFFFFFF});
    RandomStream* const previous = setDefaultRandomStream(&stream);
    // Integer draws stay below the upper bound: 0.75 * 100 = 75, and just under 1 gives -5 + 9 =
    // 4. The last real draw rounds up to its bound, 3.
    EXPECT_EQ(irand(100), 75u);
    EXPECT_EQ(irand(-5, 5), 4);
    EXPECT_EQ(rrand(8), 2);
    EXPECT_EQ(rrand(-2, 6), 2);
    EXPECT_EQ(rrand(3), 3);
    // Puts the old stream back before the local one goes out of scope.
    EXPECT_EQ(setDefaultRandomStream(previous), &stream);
}

TEST(Damper, IntegratesTheApproach) {
    // The integral is the area over 2 time units: 0 to 4 at rate 4 arrives after 1 unit, giving 2
    // + 4 = 6.
    const struct {
        float start, target, rate, end, integral;
    } cases[] = {{0, 10, 2, 4, 4}, {10, 0, 2, 6, 16}, {0, 4, 4, 4, 6},
                 {0, 4, 2, 4, 4},  {3, 3, 0, 3, 6},   {1, 3, 0, 1, 2}};
    for (const auto& [start, target, rate, end, integral] : cases) {
        float value = start;
        EXPECT_EQ(integrate_damper(&value, target, 2, rate), integral);
        EXPECT_EQ(value, end);
    }
}

TEST(Hash, MatchesLookup2) {
    EXPECT_EQ(StringHash()(""), 0xBD49D10Du);
    // 23 bytes make one 12-byte block and the longest tail, 11.
    EXPECT_EQ(StringHash()("twelve bytes and eleven"), 0xD42B1256u);
    EXPECT_EQ(uhash("\xFF\x80", 2, 7), 0x08B8E8A7u);

    const char neighbours[2] = {};
    EXPECT_EQ(ptrhash(neighbours), ptrhash(neighbours));
    EXPECT_NE(ptrhash(neighbours), ptrhash(neighbours + 1));
}

TEST(Bytes, SmallUtilities) {
    EXPECT_EQ(nextPowerOf2(0), 1u);
    EXPECT_EQ(nextPowerOf2(4), 8u);
    EXPECT_EQ(nextPowerOf2(-1), 0u);
    EXPECT_EQ(packStr("abcdef"), 0x61626364u);
    EXPECT_EQ(packStr("ab"), 0x61620000u);
    EXPECT_EQ(packStrn("abc", 1), 0x61000000u);
    EXPECT_EQ(packStr(nullptr), 0u);

    char copy[] = "..........";
    // Whole groups of 4 are reversed; the 2 bytes left over stay unwritten.
    swapCopy(copy, "abcdefghij", 10, 4);
    EXPECT_STREQ(copy, "dcbahgfe..");
    swapCopy(copy, "xyz", 3, 0);
    EXPECT_STREQ(copy, "xyzahgfe..");
}

}  // namespace
}  // namespace kesh
