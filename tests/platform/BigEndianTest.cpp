/*
 * Checks that `Be` stores scalars with the most significant byte first and that `loadBe` reads
 * whole structs back field by field.
 */
#include "platform/BigEndian.h"

#include <gmock/gmock.h>

namespace platform {
namespace {

using testing::ElementsAre;

template <typename T>
auto bytesOf(const T& value) {
    // The cast compiles only if `Be<T>` is exactly as large as `T`, so it also rules out padding.
    return std::bit_cast<std::array<std::uint8_t, sizeof(T)>>(Be<T>(value));
}

TEST(BigEndian, ScalarsAreStoredMostSignificantByteFirst) {
    EXPECT_THAT(bytesOf<std::int16_t>(-2), ElementsAre(0xFF, 0xFE));
    EXPECT_THAT(bytesOf(1.0f), ElementsAre(0x3F, 0x80, 0, 0));
    EXPECT_THAT(bytesOf<std::uint64_t>(0x0102030405060708), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
}

TEST(BigEndian, StructsKeepTheirFieldOrderAtAnyAlignment) {
    struct Pair {
        float x, y;
    };
    // The leading 0xEE shifts the struct to an offset of one byte. 0x3F800000 is 1 and 0xC0000000
    // is -2; reversing all eight bytes at once would swap the fields.
    const std::uint8_t stored[] = {0xEE, 0x3F, 0x80, 0, 0, 0xC0, 0, 0, 0};
    const Pair pair = loadBe<Pair>(stored + 1);
    EXPECT_EQ(pair.x, 1.0f);
    EXPECT_EQ(pair.y, -2.0f);
}

}  // namespace
}  // namespace platform
