/*
 * Tests the display device by drawing small scenes and reading back pixels, counters and video
 * modes. The screen tests open a frame or scene, draw quads, and look either at the frame buffer
 * while it is being drawn or at the display after the frame has ended. The remaining tests cover
 * gamma codes, verifier messages, display options and the view frustum without drawing. Much of
 * the state is global, such as the connection, the list of displays and the projection, so some
 * tests restore it or allow for what earlier runs left.
 */
#include "Quads.h"

#include "elem/gorel/Transforms.h"
#include "elem/kesh/task/Scheduler.h"
#include "platform/Retrace.h"
#include "platform/gx/Graphics.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string_view>

namespace {

using namespace gorel;
using namespace quads;
namespace gx = platform::gx;
namespace video = platform::video;
using kesh::Color4f;
using support::looksLike;
using support::Rgba8;
using Type = DisplayOptions::BasicDisplayType;
using DeviceTest = support::ScreenTest;

// Pixels are read from the top of a 480-line buffer, so a viewport 200 high that starts 100 from
// the bottom covers rows 480 - 300 = 180 to 379, and columns 10 to 309.
TEST_F(DeviceTest, TheViewportCountsFromTheBottomAndBoundsDrawsAndClears) {
    beginFrame();
    setViewport(10, 100, 300, 200);
    clearViewport(Color4f::GREEN, ClearFlags::Color);
    // Two opposite corners at full 255 add up to 510. The sum of 0 below shows that the pixels
    // just outside are untouched.
    EXPECT_EQ(pixel(10, 180).g + pixel(309, 379).g, 510);
    EXPECT_EQ(pixel(9, 180).g + pixel(10, 179).g + pixel(310, 379).g + pixel(309, 380).g, 0);

    // The quad is far wider than the viewport and starts at 240 of 480 units, which is half-way
    // up. Red should thus fill only the upper 100 rows, 180 to 279, without spilling out.
    draw(plainShader(), {.corner = {-999, 240}, .size = {1999, 999}, .color = kesh::Color4b::RED});
    EXPECT_EQ(pixel(10, 180).r + pixel(309, 279).r, 510);
    EXPECT_EQ(pixel(9, 180).r + pixel(10, 179).r + pixel(309, 280).r, 0);
}

// The clear may write only alpha and the draw only colour. A clear that ignored the mask would
// turn (100, 100), outside the quad, white; a draw that ignored it would change the alpha at (32,
// 32).
TEST_F(DeviceTest, TheWriteMaskHoldsForDrawsAndClears) {
    beginFrame();
    setColorWriteMask(ColorWriteMask::Alpha);
    clearViewport({1, 1, 1, 0}, ClearFlags::Color);
    setColorWriteMask(ColorWriteMask::Color);
    draw(plainShader());
    EXPECT_EQ(pixel(100, 100), (Rgba8{0, 0, 0, 0}));
    EXPECT_EQ(pixel(32, 32), (Rgba8{255, 255, 255, 0}));
}

TEST_F(DeviceTest, TheFirstClearIsSkippedOnlyWhileTheBufferIsAsTheLastFrameLeftIt) {
    // Tells a real clear from a skipped one by whether the count of frame buffer writes moves.
    const auto clears = [](const Color4f& color, ClearFlags flags) {
        const auto before = gx::frameBufferWrites();
        firstClearViewport(color, flags);
        return gx::frameBufferWrites() != before;
    };
    beginFrame(Color4f::BLUE);
    draw(plainShader());
    endFrame();
    EXPECT_TRUE(looksLike(display().at(32, 32), {255, 255, 255}));

    beginScene();
    EXPECT_FALSE(clears(Color4f::RED, ClearFlags::Depth));
    // The last frame began with blue, so the buffer is already blue again. The pixel check proves
    // it, since the white quad was at this place.
    EXPECT_FALSE(clears(Color4f::BLUE, ClearFlags::All));
    EXPECT_TRUE(looksLike(pixel(32, 32), {0, 0, 255}));
    // A level clears to black before its renderer asks for the sky's colour.
    EXPECT_TRUE(clears(Color4f::BLACK, ClearFlags::All));
    // The same blue that was skipped above must now be drawn, because the black clear has changed
    // the buffer.
    EXPECT_TRUE(clears(Color4f::BLUE, ClearFlags::All));
    endScene(true);

    // An empty scene that asks for no first clear, to show that the following one cannot count on
    // a cleared buffer.
    beginScene();
    endScene(true);
    beginScene();
    EXPECT_TRUE(clears(Color4f::BLUE, ClearFlags::All)) << "a frame without a first clear does not clear at its end";
}

TEST_F(DeviceTest, ADisplayChangeReachesLayoutDrawingAndTvInTurn) {
    EXPECT_FLOAT_EQ(kesh::getSystemScheduler().getFrameRate(), 59.94f);
    const auto retraces = platform::getRetraceCount();
    // Both passes compare with the count taken before the loop: the first frame ends without
    // waiting for a retrace, the second waits for one.
    for (int waits : {0, 1}) {
        beginFrame();
        endFrame();
        EXPECT_EQ(platform::getRetraceCount() - retraces, waits);
    }

    DisplayOptions pal = getNextDisplay();
    pal.set(Type::Pal);
    setNextDisplay(pal);
    // Heights of the update buffer, the render buffer and the TV mode. The change from 480 to 528
    // lines moves one stage further with each frame, so a frame laid out for one height is never
    // drawn or shown at another.
    for (const std::array<int, 3> expected : {std::array{528, 480, 480}, {528, 528, 480}, {528, 528, 528}}) {
        beginFrame(Color4f::RED);
        endFrame();
        EXPECT_EQ(
            (std::array{int(getUpdateBufferSize().y), int(getRenderBufferSize().y), video::currentMode().viHeight}),
            expected);
    }
    // A 50 Hz display gives 1 / 50 = 0.02 seconds.
    EXPECT_FLOAT_EQ(getUpdateRefreshPeriod(), 0.02f);
    EXPECT_EQ(platform::getRefreshPeriod(), platform::kRefreshPeriod50Hz);
    // Row 527 exists only in the taller picture, so red there shows that the added lines reach the
    // display.
    EXPECT_TRUE(looksLike(display().at(639, 527), {255, 0, 0}));
}

// A withheld draw still counts as a call but must not compile or upload anything, and even the
// blue clear stays off the display. The same shader is then drawn for real, which would go wrong
// if the withheld frame had marked its work as done.
TEST_F(DeviceTest, WithheldFramesAreCountedButNotDrawnAndLeaveNoTrace) {
    const PixelShader shader = plainShader(makeSurface({0, 255, 0, 255}));
    gx::setDrawsWithheld(true);
    beginFrame(Color4f::BLUE);
    draw(shader);
    endFrame();
    EXPECT_EQ(gx::counters().drawCalls, 1u);
    EXPECT_EQ(gx::counters().shaderCompiles + gx::counters().textureUploads, 0u);
    EXPECT_TRUE(looksLike(display().at(32, 32), {0, 0, 0}));

    gx::setDrawsWithheld(false);
    beginFrame(Color4f::BLUE);
    draw(shader);
    endFrame();
    EXPECT_TRUE(looksLike(display().at(32, 32), {0, 255, 0}));
    EXPECT_TRUE(looksLike(display().at(99, 99), {0, 0, 255}));
}

TEST_F(DeviceTest, AScreenshotSaysWhetherItWasWritten) {
    // The process number keeps test runs at the same time from sharing a file.
    const std::string path = testing::TempDir() + "screenshot" + std::to_string(getpid()) + ".png";
    EXPECT_TRUE(video::saveScreenshot(path));
    // A path that goes through a regular file cannot be created, so this write has to fail.
    EXPECT_FALSE(video::saveScreenshot(path + "/below a file.png"));
    // `remove` returns true only if there was a file, which confirms the first result.
    EXPECT_TRUE(std::filesystem::remove(path));
}

// A value between two codes takes the lower one, so 2.0 gives 1.7, and a value below them all
// takes the lowest. 1.6995 still counts as 1.7, so a tiny shortfall does not drop it to 1.0.
TEST(Device, GammaFallsToTheCodeBelow) {
    using enum GammaCode;
    for (const auto& [gamma, code] : {std::pair{0.5f, Gamma10}, {1.6995f, Gamma17}, {2.0f, Gamma17}, {2.5f, Gamma22}}) {
        setGamma(gamma);
        EXPECT_EQ(getGammaCode(), code) << gamma;
    }
}

// Lines break at 80 columns: the prefix "GXvf/7 SEVERE: " takes 15 and the message 65, so "bc"
// moves to a new line, indented by 15. Of three equal warnings one is printed and two are counted.
TEST(Device, VerifierWarningsWrapAndTheirRepeatsAreCounted) {
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i)
        verifyCallback(1, 7, std::string(65, 'a').append("bc").c_str());
    // A different warning ends the run of repeats and brings out their count. Its level, 9, has no
    // name.
    verifyCallback(9, 8, "d");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "GXvf/7 SEVERE: " + std::string(65, 'a') + "\n" +
                                                          std::string(15, ' ') +
                                                          "bc\n   ... 2 duplicates suppressed\nGXvf/8 <unknown>: d\n");
}

