// The console's texture encodings. Texels are stored in tiles of 32 bytes (64 for RGBA8), row by row; the
// details are in docs/formats.md.
#pragma once

#include "platform/Image.h"

#include <cstddef>
#include <cstdint>

namespace platform::gx {

enum class TextureFormat : std::uint8_t { I4, I8, IA4, IA8, Rgb565, Rgba8, C8, Compressed };
enum class PaletteFormat : std::uint8_t { IA8, Rgb565, Rgb5A3 };

struct Palette {
    const void* entries = nullptr;  ///< big-endian, 16 bits each
    int count = 0;
    PaletteFormat format = PaletteFormat::Rgb565;
};

struct TileShape {
    int width;
    int height;
    int bytes;
};

TileShape tileShape(TextureFormat format);

/// Bytes of one mip level, which is padded to whole tiles.
std::size_t levelSize(TextureFormat format, int width, int height);

/// Width or height of a mip level.
constexpr int levelExtent(int extent, int level) {
    return (extent >> level) > 1 ? extent >> level : 1;
}

/// The mip levels made of a picture of that size when `levels` are asked for: at least one, and no more than
/// halving the larger side makes.
int levelCount(int levels, int width, int height);

/// Bytes of `levelCount` levels, each after the one before.
std::size_t texelsSize(TextureFormat format, int width, int height, int levels);

/// Intensity appears in all four channels. Indices beyond the palette are transparent black.
Image decodeLevel(TextureFormat format, const void* texels, int width, int height, const Palette& palette = {});

/// Stores plain rows of pixels as an RGBA8 level of `levelSize` bytes.
void tileRgba8(const Rgba8* pixels, int width, int height, void* texels);

Rgba8 decodeColor16(PaletteFormat format, std::uint16_t bits);

/// The four colours that the indices of a compressed block choose from, given its two RGB565 end points.
void blockColors(std::uint16_t first, std::uint16_t second, Rgba8 (&colors)[4]);

}  // namespace platform::gx
