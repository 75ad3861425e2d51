// Pictures in main memory, and PNG files of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    bool operator==(const Rgba8&) const = default;
};

/// Rows from the top down, without padding.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba8> pixels;

    Image() = default;
    Image(int width, int height, Rgba8 fill = {})
        : width(width), height(height), pixels(std::size_t(width) * height, fill) {}

    Rgba8& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    const Rgba8& at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

/// Returns false, after a line on standard error, when the file cannot be written (`writeWholeFile`): what stood at the
/// name stays as it was.
bool writePng(const std::string& path, const Image& image);

}  // namespace platform
