// The video interface: which TV is connected, its timing, and the picture on it.
#pragma once

#include "platform/Image.h"

#include <string>

namespace platform::video {

enum class TvFormat { Ntsc, Pal, Mpal, EuRgb60 };

/// How a picture is scanned out. The `vi` values place it in the TV's raster, which is 720 samples wide.
struct RenderMode {
    TvFormat format = TvFormat::Ntsc;
    bool progressive = false;
    int fbWidth = 640;
    int efbHeight = 480;  ///< lines drawn
    int xfbHeight = 480;  ///< lines shown
    int viXOrigin = 40;
    int viYOrigin = 0;
    int viWidth = 640;
    int viHeight = 480;
};

inline constexpr RenderMode kNtsc480Interlaced{};
inline constexpr RenderMode kNtsc480Progressive{.progressive = true};
inline constexpr RenderMode kMpal480Interlaced{.format = TvFormat::Mpal};
inline constexpr RenderMode kEuRgb60Interlaced{.format = TvFormat::EuRgb60};
inline constexpr RenderMode kPal528Interlaced{
    .format = TvFormat::Pal, .efbHeight = 528, .xfbHeight = 528, .viYOrigin = 23, .viHeight = 528};

struct Connection {
    TvFormat format = TvFormat::Ntsc;
    bool progressiveCable = true;
};

/// The TV that the console is plugged into. Usable before `main`.
const Connection& connection();
void setConnection(const Connection& connection);

/// Sets the retrace rate, and how much of the screen's height the picture covers.
void configure(const RenderMode& mode);
const RenderMode& currentMode();

/// Blanks the screen without losing the picture.
void setBlack(bool black);

/// Puts the picture last copied out by `gx::copyToDisplay` in the window, at 4:3.
void present();

/// Saves the picture last copied out as a PNG file; returns whether it was written.
bool saveScreenshot(const std::string& path);

}  // namespace platform::video
