/*
 * Draws into textures, snapshots and the glow passes, and checks both what they receive and what
 * they leave behind in the frame. A target borrows the top-left corner of the frame: clear
 * requests come before it is set, draws follow, and the reset hands the picture to the texture and
 * restores the viewport. Most tests then draw the texture back onto the screen to read it. Draws
 * keep using the 640 by 480 units of the screen, whatever the size of the target.
 */
#include "Quads.h"

#include "elem/gorel/Glow.h"
#include "elem/gorel/RenderTarget.h"
#include "elem/gorel/Transforms.h"
#include "platform/gx/Graphics.h"

namespace {

using namespace gorel;
using namespace quads;
using kesh::Color4b;
using kesh::Color4f;
using plim::SurfaceEncoding;
using support::Image;
using support::looksLike;
using support::Rgba8;

// Leaves the frame closed, so a test begins its own, with the background it needs.
class RenderTargetTest : public support::ScreenTest {
protected:
    /// Covers the frame with colours and alphas that change from pixel to pixel.
    void drawNoise() {
        Image noise(64, 64);
        // The product is cut to 32 bits, which scatters the index over the four channels, alpha
        // included.
        for (std::size_t i = 0; i < noise.pixels.size(); ++i)
            noise.pixels[i] = std::bit_cast<Rgba8>(std::uint32_t(i * 2654435761u));
        PixelShader shader = plainShader(makeSurface(noise));
        // plainShader clamps its coordinates. Here the 64 by 64 image has to repeat 10 by 7.5
        // times to cover 640 by 480 at one texel per pixel, so the flag is removed.
        shader.stages[0].slotFlags = {};
        draw(shader, {.corner = {0, 0}, .size = {640, 480}, .uvSize = {10, 7.5f}});
    }
};

/// Targets set together are drawn as the layers of one pass where the driver can, and otherwise take their turns one at
/// a time: each test of them runs as the driver can, and again one at a time, which any driver can.
class TargetsSetTogetherTest : public RenderTargetTest, public testing::WithParamInterface<bool> {
protected:
    // Whether layers are allowed is global, so TearDown allows them again for the tests that come
    // after.
    void SetUp() override { platform::gx::allowLayers(GetParam()); }
    void TearDown() override { platform::gx::allowLayers(true); }
};
INSTANTIATE_TEST_SUITE_P(Drawing, TargetsSetTogetherTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "AsTheDriverCan" : "OneAtATime";
                         });

TEST_F(RenderTargetTest, ATargetTakesTheCornerTheRightWayUpAndOutlivesInvalidation) {
    plim::SurfaceResource* target = createColorBuffer(64, 64, SurfaceEncoding::Rgba8);
    beginFrame(Color4f::WHITE);
    // The request waits for the next target that is set, so it has to come first.
    clearNextRenderTarget(Color4f::BLUE);
    ASSERT_TRUE(setRenderTarget(target));
    // The upper half of the screen's units becomes the upper 32 rows of the target. Rows 31 and 32
    // lie on either side of the border, and a target turned upside down would swap their colours.
    draw(plainShader(), {.corner = {0, 240}, .size = {640, 240}, .color = Color4b::RED});
    resetRenderTarget();
    // After the reset the 64 by 64 corner is left black, and the frame from (64, 64) on keeps its
    // white.
    EXPECT_TRUE(looksLike(pixel(63, 63), {0, 0, 0}));
    EXPECT_TRUE(looksLike(pixel(64, 64), {255, 255, 255}));
    EXPECT_EQ(getViewport(), kesh::Vec4f(0, 0, 640, 480));

    // A target's picture exists nowhere but in the texture, so neither form of invalidation may
    // discard it.
    invalidateTextureCache();
    invalidateTextureCache(target);
    draw(plainShader(target));
    EXPECT_TRUE(looksLike(pixel(32, 31), {255, 0, 0}));
    EXPECT_TRUE(looksLike(pixel(32, 32), {0, 0, 255}));

    // No clear was asked for this time, so the corner still shows what was just drawn there.
    setRenderTarget(target);
    EXPECT_TRUE(looksLike(pixel(32, 31), {255, 0, 0})) << "the clear was for one target only";
    resetRenderTarget();
    destroyColorBuffer(target);
}

