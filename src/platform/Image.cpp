/*
 * Encodes a picture as PNG in memory and hands the finished bytes to `writeWholeFile`, so that a
 * failed encoding never touches the file.
 */
#include "platform/Image.h"

#include "platform/OutputFile.h"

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
    // Made in memory first: the library's own file writer removes the name when a write fails.
    std::vector<std::uint8_t> bytes;
    png_alloc_size_t size = 0;
    // Without a buffer the call only works out the size, and the second call fills the vector. The
    // row stride of 0 stands for rows without padding, as `Image` keeps them.
    if (png_image_write_to_memory(&png, nullptr, &size, false, image.pixels.data(), 0, nullptr)) {
        bytes.resize(size);
        if (!png_image_write_to_memory(&png, bytes.data(), &size, false, image.pixels.data(), 0, nullptr))
            bytes.clear();
    }
    // Empty once either call has failed; libpng then leaves its reason in `png.message`.
    if (bytes.empty()) {
        std::fprintf(stderr, "Cannot write the picture %s: %s\n", path.c_str(), png.message);
        return false;
    }
    bytes.resize(size);
    if (const std::string failure = writeWholeFile(path, bytes); !failure.empty()) {
        std::fprintf(stderr, "Cannot write the picture %s (%s); what stands at that name is left as it was.\n",
                     path.c_str(), failure.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
