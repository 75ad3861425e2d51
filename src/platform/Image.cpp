#include "platform/Image.h"

#include <png.h>

#include <cstdio>

namespace platform {

bool writePng(const std::string& path, const Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGBA;
    png.flags = PNG_IMAGE_FLAG_FAST;
    if (png_image_write_to_file(&png, path.c_str(), false, image.pixels.data(), 0, nullptr))
        return true;
    std::fprintf(stderr, "Cannot write the picture %s: %s\n", path.c_str(), png.message);
    return false;
}

}  // namespace platform