TEST_F(RenderTargetTest, ATargetThatIsNotClearedStartsWithTheBlackThatTheLastCopyLeft) {
    // Intensity from all three colours takes a second copy, through the corner.
    plim::SurfaceResource* cleared = createColorBuffer(64, 64, SurfaceEncoding::I8);
    plim::SurfaceResource* drawn = createColorBuffer(64, 64, SurfaceEncoding::Rgba8);
    beginFrame(Color4f::WHITE);
    // Blue is asked for the first target. If it leaked into the second, the lower half of that one
    // would be blue and not black.
    clearNextRenderTarget(Color4f::BLUE);
    setRenderTarget(cleared);
    resetRenderTarget();
    setRenderTarget(drawn);
    // Covers the upper half alone, so the lower half shows what the target started with.
    draw(plainShader(), {.corner = {0, 240}, .size = {640, 240}, .color = Color4b::RED});
    resetRenderTarget();

    draw(plainShader(drawn));
    EXPECT_TRUE(looksLike(pixel(32, 31), {255, 0, 0}));
    EXPECT_TRUE(looksLike(pixel(32, 32), {0, 0, 0}));
    draw(plainShader(cleared));
    EXPECT_TRUE(looksLike(pixel(32, 32), {29, 29, 29})) << "0.114 of blue";
    destroyColorBuffer(drawn);
    destroyColorBuffer(cleared);
}

TEST_F(RenderTargetTest, TheEncodingChoosesTheChannels) {
    struct Case {
        SurfaceEncoding encoding;
        bool red;
        Rgba8 expected;
    };
    // Red is 0.5. Taken directly it is 128; as an intensity from three colours it is 0.299 * 0.5,
    // or 38. Alpha is 0.25, or 64, where the encoding keeps it. The values are not rounded to the
    // bits of the encoding: in four bits, 0.5 would come back as 119 or 136.
    const Case cases[] = {{SurfaceEncoding::I4, true, {128, 128, 128, 128}},
                          {SurfaceEncoding::I8, false, {38, 38, 38, 38}},
                          {SurfaceEncoding::IA8, true, {128, 128, 128, 64}},
                          {SurfaceEncoding::Rgb565, false, {128, 0, 0, 255}}};
    beginFrame();
    for (const auto& [encoding, red, expected] : cases) {
        plim::SurfaceResource* target = createColorBuffer(16, 16, encoding);
        // The choice holds for one target. The I8 case comes right after one that used red, and
        // its 38 shows that the setting is gone.
        if (red)
            nextRenderTargetUsesRedForI();
        clearNextRenderTarget({0.5f, 0, 0, 0.25f});
        setRenderTarget(target);
        resetRenderTarget();
        draw(plainShader(target));
        EXPECT_EQ(pixel(32, 32), expected) << int(encoding);
        destroyColorBuffer(target);
    }
}

