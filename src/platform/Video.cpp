/*
 * Keeps the TV's connection, mode and blanking flag, and derives from them where in the window the
 * picture is shown. `configure` changes the mode and the retrace rate without redrawing, so a new
 * mode shows at the next `present`.
 */
#include "platform/Video.h"

#include "platform/Retrace.h"
#include "platform/Window.h"
#include "platform/gx/Graphics.h"

#include <algorithm>

namespace platform::video {
namespace {

constinit Connection s_connection;
constinit RenderMode s_mode;
bool s_black = false;

/// The screen is the largest centred 4:3 rectangle; a picture with fewer lines than the raster lies in its middle.
gx::Rect pictureArea(window::Size window) {
    // In a 1920x1080 window the width is min(1920, 1440) = 1440. An NTSC mode with a `viHeight` of
    // 448 then gets 1080 * 448 / 480 = 1008 lines, at x 240 and y 36.
    const RenderMode& fullMode = s_mode.format == TvFormat::Pal ? kPal528Interlaced : kNtsc480Interlaced;
    const int width = std::min(window.width, window.height * 4 / 3);
    const int height = width * 3 / 4 * s_mode.viHeight / fullMode.viHeight;
    return {(window.width - width) / 2, (window.height - height) / 2, width, height};
}

}  // namespace

const Connection& connection() {
    return s_connection;
}

void setConnection(const Connection& connection) {
    s_connection = connection;
}

void configure(const RenderMode& mode) {
    s_mode = mode;
    setRefreshPeriod(mode.format == TvFormat::Pal ? kRefreshPeriod50Hz : kRefreshPeriod60Hz);
}

const RenderMode& currentMode() {
    return s_mode;
}

void setBlack(bool black) {
    s_black = black;
    present();
}

void present() {
    gx::showDisplay(s_black ? gx::Rect{} : pictureArea(window::drawableSize()));
}

bool saveScreenshot(const std::string& path) {
    Image picture = gx::readDisplay();
    // Blanking leaves the stored picture alone, so the copy read back has to be blackened here to
    // match the screen.
    if (s_black)
        std::ranges::fill(picture.pixels, Rgba8{0, 0, 0, 255});
    return writePng(path, picture);
}

}  // namespace platform::video
