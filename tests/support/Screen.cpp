/*
 * Brings the render device up on an off-screen window, frames the scenes of a test and reads the
 * pixels back. Drawing goes between `beginFrame` and `endFrame`; `frame` shows the buffer in
 * between, `display` what was finished. The screen also owns the textures it makes, and
 * `looksLike` compares the colours read.
 */
#include "support/Screen.h"

#include "elem/gorel/Drawing.h"
#include "elem/gorel/Transforms.h"
#include "platform/Window.h"
#include "platform/gx/Graphics.h"

#include <algorithm>
#include <cstdlib>

// The plus signs turn the bytes into ints, which print as numbers and not as characters.
// GoogleTest finds this function through the namespace of Rgba8.
void platform::PrintTo(const Rgba8& color, std::ostream* out) {
    *out << '(' << +color.r << ", " << +color.g << ", " << +color.b << ", " << +color.a << ')';
}

namespace support {

gorel::DisplayOptions Screen::gameOptions() {
    gorel::DisplayOptions options;
    options.wantGlow = options.wantOpaqueSurface = true;
    return options;
}

Screen::Screen(const gorel::DisplayOptions& options) {
    platform::window::open(platform::window::Mode::OffScreen);
    platform::gx::setDrawsWithheld(false);
    gorel::initializeGorel(options, 1.0f);
    // Comes after the start-up, so that a test counts only its own work.
    platform::gx::resetCounters();
}

Screen::~Screen() {
    // Pending drawing still needs the device.
    gorel::drawing::flush();
    gorel::uninitializeGorel();
}

void Screen::beginFrame(const kesh::Color4f& background) {
    gorel::beginScene();
    const kesh::Vec2f size = gorel::getRenderBufferSize();
    gorel::setViewport({0, 0, size.x, size.y});
    gorel::firstClearViewport(background, gorel::ClearFlags::All);
    gorel::setDefaultFog();
    // Here y grows upwards, in the images downwards: in a buffer 480 high, what spans y 380 to 480
    // covers rows 0 to 99.
    gorel::setOrthoProjectionAndFrustum(0, size.x, 0, size.y, 1, -1);
    gorel::setViewMatrixFromCamera(kesh::Quat4f::identity, {});
    gorel::setWorldMatrix(kesh::Mat4f::identity);
}

void Screen::endFrame() {
    gorel::drawing::flush();
    gorel::endScene(true);
}

Image Screen::frame() const {
    gorel::drawing::flush();
    return platform::gx::readFrameBuffer();
}

Image Screen::display() const {
    return platform::gx::readDisplay();
}

void Screen::save(const std::string& path) const {
    Image image = frame();
    // Alpha left by blending would make parts of the picture see-through.
    for (Rgba8& pixel : image.pixels)
        pixel.a = 255;
    EXPECT_TRUE(writePng(path, image));
}

plim::SurfaceResource* Screen::makeSurface(std::span<const Image> frames, const mkdisc::SurfaceFormat& format) {
    // A deque keeps its elements in place as it grows at the end, so pointers handed out earlier
    // stay valid.
    return &layOutSurface(surfaces.emplace_back(), frames, format);
}

plim::SurfaceResource* Screen::makeSurface(const Image& image, const mkdisc::SurfaceFormat& format) {
    return makeSurface({&image, 1}, format);
}

plim::SurfaceResource* Screen::makeSurface(Rgba8 color) {
    return makeSurface(Image(4, 4, color));
}

testing::AssertionResult looksLike(Rgba8 actual, Rgba8 expected, int tolerance) {
    // The channel that is furthest off decides. With a tolerance of 2, (253, 1, 0) passes for
    // (255, 0, 0) and (252, 0, 0) does not.
    const int worst =
        std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g), std::abs(actual.b - expected.b)});
    if (worst <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(actual) << " is not "
                                       << testing::PrintToString(expected);
}

}  // namespace support