// One clear request serves the three targets. Each then gets a quarter-wide column in its own
// colour, and the fourth column is drawn by none of them, so a draw that reached the wrong target
// shows up as a wrong column.
TEST_P(TargetsSetTogetherTest, EachKeepTheirOwnDrawsAndAllStartCleared) {
    plim::SurfaceResource* targets[3];
    for (plim::SurfaceResource*& target : targets)
        target = createColorBuffer(64, 64, SurfaceEncoding::Rgba8);
    const Color4b colors[] = {Color4b::RED, Color4b::GREEN, Color4b::BLUE};
    beginFrame(Color4f::WHITE);
    clearNextRenderTarget({0.5f, 0.5f, 0.5f, 1});
    ASSERT_TRUE(setRenderTargets(targets));
    for (int i = 0; i < 3; ++i) {
        // Draws go to the selected target until another is selected. The viewport is that of a
        // single target, 64 by 64, whether they are layers or take turns.
        selectRenderTarget(i);
        EXPECT_EQ(getViewport(), kesh::Vec4f(0, 0, 64, 64));
        // Each covers a column of its own: the others' columns stay as the clear left them.
        draw(plainShader(), {.corner = {i * 160.0f, 0}, .size = {160, 480}, .color = colors[i]});
    }
    resetRenderTargets();
    EXPECT_EQ(getViewport(), kesh::Vec4f(0, 0, 640, 480));
    EXPECT_TRUE(looksLike(pixel(70, 10), {255, 255, 255})) << "the frame beyond the targets is untouched";

    for (int i = 0; i < 3; ++i) {
        // Stretched over the screen, a column is 160 pixels wide again and is read at its middle.
        draw(plainShader(targets[i]), {.corner = {0, 0}, .size = {640, 480}});
        for (int column = 0; column < 4; ++column) {
            const Color4b expected = column == i ? colors[i] : Color4b(128, 128, 128, 255);
            EXPECT_TRUE(looksLike(pixel(column * 160 + 80, 240), {expected.r, expected.g, expected.b}))
                << "target " << i << ", column " << column;
        }
    }
    for (plim::SurfaceResource* target : targets)
        destroyColorBuffer(target);
}

// An area that is not known and an area that is empty are different answers: the first is no value
// at all, the second a value without width or height.
TEST_P(TargetsSetTogetherTest, TellWhereTheirDrawsFell) {
    plim::SurfaceResource* targets[2];
    for (plim::SurfaceResource*& target : targets)
        target = createColorBuffer(64, 64, SurfaceEncoding::Rgba8);
    beginFrame();
    clearNextRenderTarget(Color4f::BLACK);
    setRenderTargets(targets);
    selectRenderTarget(0);
    // The screen's 640 x 480 units over 64 x 64 texels: columns 16 to 32, and rows 32 to 48 from the bottom.
    draw(plainShader(), {.corner = {160, 240}, .size = {160, 120}});
    // Selected but not drawn to, so its area has to come out empty.
    selectRenderTarget(1);
    resetRenderTargets();
    if (!platform::gx::layersInOnePass()) {
        // Targets that take their turns one at a time follow nothing: no area is known, so a blur is drawn whole.
        EXPECT_FALSE(drawnAreaOfRenderTarget(0));
    } else {
        const std::optional<kesh::Vec4f> drawn = drawnAreaOfRenderTarget(0);
        ASSERT_TRUE(drawn);
        // The area is given as fractions of the target: left, top, right and bottom.
        const kesh::Vec4f texels = *drawn * 64;
        const kesh::Vec4f exact(16, 16, 32, 32);  // from the top
        for (int i = 0; i < 4; ++i) {
            // The first two values may be too small and the last two too large, by up to 3 texels.
            // An area that is too tight would cut away part of what was drawn, so a negative
            // distance fails.
            const float outwards = i < 2 ? exact[i] - texels[i] : texels[i] - exact[i];
            EXPECT_GE(outwards, 0) << "corner value " << i;
            EXPECT_LE(outwards, 3) << "corner value " << i;
        }
        const std::optional<kesh::Vec4f> nothing = drawnAreaOfRenderTarget(1);
        ASSERT_TRUE(nothing);
        EXPECT_TRUE(nothing->x >= nothing->z || nothing->y >= nothing->w) << "nothing was drawn there";
    }
    // Two targets were set, so there is no third to ask about.
    EXPECT_FALSE(drawnAreaOfRenderTarget(2));
    for (plim::SurfaceResource* target : targets)
        destroyColorBuffer(target);
}

