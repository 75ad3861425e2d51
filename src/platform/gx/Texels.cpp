/*
 * Converts between tiled big-endian texture memory and row-by-row RGBA8 pictures. Tiles follow one
 * another from left to right, then down, and those at the right and bottom edges are stored whole
 * even if the picture ends inside them. `forEachTexel` walks this layout for both directions:
 * `decodeLevel` gives it a reader for the format, and `tileRgba8` writes the layout that
 * `readRgba8` reads. The size functions share `tileShape` with the walk, so sizes and offsets
 * agree.
 */
#include "platform/gx/Texels.h"

#include "platform/BigEndian.h"

#include <algorithm>
#include <array>
#include <bit>

namespace platform::gx {
namespace {

using Byte = std::uint8_t;

/// An RGBA8 tile holds its alpha and red pairs first, and its green and blue pairs this far behind.
constexpr int kGreenBlueOffset = 32;

/// Widens a channel by repeating its bits, so that all ones become 255.
template <int Bits>
constexpr Byte widen(unsigned value) {
    // The mask lets callers pass a shifted word with higher bits still set. Three bits 101 become
    // 10110110, or 182; the last term matters only for such narrow channels.
    value = (value & ((1u << Bits) - 1)) << (8 - Bits);
    return Byte(value | value >> Bits | value >> 2 * Bits);
}

constexpr Rgba8 gray(Byte intensity, Byte alpha) {
    return {intensity, intensity, intensity, alpha};
}

// Integer division rounds down: 255 and 0 at five eighths give 159. The result is opaque whatever
// the inputs' alpha.
Rgba8 mix(Rgba8 a, Rgba8 b, int eighthsOfA) {
    const auto channel = [=](int x, int y) { return Byte((x * eighthsOfA + y * (8 - eighthsOfA)) / 8); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
}

/// Calls `visit(tile offset, x, y, texel number within the tile)` for each texel inside the picture.
template <typename Visit>
void forEachTexel(TileShape tile, int width, int height, Visit visit) {
    std::size_t offset = 0;
    for (int top = 0; top < height; top += tile.height) {
        for (int left = 0; left < width; left += tile.width, offset += tile.bytes) {
            // At width 10 with tiles 8 wide, the second tile visits 2 columns. Texel numbers still
            // count 8 to a row, and `offset` still moves on by a full tile.
            const int rows = std::min(tile.height, height - top);
            const int columns = std::min(tile.width, width - left);
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < columns; ++x)
                    visit(offset, left + x, top + y, y * tile.width + x);
        }
    }
}

template <typename Read>
Image decodeWith(TextureFormat format, const void* texels, int width, int height, Read read) {
    Image image(width, height);
    forEachTexel(tileShape(format), width, height, [&](std::size_t offset, int x, int y, int texel) {
        image.at(x, y) = read(static_cast<const Byte*>(texels) + offset, texel);
    });
    return image;
}

Rgba8 readI4(const Byte* tile, int texel) {
    // The first texel of each byte is in the high four bits; `widen` masks off the rest.
    const Byte intensity = widen<4>(tile[texel / 2] >> (texel % 2 ? 0 : 4));
    return gray(intensity, intensity);
}

Rgba8 readRgba8(const Byte* tile, int texel) {
    const Byte* pair = tile + 2 * texel;
    return {pair[1], pair[kGreenBlueOffset], pair[kGreenBlueOffset + 1], pair[0]};
}

/// A tile is 2 x 2 blocks of 8 bytes: two end points, then a byte of 2-bit indices for each of four rows.
Rgba8 readCompressed(const Byte* tile, int texel) {
    // Texel 29 is x = 5, y = 3, so it lies in the second block, at byte 8. Its index is in byte 7
    // of that block, shifted right by 4, as the leftmost texel has the top two bits.
    const int x = texel % 8, y = texel / 8;
    const Byte* block = tile + 8 * (y / 4 * 2 + x / 4);
    Rgba8 colors[4];
    blockColors(loadBe<std::uint16_t>(block), loadBe<std::uint16_t>(block + 2), colors);
    return colors[block[4 + y % 4] >> (6 - 2 * (x % 4)) & 3];
}

// The table has 256 entries whatever the palette's count, so any index byte stays in range.
// Without entries, or past the count, the colour is the value-initialised one.
std::array<Rgba8, 256> decodePalette(const Palette& palette) {
    std::array<Rgba8, 256> colors{};
    const auto* entries = static_cast<const Be<std::uint16_t>*>(palette.entries);
    const int count = entries ? std::min<int>(palette.count, colors.size()) : 0;
    for (int i = 0; i < count; ++i)
        colors[i] = decodeColor16(palette.format, entries[i]);
    return colors;
}

}  // namespace

TileShape tileShape(TextureFormat format) {
    switch (format) {
    case TextureFormat::I4:
    case TextureFormat::Compressed: return {8, 8, 32};
    case TextureFormat::I8:
    case TextureFormat::IA4:
    case TextureFormat::C8: return {8, 4, 32};
    case TextureFormat::IA8:
    case TextureFormat::Rgb565: return {4, 4, 32};
    case TextureFormat::Rgba8: break;
    }
    return {4, 4, 64};
}

std::size_t levelSize(TextureFormat format, int width, int height) {
    const TileShape tile = tileShape(format);
    // Rounds up to whole tiles: a 10 x 4 picture in I8 takes 2 columns and 1 row, 64 bytes.
    const std::size_t columns = (width + tile.width - 1) / tile.width;
    const std::size_t rows = (height + tile.height - 1) / tile.height;
    return columns * rows * tile.bytes;
}

int levelCount(int levels, int width, int height) {
    // The full chain down to 1 x 1 is the bit width of the longer side: 64 allows 7 levels. The 1
    // in the maximum keeps the upper bound from falling below the lower one for an empty picture.
    return std::clamp<int>(levels, 1, std::bit_width(unsigned(std::max({width, height, 1}))));
}

std::size_t texelsSize(TextureFormat format, int width, int height, int levels) {
    std::size_t size = 0;
    // Each level is rounded up by itself, so one smaller than a tile still takes a whole tile.
    for (int level = 0; level < levelCount(levels, width, height); ++level)
        size += levelSize(format, levelExtent(width, level), levelExtent(height, level));
    return size;
}

Rgba8 decodeColor16(PaletteFormat format, std::uint16_t bits) {
    constexpr std::uint16_t kOpaque = 0x8000;
    switch (format) {
    case PaletteFormat::IA8: return gray(Byte(bits), Byte(bits >> 8));
    case PaletteFormat::Rgb565: return {widen<5>(bits >> 11), widen<6>(bits >> 5), widen<5>(bits), 255};
    case PaletteFormat::Rgb5A3: break;
    }
    // The top bit chooses between opaque 5-bit channels and 4-bit channels with 3 bits of alpha.
    // 0x3F00 has it clear: red 15 becomes 255 and alpha 3 becomes 109.
    if (bits & kOpaque)
        return {widen<5>(bits >> 10), widen<5>(bits >> 5), widen<5>(bits), 255};
    return {widen<4>(bits >> 8), widen<4>(bits >> 4), widen<4>(bits), widen<3>(bits >> 12)};
}

void blockColors(std::uint16_t first, std::uint16_t second, Rgba8 (&colors)[4]) {
    colors[0] = decodeColor16(PaletteFormat::Rgb565, first);
    colors[1] = decodeColor16(PaletteFormat::Rgb565, second);
    // The order of the end points selects the mode, so they must not be swapped. Equal end points
    // take the second branch, where index 3 is transparent but keeps the midpoint's colour.
    if (first > second) {
        colors[2] = mix(colors[0], colors[1], 5);
        colors[3] = mix(colors[0], colors[1], 3);
    } else {
        colors[2] = colors[3] = mix(colors[0], colors[1], 4);
        colors[3].a = 0;
    }
}

Image decodeLevel(TextureFormat format, const void* texels, int width, int height, const Palette& palette) {
    const auto decode = [&](auto read) { return decodeWith(format, texels, width, height, read); };
    const auto decode16 = [&](PaletteFormat color) {
        return decode(
            [=](const Byte* tile, int i) { return decodeColor16(color, loadBe<std::uint16_t>(tile + 2 * i)); });
    };
    switch (format) {
    case TextureFormat::I4: return decode(readI4);
    case TextureFormat::I8: return decode([](const Byte* tile, int i) { return gray(tile[i], tile[i]); });
    case TextureFormat::IA4:
        return decode([](const Byte* tile, int i) { return gray(widen<4>(tile[i]), widen<4>(tile[i] >> 4)); });
    case TextureFormat::IA8: return decode16(PaletteFormat::IA8);
    case TextureFormat::Rgb565: return decode16(PaletteFormat::Rgb565);
    case TextureFormat::C8:
        // The palette is decoded once into the reader, not again for each texel.
        return decode([colors = decodePalette(palette)](const Byte* tile, int i) { return colors[tile[i]]; });
    case TextureFormat::Compressed: return decode(readCompressed);
    case TextureFormat::Rgba8: break;
    }
    return decode([](const Byte* tile, int i) { return readRgba8(tile, i); });
}

// `texels` needs room for whole tiles, as `levelSize` counts them. Texels of an edge tile outside
// the picture are not written and keep what was there.
void tileRgba8(const Rgba8* pixels, int width, int height, void* texels) {
    forEachTexel(tileShape(TextureFormat::Rgba8), width, height, [&](std::size_t offset, int x, int y, int texel) {
        const Rgba8 pixel = pixels[std::size_t(y) * width + x];
        Byte* pair = static_cast<Byte*>(texels) + offset + 2 * texel;
        pair[0] = pixel.a;
        pair[1] = pixel.r;
        pair[kGreenBlueOffset] = pixel.g;
        pair[kGreenBlueOffset + 1] = pixel.b;
    });
}

}  // namespace platform::gx
