// The real render device, drawing off screen.
#pragma once

#include "elem/gorel/Device.h"
#include "mkdisc/SurfaceWriter.h"
#include "platform/Image.h"

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>

namespace platform {
void PrintTo(const Rgba8& color, std::ostream* out);
}

namespace support {

using platform::Image;
using platform::Rgba8;

/// The device is up while it lives, with glow and the opaque-scene copy as in the game.
///
///     screen.beginFrame();
///     gorel::drawing::setupShader(kesh::Color4f::RED, nullptr);
///     gorel::drawing::drawQuad(0, 380, 100, 100);
///     EXPECT_TRUE(support::looksLike(screen.pixel(50, 50), {255, 0, 0}));
class Screen {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    static gorel::DisplayOptions gameOptions();

    explicit Screen(const gorel::DisplayOptions& options = gameOptions());
    Screen(const Screen&) = delete;
    ~Screen();

    /// Begins a scene with a whole, cleared viewport and no fog. One unit is one pixel, from the bottom-left corner,
    /// and z runs from -1 (nearest) to 1.
    void beginFrame(const kesh::Color4f& background = kesh::Color4f::BLACK);
    void endFrame();

    /// What is in the frame buffer now, pending immediate drawing included; y counts down from the top.
    Image frame() const;
    Rgba8 pixel(int x, int y) const { return frame().at(x, y); }
    /// The last finished frame, as the TV shows it.
    Image display() const;
    /// Writes the frame buffer's colours to a PNG file.
    void save(const std::string& path) const;

    /// A texture that lives as long as the screen.
    plim::SurfaceResource* makeSurface(std::span<const Image> frames, const mkdisc::SurfaceFormat& format = {});
    plim::SurfaceResource* makeSurface(const Image& image, const mkdisc::SurfaceFormat& format = {});
    plim::SurfaceResource* makeSurface(Rgba8 color);

private:
    std::deque<mkdisc::RecordBuilder> surfaces;
};

/// A test that has a screen.
class ScreenTest : public testing::Test, public Screen {};

/// Compares red, green and blue, allowing for the rasteriser's rounding.
testing::AssertionResult looksLike(Rgba8 actual, Rgba8 expected, int tolerance = 2);

}  // namespace support