TEST_F(RenderTargetTest, AScissorCutsDrawsToItsRectangleUntilCleared) {
    beginFrame();
    setScissor({100, 100, 50, 50});
    draw(plainShader(), {.corner = {0, 0}, .size = {640, 480}, .color = Color4b::RED});
    // Row 350 from the top is 129 from the bottom, within 100 to 150. The next pixel, at row 120,
    // would be inside if the rectangle were counted from the top, and x = 99 is one column too far
    // left.
    EXPECT_TRUE(looksLike(pixel(120, 350), {255, 0, 0})) << "inside, counted from the bottom as the viewport is";
    EXPECT_TRUE(looksLike(pixel(120, 120), {0, 0, 0}));
    EXPECT_TRUE(looksLike(pixel(99, 350), {0, 0, 0}));
    // The scissor outlasts the draw, so it is lifted before the second one, which then reaches the
    // whole screen.
    clearScissor();
    draw(plainShader(), {.corner = {0, 0}, .size = {640, 480}, .color = Color4b::GREEN});
    EXPECT_TRUE(looksLike(pixel(120, 120), {0, 255, 0}));
}

TEST_F(RenderTargetTest, TheOpaqueCopyAveragesTwoByTwo) {
    beginFrame();
    // One red pixel among three black ones averages to 255 / 4, or 64. It starts a pair in both
    // directions, so it lands at (50, 30), and the neighbour at (49, 30) must stay black.
    clearRect(100, 60, 1, 1, Color4f::RED, ClearFlags::Color);
    saveOpaqueRenderedSurface();
    EXPECT_EQ(getOpaqueRenderedSurface()->height, 240);
    // The copy is half as large in both directions, so at 320 by 240 one texel covers one pixel.
    draw(plainShader(getOpaqueRenderedSurface()), {.corner = {0, 240}, .size = {320, 240}});
    EXPECT_TRUE(looksLike(pixel(50, 30), {64, 0, 0}));
    EXPECT_TRUE(looksLike(pixel(49, 30), {0, 0, 0}));
}

// The green frame is finished first, so the display has something to keep. Drawing the snapshot
// must not replace it, although it goes through a begin and an end of its own.
TEST_F(RenderTargetTest, ASnapshotGoesToItsSurfaceAndNotToTheTv) {
    beginFrame(Color4f::GREEN);
    endFrame();
    plim::SurfaceResource snapshot;
    ASSERT_TRUE(createSnapshot(&snapshot, 64, 64));
    beginSnapshot();
    firstClearViewport(Color4f::RED, ClearFlags::All);
    endSnapshot(&snapshot);
    EXPECT_TRUE(looksLike(display().at(5, 5), {0, 255, 0}));

    beginFrame();
    draw(plainShader(&snapshot));
    EXPECT_TRUE(looksLike(pixel(5, 5), {255, 0, 0}));
    destroySnapshot(&snapshot);
}

// The glow passes draw with transforms and targets of their own. With nothing marked, the pixels,
// alpha included, as well as the projection, view and frustum planes must be what they were
// before.
TEST_F(RenderTargetTest, GlowThatNothingMarksLeavesEverythingAsItWas) {
    beginFrame();
    drawNoise();
    setPerspProjectionAndFrustum(60, 60, 1, 1, 100);
    setViewMatrixFromCamera(kesh::Quat4f::identity, {1, 2, 3});
    const Image before = frame();
    const auto transforms = [] {
        return std::tuple(gorel_internals::g_projectionMatrix, gorel_internals::g_viewMatrix, getWorldFrustum().planes);
    };
    const auto transformsBefore = transforms();

    ASSERT_TRUE(beginGlow());
    endGlow();
    EXPECT_TRUE(frame().pixels == before.pixels);
    EXPECT_TRUE(transforms() == transformsBefore);
}

