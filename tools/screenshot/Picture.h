// A screenshot read into memory, for the tools that measure what the game drew.
#pragma once

#include <png.h>

#include <compare>
#include <cstdio>
#include <vector>

namespace screenshot {

struct Rgb {
    int r, g, b;
    auto operator<=>(const Rgb&) const = default;
};

struct Picture {
    unsigned width = 0, height = 0;
    std::vector<unsigned char> rgb;
    Rgb at(unsigned x, unsigned y) const {
        const unsigned char* p = &rgb[(y * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

/// Reads a PNG file as 8-bit RGB; says why on standard error, after `tool`'s name, when it cannot.
inline bool load(const char* tool, const char* path, Picture& picture) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path)) {
        png.format = PNG_FORMAT_RGB;
        picture.width = png.width;
        picture.height = png.height;
        picture.rgb.resize(PNG_IMAGE_SIZE(png));
        if (png_image_finish_read(&png, nullptr, picture.rgb.data(), 0, nullptr))
            return true;
    }
    std::fprintf(stderr, "%s: cannot read %s: %s\n", tool, path, png.message);
    return false;
}

}  // namespace screenshot