TEST(DisplayOptions, PictureShapesAndTheirVideoSetUps) {
    struct Case {
        Type type;
        bool letterbox;
        int height, viXOrigin, viYOrigin, viWidth;
        float aspect, frequency;
    };
    // Letterboxing 480 lines leaves 360, and the picture moves down by (480 - 360) / 2 = 60. For
    // PAL it leaves 432 of 528, so 48 is added to the usual origin of 23.
    const Case cases[] = {{Type::Default, false, 480, 35, 0, 650, 585, 59.94f},
                          {Type::Ntsc, true, 360, 35, 60, 650, 585, 59.94f},
                          {Type::Pal, true, 432, 35, 23 + 48, 650, 7085, 50},
                          {Type::Dtv480p, false, 480, 0, 0, 720, 864, 59.94f},
                          {Type::Dtv480p, true, 360, 0, 60, 720, 648, 59.94f}};
    for (const Case& expected : cases) {
        DisplayOptions options;
        ASSERT_TRUE(options.set(expected.type));
        options.setLetterbox(expected.letterbox);
        gorel_internals::GamecubeDisplayOptions display;
        // The result is the frame's size in bytes at two per pixel, for example 640 * 2 * 480 =
        // 614400.
        EXPECT_EQ(setGamecubeDisplay(options, &display), 640 * 2 * expected.height);
        const video::RenderMode& mode = display.renderMode;
        EXPECT_EQ(std::tie(mode.viHeight, mode.viXOrigin, mode.viYOrigin, mode.viWidth, options.pixelAspect.x,
                           display.refreshFrequency),
                  std::tie(expected.height, expected.viXOrigin, expected.viYOrigin, expected.viWidth, expected.aspect,
                           expected.frequency));
    }
}