TEST_F(RenderTargetTest, GlowOverTheCornerPutsTheFramesAlphaBack) {
    PixelShader glowing = plainShader();
    glowing.useMaterialColor = true;
    glowing.glow = 0.25f;
    // The alpha written is the constant's, and so the strength of the glow, and not that of the
    // vertex colour.
    glowing.stages[0].setAlpha(TevInput::Constant, TevOp::SelectA, TevInput::Zero);
    // Over the whole frame the mask is drawn apart from it; over a part, the frame's alpha is the mask and goes back
    // afterwards, and outside the viewport it marks what glows.
    for (const kesh::Vec4f& viewport : {kesh::Vec4f(0, 0, 640, 480), kesh::Vec4f(16, 8, 600, 460)}) {
        SCOPED_TRACE(viewport.z);
        const bool whole = viewport.z == 640;
        beginFrame();
        drawNoise();
        setViewport(viewport);
        // Taken after the noise and before the glow begins, so that a difference is due to the
        // glow alone.
        const Image before = frame();

        ASSERT_TRUE(beginGlow());
        // Over the corner in which the levels are drawn (the top left), and past it.
        draw(glowing, {.corner = {0, 180}, .size = {400, 300}});
        endGlow();
        const Image after = frame();
        int alphaChanged = 0, colourChanged = 0;
        for (std::size_t i = 0; i < before.pixels.size(); ++i) {
            alphaChanged += after.pixels[i].a != before.pixels[i].a;
            colourChanged += after.pixels[i].r != before.pixels[i].r;
        }
        EXPECT_EQ(alphaChanged, 0);
        // The mark covers 400 by 300 units, in the smaller viewport about 375 by 287 pixels.
        // Asking for half of 120,000 leaves room for noise pixels whose red is already at its
        // limit.
        EXPECT_GT(colourChanged, 400 * 300 / 2) << "the marked part glows";
        if (whole) {
            EXPECT_EQ(after.at(630, 470), before.at(630, 470)) << "far from the mark nothing glows";
        }
        endFrame();
    }
}

// The lamp is drawn normally first and then once more as a mark, in white. The centre lies deep
// inside, where the five levels still have their full value, so the sum there is exact up to the
// tolerance.
TEST_F(RenderTargetTest, GlowAddsFiveLevelsOfWhatIsMarkedAndSpreadsPastIt) {
    const Quad lamp{.corner = {96, 48}, .size = {448, 384}, .color = {40, 0, 0, 255}};
    PixelShader glowing = plainShader();
    glowing.useMaterialColor = true;
    glowing.glow = 0.25f;
    glowing.stages[0].setAlpha(TevInput::Constant, TevOp::SelectA, TevInput::Zero);

    for (int frameCount = 0; frameCount < 2; ++frameCount) {
        // Reset for both frames, so the check after the loop sees the second one alone: by then
        // the shaders and textures are there.
        platform::gx::resetCounters();
        beginFrame({0, 0, 0.5f, 1});
        draw(plainShader(), lamp);
        ASSERT_TRUE(beginGlow());
        draw(glowing, {lamp.corner, lamp.size});
        endGlow();

        const Image result = frame();
        EXPECT_TRUE(looksLike(result.at(320, 240), {140, 0, 0}, 4)) << "40 + 5 * 40 * sqrt(0.25)";
        // Pixel 80 is 16 to the left of the lamp's edge at 96, so its red can only have come from
        // the spread.
        EXPECT_GT(result.at(80, 240).r, 5);
        EXPECT_EQ(result.at(80, 240).b, result.at(0, 0).b) << "the background has no glow of its own";
        endFrame();
    }
    EXPECT_EQ(platform::gx::counters().shaderCompiles + platform::gx::counters().textureUploads, 0u);
}

// Makes a screen of its own, since the options are fixed when it is created. Glow and the opaque
// copy were not asked for and answer with false and null instead of failing.
TEST(RenderTarget, FeaturesExistOnlyWhenAskedFor) {
    DisplayOptions options;
    options.wantPreviousFrame = true;
    support::Screen screen(options);
    screen.beginFrame();
    EXPECT_FALSE(beginGlow());
    EXPECT_EQ(getOpaqueRenderedSurface(), nullptr);

    // Green spans x = 64 to 320. The finished frame is then shown at a tenth of its width, which
    // puts the right edge at 32, between the pixels 30 and 34 that are read.
    clearRect(64, 0, 256, 480, Color4f::GREEN, ClearFlags::Color);
    screen.endFrame();
    screen.beginFrame();
    draw(plainShader(getVideoSurface()));
    EXPECT_TRUE(looksLike(screen.pixel(30, 32), {0, 255, 0}));
    EXPECT_TRUE(looksLike(screen.pixel(34, 32), {0, 0, 0}));
}

}  // namespace
