/*
 * Draws textured quads and reads pixels back to check how surfaces are decoded, addressed,
 * filtered, cached and counted. A test builds a surface, wraps it in a plain shader, draws it into
 * the frame that the fixture began and compares colors. Decoded textures persist between draws, so
 * several tests change texels behind the renderer's back and then look at which surfaces show the
 * change. Options and profile counters are global, and the tests that use them set or reset them.
 */
#include "Quads.h"

#include "elem/gorel/ColorBuffer.h"
#include "elem/kesh/memory/MonitoredMemoryRange.h"
#include "elem/kesh/util/DebugOption.h"
#include "platform/gx/Graphics.h"

namespace {

using namespace gorel;
using namespace quads;
using plim::PaletteEncoding;
using plim::SurfaceEncoding;
using support::Image;
using support::looksLike;
using support::Rgba8;

constexpr Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

class TextureTest : public support::ScreenTest {
protected:
    TextureTest() { beginFrame(); }

    Rgba8 shown(const plim::SurfaceResource* surface) {
        draw(plainShader(surface));
        return pixel(32, 32);
    }
};

TEST_F(TextureTest, EveryEncodingReachesTheScreenInPlace) {
    // One texel in the last, partly filled tile; its brightness is 0.299 * 255 + 0.587 * 102 = 136.
    Image image(13, 11, {0, 0, 0, 255});
    image.at(9, 10) = {255, 102, 0, 146};
    // Expected values follow from rounding to each format. In Rgb565 green 102 becomes step 25 of
    // 63, which reads back as 101, and alpha is lost. I8 holds brightness times alpha, 136 * 146 /
    // 255 = 78, and I4 rounds that to step 5 of 15, or 85. IA4 rounds alpha 146 to step 9, or 153.
    const std::pair<mkdisc::SurfaceFormat, Rgba8> cases[] = {
        {{SurfaceEncoding::Rgba8}, {255, 102, 0, 146}},
        {{SurfaceEncoding::Rgb565}, {255, 101, 0, 255}},
        {{SurfaceEncoding::Compressed}, {255, 101, 0, 255}},
        {{SurfaceEncoding::I8}, {78, 78, 78, 78}},
        {{SurfaceEncoding::I4}, {85, 85, 85, 85}},
        {{SurfaceEncoding::IA8}, {136, 136, 136, 146}},
        {{SurfaceEncoding::IA4}, {136, 136, 136, 153}},
        {{SurfaceEncoding::Indexed8, PaletteEncoding::Rgb5A3}, {255, 102, 0, 146}},
        {{SurfaceEncoding::Indexed8, PaletteEncoding::Rgb565}, {255, 101, 0, 255}},
        {{SurfaceEncoding::Indexed8, PaletteEncoding::IA8}, {136, 136, 136, 146}}};
    for (const auto& [format, expected] : cases) {
        PixelShader shader = plainShader(makeSurface(image, format));
        shader.flags.filter = TextureFilter::Nearest;
        // A quad's corner is measured from the bottom of the 480 lines, while frame pixels count
        // from the top. With 480 - 11 = 469 and one pixel per texel, texel (9, 10) lands on pixel
        // (9, 10).
        draw(shader, {.corner = {0, 469}, .size = {13, 11}});
        const Image result = frame();
        EXPECT_EQ(result.at(9, 10), expected) << int(format.encoding);
        // The neighbors must stay black, so a texel that is smeared or also written elsewhere
        // nearby is noticed.
        EXPECT_EQ(result.at(8, 10).r + result.at(10, 10).r + result.at(9, 9).r, 0) << int(format.encoding);
    }
}

TEST_F(TextureTest, AnimationFramesWrapBothWays) {
    const Image frames[] = {{8, 8, kRed}, {8, 8, kGreen}, {8, 8, kRed}, {8, 8, kBlue}};
    PixelShader shader = plainShader(makeSurface(frames, {.mipMaps = true}));
    // The frame is rounded down and then wrapped to the four images: 5.7 gives 5 and so image 1,
    // while -0.2 gives -1 and so image 3. Cutting off the fraction would turn -0.2 into image 0,
    // which is red.
    for (const auto& [frame, expected] : {std::pair{-1.0f, kBlue}, {5.7f, kGreen}, {-0.2f, kBlue}, {4.0f, kRed}}) {
        shader.stages[0].frame = frame;
        draw(shader);
        EXPECT_EQ(pixel(32, 32), expected) << frame;
    }
}

TEST_F(TextureTest, EachAxisClampsOrRepeats) {
    Image image(2, 2);
    // The four colors differ, so the pixel tells which column and which row were sampled.
    image.pixels = {{0, 0, 0, 255}, kRed, kGreen, {255, 255, 0, 255}};
    PixelShader shader = plainShader(makeSurface(image));
    shader.flags.filter = TextureFilter::Nearest;
    for (const auto& [flag, expected] : {std::pair{SlotFlag::ClampU, kRed}, {SlotFlag::ClampV, kGreen}}) {
        shader.stages[0].slotFlags = flag;
        // The quad spans two repeats, and pixel (40, 40) lies in the second one on both axes. The
        // clamped axis stays at its last texel while the other starts over at its first: red is
        // column 1 of row 0, green column 0 of row 1.
        draw(shader, {.uvSize = {2, 2}});
        EXPECT_EQ(pixel(40, 40), expected);
    }
}

TEST_F(TextureTest, MipMapsFollowTheFilterAndTheSlot) {
    // Level 0 is black, and level 1, which follows it, white.
    plim::SurfaceResource* surface = makeSurface(Image(64, 64), {.encoding = SurfaceEncoding::I8, .mipMaps = true});
    // I8 takes one byte per texel, so level 1 begins 64 * 64 bytes in.
    std::fill_n(surface->texels() + 64 * 64, 32 * 32, 255);
    PixelShader shader = plainShader(surface);
    const auto redAt = [&](float size) {
        // The quad hangs from the top left corner of the screen, so pixel (8, 8) is inside it at
        // both sizes.
        draw(shader, {.corner = {0, 480 - size}, .size = {size, size}});
        return pixel(8, 8).r;
    };
    // 64 texels on 32 pixels are a reduction by two, which selects level 1 alone.
    EXPECT_EQ(redAt(32), 255);
    EXPECT_NEAR(redAt(52), 76, 25) << "log2(64 / 52) = 0.3 of level 1";

    kesh::DebugOption trilinear("render/trilinear");
    trilinear.set(0);
    // Without blending between levels, 0.3 falls to the nearest one, the black level 0.
    EXPECT_EQ(redAt(52), 0);
    // The option is global, so it is switched on again for whatever runs next.
    trilinear.set(1);

    shader.stages[0].slotFlags |= SlotFlag::NoMipMaps;
    // At this size level 1 was shown before; with the slot's flag set, level 0 is used instead.
    EXPECT_EQ(redAt(32), 0);
}

TEST_F(TextureTest, TexelsAreReadAgainOnlyAfterAnInvalidationOrTheirUnloading) {
    plim::SurfaceResource *first = makeSurface(kRed), *second = makeSurface(kRed);
    const auto repaint = [&](Rgba8 color) {
        // The texels are overwritten in place and nothing is told of it, so a surface that was
        // drawn before keeps its old color.
        for (plim::SurfaceResource* surface : {first, second})
            platform::gx::tileRgba8(Image(4, 4, color).pixels.data(), 4, 4, surface->texels());
    };
    const auto both = [&] { return std::pair{shown(first), shown(second)}; };
    // This first draw puts both red textures into the cache; without it there would be nothing
    // stale to observe.
    both();

    repaint(kGreen);
    // The range covers only the first surface, so unloading it must leave the cached red of the
    // second alone.
    kesh::MonitoredMemoryRange range(first, sizeof *first);
    range.activate();
    range.unload(kesh::UnloadSpeed::Immediate);
    EXPECT_EQ(both(), std::pair(kGreen, kRed));

    repaint(kBlue);
    invalidateTextureCache(second);
    EXPECT_EQ(both(), std::pair(kGreen, kBlue));

    repaint(kRed);
    invalidateTextureCache();
    // Only the second surface is drawn after everything was dropped. The first is read later, once
    // the texels are blue, and must not pick up the red texture made here.
    EXPECT_EQ(shown(second), kRed) << "it now has the handle that the first had";
    repaint(kBlue);
    EXPECT_EQ(both(), std::pair(kBlue, kRed));
}

TEST_F(TextureTest, UnlockingAColorBufferShowsWhatWasWritten) {
    plim::SurfaceResource* buffer = createColorBuffer(8, 4, SurfaceEncoding::Rgba8);
    // The second round matters: by then the red texture has been drawn, and green appears only if
    // unlocking discards it.
    for (Rgba8 color : {kRed, kGreen}) {
        void* pixels;
        int pitch;
        lockColorBuffer(buffer, &pixels, &pitch);
        // 8 texels of 4 bytes make a row of 32 bytes.
        EXPECT_EQ(pitch, 32);
        platform::gx::tileRgba8(Image(8, 4, color).pixels.data(), 8, 4, pixels);
        unlockColorBuffer(buffer);
        EXPECT_EQ(shown(buffer), color);
    }
    destroyColorBuffer(buffer);
}

TEST_F(TextureTest, TheProfileCountsATextureOnceAFrame) {
    const PixelShader shader = plainShader(makeSurface(Image(64, 40)));
    getProfileData() = {};
    for (unsigned frames : {1, 2}) {
        draw(shader);
        draw(shader);
        EXPECT_EQ(getProfileData().textures, frames);
        // 64 * 40 = 2560 texels count as 2 thousand, rounded down for each frame before adding:
        // two frames give 4, not 5.
        EXPECT_EQ(getProfileData().kiloTexels, 2 * frames);
        endFrame();
        beginFrame();
    }
}

}  // namespace