TEST(DisplayOptions, RefusalsChangeNothing) {
    // Under this connection both digital types are refused. It is global, so it is put back to the
    // default before going on.
    video::setConnection({video::TvFormat::Pal, false});
    DisplayOptions options;
    EXPECT_FALSE(options.set(Type::Dtv480p) || options.set(Type::Dtv720p));
    video::setConnection({});
    // 700 is too wide and 600 too high. Each call has one good value, which must not be kept
    // either, as the next check shows.
    EXPECT_FALSE(options.setBufferSize(700, 480) || options.setBufferSize(512, 600));
    EXPECT_EQ(std::pair(options.bufferWidth, options.bufferHeight), std::pair(640, 528));
    EXPECT_TRUE(options.setBufferSize(512, 448));
    // The letterbox height follows the buffer: 448 * 3 / 4 = 336.
    EXPECT_EQ(options.letterboxHeight, 336);
}

TEST(DisplayOptions, AModeIsListedOnce) {
    const RegisteredDisplayOption* list;
    int before, after;
    // `list` is captured by reference, so this counts in whichever list was fetched last.
    const auto listed = [&](int count) {
        return std::ranges::count_if(std::span(list, static_cast<std::size_t>(count)),
                                     [](const RegisteredDisplayOption& option) {
                                         return std::string_view(option.name) == "PAL letterbox";
                                     });
    };
    getPossibleDisplays(&list, &before);
    // The list lasts as long as the program, so an earlier run of the test may have put the mode there.
    const bool listedBefore = listed(before) > 0;
    // A type that cannot be registered returns 0 and adds no entry, which the count below
    // confirms.
    EXPECT_EQ(registerPossibleDisplay(Type::Dtv1080i, false, false), 0);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(registerPossibleDisplay(Type::Pal, true, true), 640 * 528 * 2) << "anamorphic wins";
    getPossibleDisplays(&list, &after);
    // Registering the mode twice adds one entry at most, or none if an earlier run had added it.
    ASSERT_EQ(after, before + (listedBefore ? 0 : 1));
    EXPECT_EQ(listed(after), 1);
    EXPECT_EQ(gorel_internals::largestPossibleFrame().height, 528);
}

TEST(Transforms, TheFrustumFitsInsideBothAnglesAndFollowsTheCamera) {
    // The planes face inwards, and a point on a plane counts as inside. The frustum is fetched
    // anew for each point because the setters change it globally.
    const auto sees = [](const Vec3f& point) {
        return std::ranges::all_of(getWorldFrustum().usedPlanes(),
                                   [&](auto plane) { return plane.signedDistance(point) >= 0; });
    };
    // From (10, 0, 0) along +y, with z up; tan 30° * 100 = 57.7.
    setPerspProjectionAndFrustum(90, 60, 1, 5, 200);
    setViewMatrixFromCamera({0.70710678f, 0, 0, 0.70710678f}, {10, 0, 0});
    // The narrower angle bounds both directions: at y = 100, x may reach 10 + 57.7 = 67.7, where
    // 45° would have allowed 110. A point at distance 1 is inside although 5 is passed as a
    // distance, while the far limit of 200 does hold.
    for (const Vec3f inside : {Vec3f(67, 100, 57), Vec3f(-47, 100, -57), Vec3f(10, 1, 0), Vec3f(10, 199, 0)})
        EXPECT_TRUE(sees(inside));
    for (const Vec3f outside :
         {Vec3f(68, 100, 0), {-48, 100, 0}, {10, 100, 58}, {10, 100, -58}, {10, -1, 0}, {10, 201, 0}})
        EXPECT_FALSE(sees(outside));

    // The box replaces the perspective planes, so points just within and just beyond x = -320 now
    // differ.
    setOrthoProjectionAndFrustum(-320, 320, -240, 240, 1, -1);
    setViewMatrixFromCamera(kesh::Quat4f::identity, {});
    EXPECT_TRUE(sees({-319, 239, 0.875f}));
    EXPECT_FALSE(sees({-321, 0, 0}));
}

}  // namespace
