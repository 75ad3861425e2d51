/*
 * Checks how images become texture surfaces, both from pixels handed straight to `layOutSurface`
 * and from Lua descriptions. The finished surfaces mostly go back through `decode`, so the
 * expectations speak of visible pixels; the layout test alone compares raw bytes. For the Lua
 * cases `described` joins the steps: it runs a one-texture script, takes the surface out of the
 * resulting resource file and decodes one frame of it.
 */
#include "mkdisc/SurfaceWriter.h"

#include "mkdisc/Description.h"
#include "mkdisc/Error.h"

#include <gmock/gmock.h>

namespace {

using platform::Image;
using platform::Rgba8;
using plim::SurfaceEncoding;

Image decode(const plim::SurfaceResource& surface, int frame = 0) {
    const auto* palette = surface.palette.get();
    if (!palette)
        return decodeLevel(getGCTexFormat(surface.encoding), surface.texels(frame), surface.width, surface.height);
    return decodeLevel(getGCCITexFormat(surface.encoding), surface.texels(frame), surface.width, surface.height,
                       {palette->entries.get(), palette->count, getGCTlutFormat(palette->encoding)});
}

Image described(const std::string& fields, int frame = 0) {
    mkdisc::Description description("", "test.lua");
    description.run("disc.resources('a.res'):texture{name = 't', " + fields + "}");
    return decode(description.resourceFiles().at("a.res").get<plim::SurfaceResource>("t"), frame);
}

TEST(SurfaceWriter, LaysOutAHeaderAndEachLevelInItsOwnTile) {
    Image image(2, 1);
    image.pixels = {{10, 10, 10, 255}, {30, 30, 30, 255}};
    mkdisc::RecordBuilder record;
    layOutSurface(record, {&image, 1}, {.encoding = SurfaceEncoding::I8, .mipMaps = true});

    // 32 header bytes, in which 0, 2, 0, 1 are the width 2 and the height 1 as big-endian halves.
    mkdisc::Bytes expected = {0, 0, 0, 0, 0, 0, 0, 1,  18, 1, 1, 2,  0, 2, 0, 1,
                              0, 0, 0, 1, 0, 0, 0, 12, 0,  0, 0, 40, 0, 0, 0, 0};
    // One I8 tile is 8 x 4 texels. The image fills only two of them, so its last pixel, 30, is
    // repeated to the right and its only row downwards.
    for (int row = 0; row < 4; ++row)
        expected.insert(expected.end(), {10, 30, 30, 30, 30, 30, 30, 30});
    // Bytes 64 to 95 are the 1 x 1 level: (10 + 30) / 2 = 20, repeated over a whole tile.
    expected.resize(96, 20);
    EXPECT_THAT(record.bytes(), testing::ElementsAreArray(expected));
}

TEST(SurfaceWriter, LossyEncodingsStayCloseAndKeepCutOuts) {
    Image image(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.at(x, y) = {std::uint8_t(4 * x), std::uint8_t(4 * y), 99, std::uint8_t(x == y ? 0 : 255)};
    for (SurfaceEncoding encoding : {SurfaceEncoding::Compressed, SurfaceEncoding::Indexed8}) {
        mkdisc::RecordBuilder record;
        const Image result = decode(layOutSurface(record, {&image, 1}, {encoding}));
        for (std::size_t i = 0; i < image.pixels.size(); ++i) {
            const Rgba8 got = result.pixels[i], wanted = image.pixels[i];
            const int error = std::abs(got.r - wanted.r) + std::abs(got.g - wanted.g) + std::abs(got.b - wanted.b);
            ASSERT_EQ(got.a, wanted.a) << i;
            // The color of a cut-out pixel is free, since nobody sees it; its alpha had to match
            // exactly above.
            ASSERT_LE(wanted.a ? error : 0, 32) << i;
        }
    }
}

TEST(SurfaceWriter, StepsArePaintedOverThePixelFunctionOfEachFrame) {
    const Image image = described(R"(width = 8, height = 4, frames = 2,
        pixel = function(u, v, frame) return u, v, frame end,
        paint = function(frame) return {{'rect', box = {4 * frame, 0, 2, 1}, color = {1, 1, 0, 0.5}}} end)",
                                  1);
    // The function is sampled at pixel centres: u = 0.5 / 8 gives 16 of 255 and v = 3.5 / 4 gives
    // 223. Frames count from 0, so the second one passes 1, a full blue.
    EXPECT_EQ(image.at(0, 3), (Rgba8{16, 223, 255, 255}));
    // The box of frame 1 starts at x = 4. Half of yellow over u = 4.5 / 8 gives (0.5625 + 1) / 2,
    // or 199; blue falls from 1 to 0.5, or 128.
    EXPECT_EQ(image.at(4, 0), (Rgba8{199, 143, 128, 255}));
}

TEST(SurfaceWriter, ShapesCoverWhatTheyShould) {
    // Each picture is four rows of four pixels. The circle shows the rule at the edge: centre
    // (2.5, 1.5) is 2.92 from the corner and inside 3.1, while (2.5, 2.5) is 3.54 away and
    // outside.
    const std::pair<const char*, const char*> cases[] = {
        {"'rect', outline = 1", "#### #..# #..# ####"},
        {"'circle', at = {0, 0}, radius = 3.1", "###. ###. ##.. ...."},
        {"'polygon', points = {{0, 0}, {4.2, 0}, {0, 4.2}}", "#### ###. ##.. #..."},
        {"'line', points = {{0.5, 0.5}, {2.5, 0.5}, {2.5, 3.5}}", "###. ..#. ..#. ..#."},
        {"'checker', cells = {2, 4}", "..## ##.. ..## ##.."}};
    for (const auto& [step, expected] : cases) {
        std::string seen;
        for (Rgba8 pixel : described(std::string("width = 4, paint = {{") + step + ", color = {1, 1, 1}}}").pixels)
            seen += std::string(seen.size() % 5 == 4 ? " " : "") + (pixel.a > 127 ? '#' : '.');
        EXPECT_EQ(seen, expected) << step;
    }
}

TEST(SurfaceWriter, TextIsCentredAndItsEdgesKeepTheirColor) {
    // A full block, in UTF-8, is about 0.77 of the em wide.
    const Image image = described(
        R"(width = 64, paint = {{'text', text = '\226\150\136', face = 'sans', size = 26, color = {1, 0, 0}}})");
    EXPECT_EQ(image.at(24, 32).a + image.at(39, 32).a + image.at(32, 20).a + image.at(32, 43).a, 4 * 255);
    EXPECT_EQ(image.at(19, 32).a + image.at(44, 32).a + image.at(32, 13).a + image.at(32, 50).a, 0);
    // Where a pixel is covered at all, its left neighbour must be red even if transparent;
    // otherwise filtering would mix a dark fringe into the edge.
    for (int x = 1; x < 64; ++x)
        EXPECT_TRUE(image.at(x, 32).a == 0 || image.at(x - 1, 32).r == 255) << x;
}

TEST(SurfaceWriter, MistakesAreNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"width = 4", "needs pixel or paint"},
        {"width = 2000, paint = {}", "width"},
        {"width = 4, paint = {{'blob'}}", "paint[1][1]"},
        {"width = 4, paint = {{'fill', colour = {1, 1, 1}}}", "colour"}};
    for (const auto& [fields, reason] : cases)
        EXPECT_THAT([&] { described(fields); }, testing::ThrowsMessage<mkdisc::Error>(testing::HasSubstr(reason)));
}

}  // namespace
