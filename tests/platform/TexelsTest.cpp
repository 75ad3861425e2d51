#include "platform/gx/Texels.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::gx;
using platform::Rgba8;

TEST(Texels, BytesAtKnownPlacesDecode) {
    // Each case is one texel of a 16 x 16 picture, in a tile that is in neither the first row nor the first column.
    struct Case {
        TextureFormat format;
        std::vector<std::pair<int, std::uint8_t>> bytes;
        Rgba8 expected;
    };
    const int x = 9, y = 14;
    const Case cases[] = {
        {TextureFormat::I4, {{3 * 32 + 24, 0x1a}}, {0xaa, 0xaa, 0xaa, 0xaa}},
        {TextureFormat::I8, {{7 * 32 + 17, 0x5c}}, {0x5c, 0x5c, 0x5c, 0x5c}},
        {TextureFormat::IA4, {{7 * 32 + 17, 0x5c}}, {0xcc, 0xcc, 0xcc, 0x55}},
        {TextureFormat::C8, {{7 * 32 + 17, 1}}, {0x11, 0x22, 0x33, 0xb6}},
        {TextureFormat::C8, {{7 * 32 + 17, 2}}, {0xff, 0x00, 0x84, 0xff}},
        {TextureFormat::C8, {{7 * 32 + 17, 3}}, {0, 0, 0, 0}},
        {TextureFormat::IA8, {{14 * 32 + 18, 0x12}, {14 * 32 + 19, 0x34}}, {0x34, 0x34, 0x34, 0x12}},
        {TextureFormat::Rgb565, {{14 * 32 + 18, 0xfc}, {14 * 32 + 19, 0x01}}, {0xff, 0x82, 0x08, 0xff}},
        {TextureFormat::Rgba8,
         {{14 * 64 + 18, 1}, {14 * 64 + 19, 2}, {14 * 64 + 50, 3}, {14 * 64 + 51, 4}},
         {2, 3, 4, 1}},
        // The third block of the tile: five eighths of red to three of blue; then, end points swapped, transparent.
        {TextureFormat::Compressed, {{112, 0xf8}, {115, 0x1f}, {118, 0x20}}, {159, 0, 95, 255}},
        {TextureFormat::Compressed, {{113, 0x1f}, {114, 0xf8}, {118, 0x30}}, {127, 0, 127, 0}}};
    const std::uint8_t entries[] = {0, 0, 0x51, 0x23, 0xfc, 0x10};

    for (const auto& [format, bytes, expected] : cases) {
        std::vector<std::uint8_t> texels(levelSize(format, 16, 16));
        for (const auto& [offset, value] : bytes)
            texels.at(offset) = value;
        const Rgba8 texel = decodeLevel(format, texels.data(), 16, 16, {entries, 3, PaletteFormat::Rgb5A3}).at(x, y);
        EXPECT_EQ(std::tie(texel.r, texel.g, texel.b, texel.a),
                  std::tie(expected.r, expected.g, expected.b, expected.a))
            << int(format);
    }
}

}  // namespace
