/*
 * Packs RGBA pictures into tiled texture data. encodeLevel picks a store for the format, and
 * encodeWith calls it texel by texel, so a store sees only its tile and the texel's number there;
 * RGBA8 alone goes to the platform's tiler. For an indexed picture choosePalette has to come
 * first: its entries, decoded again, are what encodeLevel matches the colours against. halve works
 * on unpacked pictures, before any of this.
 */
#include "mkdisc/TexelEncoder.h"

#include "platform/BigEndian.h"

#include <algorithm>
#include <array>
#include <bit>
#include <unordered_map>

namespace mkdisc {
namespace {

using namespace platform::gx;
using Channels = std::array<std::uint8_t, 4>;

constexpr std::size_t kPaletteSize = 256;
constexpr int kHalfAlpha = 128;

// Rounds to the nearest step, so that 0 and 255 land on both ends exactly. With 5 bits, 250 gives
// (250 * 31 + 127) / 255 = 30, where dropping the low bits would give 31.
template <int Bits>
constexpr unsigned narrow(int channel) {
    return (channel * ((1 << Bits) - 1) + 127) / 255;
}

int brightness(Rgba8 color) {
    return (299 * color.r + 587 * color.g + 114 * color.b + 500) / 1000;
}

int coverage(Rgba8 color) {
    return (brightness(color) * color.a + 127) / 255;
}

int distanceSquared(Rgba8 x, Rgba8 y) {
    const int r = x.r - y.r, g = x.g - y.g, b = x.b - y.b, a = x.a - y.a;
    return r * r + g * g + b * b + a * a;
}

int nearest(std::span<const Rgba8> choices, Rgba8 color) {
    return std::ranges::min_element(choices, {}, [=](Rgba8 choice) { return distanceSquared(choice, color); }) -
           choices.begin();
}

/// Padding repeats the picture's last row and column.
Rgba8 clampedAt(const Image& image, int x, int y) {
    return image.at(std::min(x, image.width - 1), std::min(y, image.height - 1));
}

/// Calls `store(tile, texel number within the tile, colour)` for every texel, padding included.
template <typename Store>
Bytes encodeWith(TextureFormat format, const Image& image, Store store) {
    // The stores for I4 and compressed blocks OR their bits in, so they count on a buffer of
    // zeros.
    Bytes bytes(levelSize(format, image.width, image.height));
    const TileShape shape = tileShape(format);
    std::uint8_t* tile = bytes.data();
    // `tile` moves on with `left` and is never reset, so the tiles lie one after another. With
    // tiles 8 wide, a picture 10 wide has tiles at 0 and 8.
    for (int top = 0; top < image.height; top += shape.height)
        for (int left = 0; left < image.width; left += shape.width, tile += shape.bytes)
            for (int i = 0; i < shape.width * shape.height; ++i)
                store(tile, i, clampedAt(image, left + i % shape.width, top + i / shape.width));
    return bytes;
}

/// The end points are the two visible colours that lie farthest apart.
void compressBlock(const std::array<Rgba8, 16>& pixels, std::uint8_t* block) {
    const auto visible = [](Rgba8 pixel) { return pixel.a >= kHalfAlpha; };
    Rgba8 ends[2];
    // Starting at -1, and pairing each pixel with itself, lets a block of one visible colour set
    // both ends: its distance of 0 still counts as wider.
    int widest = -1;
    for (auto x = pixels.begin(); x != pixels.end(); ++x) {
        for (auto y = x; y != pixels.end(); ++y) {
            if (visible(*x) && visible(*y) && distanceSquared(*x, *y) > widest) {
                widest = distanceSquared(*x, *y);
                ends[0] = *x;
                ends[1] = *y;
            }
        }
    }

    // The order of the end points says whether the fourth colour is transparent.
    std::uint16_t first = encodeColor16(PaletteFormat::Rgb565, ends[0]),
                  second = encodeColor16(PaletteFormat::Rgb565, ends[1]);
    // first > second selects four opaque colours, anything else three and a transparent one. A
    // fully visible block with the ends 0x001F and 0xF800 is therefore swapped. Equal ends fall
    // under the three-colour case, where the shorter span below keeps visible pixels off the
    // transparent entry.
    if ((first > second) != std::ranges::all_of(pixels, visible))
        std::swap(first, second);
    Rgba8 colors[4];
    blockColors(first, second, colors);
    const std::span<const Rgba8> opaqueColors(colors, first > second ? 4 : 3);

    platform::storeBe(block, first);
    platform::storeBe(block + 2, second);
    // Four pixels share a byte, the first in its top bits: pixel 5 goes to byte 5, shifted by 4.
    // Index 3 is the transparent colour here, since a block with an unseen pixel has been left
    // with first <= second.
    for (int i = 0; i < 16; ++i)
        block[4 + i / 4] |= (visible(pixels[i]) ? nearest(opaqueColors, pixels[i]) : 3) << (6 - 2 * (i % 4));
}

Bytes compress(const Image& image) {
    // The four blocks of one tile, gathered from rows of eight texels. Texel 37 is x 5, y 4, so
    // slot 1 of block 3. A block's bottom right pixel comes last, when the other fifteen have been
    // overwritten too, so nothing needs clearing between tiles.
    std::array<Rgba8, 16> blocks[4];
    return encodeWith(TextureFormat::Compressed, image, [&](std::uint8_t* tile, int texel, Rgba8 color) {
        const int x = texel % 8, y = texel / 8, block = y / 4 * 2 + x / 4;
        blocks[block][y % 4 * 4 + x % 4] = color;
        if (x % 4 == 3 && y % 4 == 3)
            compressBlock(blocks[block], tile + 8 * block);
    });
}

Bytes encodeIndexed(const Image& image, std::span<const Rgba8> palette) {
    // Spares repeated colours the search through the whole palette.
    std::unordered_map<std::uint32_t, int> known;
    return encodeWith(TextureFormat::C8, image, [&](std::uint8_t* tile, int texel, Rgba8 color) {
        const auto [entry, isNew] = known.try_emplace(std::bit_cast<std::uint32_t>(color));
        if (isNew)
            entry->second = nearest(palette, color);
        tile[texel] = entry->second;
    });
}

/// Some of a picture's colours, and the channel in which they differ most.
struct ColorBox {
    // Needs at least one colour. On a tie the lower channel stays, and a box of one colour keeps
    // an extent of 0.
    explicit ColorBox(std::span<Channels> colors) : colors(colors) {
        for (int i = 0; i < 4; ++i) {
            const auto [low, high] = std::ranges::minmax(colors, {}, [=](const Channels& color) { return color[i]; });
            if (high[i] - low[i] > extent) {
                extent = high[i] - low[i];
                channel = i;
            }
        }
    }

    Rgba8 mean() const {
        Channels result;
        for (int i = 0; i < 4; ++i) {
            std::size_t sum = 0;
            for (const Channels& color : colors)
                sum += color[i];
            result[i] = (sum + colors.size() / 2) / colors.size();
        }
        return std::bit_cast<Rgba8>(result);
    }

    std::span<Channels> colors;
    int channel = 0;
    int extent = 0;
};

std::vector<Channels> distinctColors(PaletteFormat format, std::span<const Image> images) {
    // One flag for each 16-bit code. Colours are compared once encoded, so shades that the format
    // cannot tell apart take one place.
    std::vector<bool> seen(1 << 16);
    std::vector<Channels> colors;
    for (const Image& image : images) {
        for (Rgba8 pixel : image.pixels) {
            const std::uint16_t bits = encodeColor16(format, pixel);
            if (!seen[bits])
                colors.push_back(std::bit_cast<Channels>(decodeColor16(format, bits)));
            seen[bits] = true;
        }
    }
    return colors;
}

}  // namespace

std::uint16_t encodeColor16(PaletteFormat format, Rgba8 color) {
    constexpr unsigned kOpaque = 0x8000;
    const auto [r, g, b, a] = color;
    switch (format) {
    case PaletteFormat::IA8: return a << 8 | brightness(color);
    case PaletteFormat::Rgb565: return narrow<5>(r) << 11 | narrow<6>(g) << 5 | narrow<5>(b);
    case PaletteFormat::Rgb5A3: break;
    }
    // Alpha that rounds to 7 of 7, which means 237 and up, is dropped in favour of 5 bits a
    // channel. Lower alpha keeps 3 bits, with 4 a channel, and the clear top bit marks that form.
    if (narrow<3>(a) == narrow<3>(255))
        return kOpaque | narrow<5>(r) << 10 | narrow<5>(g) << 5 | narrow<5>(b);
    return narrow<3>(a) << 12 | narrow<4>(r) << 8 | narrow<4>(g) << 4 | narrow<4>(b);
}

std::vector<std::uint16_t> choosePalette(PaletteFormat format, std::span<const Image> images) {
    // Median cut: the box with the widest spread is split until there are enough.
    std::vector<Channels> colors = distinctColors(format, images);
    // The boxes are views into `colors`, which must not grow from here on.
    std::vector<ColorBox> boxes{ColorBox(colors)};
    while (boxes.size() < kPaletteSize) {
        ColorBox& widest = *std::ranges::max_element(boxes, {}, &ColorBox::extent);
        if (widest.extent == 0)
            break;
        // Copied, because `widest` is overwritten before the second half is taken. The reference
        // must not be used after emplace_back either, which may move the boxes. A spread above 0
        // means at least two colours, so neither half is empty.
        const std::span<Channels> both = widest.colors;
        std::ranges::stable_sort(both, {}, [&](const Channels& color) { return color[widest.channel]; });
        widest = ColorBox(both.first(both.size() / 2));
        boxes.emplace_back(both.subspan(both.size() / 2));
    }

    std::vector<std::uint16_t> entries;
    for (const ColorBox& box : boxes)
        entries.push_back(encodeColor16(format, box.mean()));
    return entries;
}

Bytes encodeLevel(TextureFormat format, const Image& image, std::span<const Rgba8> palette) {
    using Tile = std::uint8_t*;
    const auto encode = [&](auto store) { return encodeWith(format, image, store); };
    const auto encode16 = [&](PaletteFormat bits) {
        return encode(
            [=](Tile tile, int i, Rgba8 color) { platform::storeBe(tile + 2 * i, encodeColor16(bits, color)); });
    };
    switch (format) {
    case TextureFormat::I4:
        return encode(
            [](Tile tile, int i, Rgba8 color) { tile[i / 2] |= narrow<4>(coverage(color)) << (i % 2 ? 0 : 4); });
    case TextureFormat::I8: return encode([](Tile tile, int i, Rgba8 color) { tile[i] = coverage(color); });
    case TextureFormat::IA4:
        return encode(
            [](Tile tile, int i, Rgba8 color) { tile[i] = narrow<4>(color.a) << 4 | narrow<4>(brightness(color)); });
    case TextureFormat::IA8: return encode16(PaletteFormat::IA8);
    case TextureFormat::Rgb565: return encode16(PaletteFormat::Rgb565);
    case TextureFormat::C8: return encodeIndexed(image, palette);
    case TextureFormat::Compressed: return compress(image);
    case TextureFormat::Rgba8: break;
    }
    Bytes bytes(levelSize(format, image.width, image.height));
    tileRgba8(image.pixels.data(), image.width, image.height, bytes.data());
    return bytes;
}

Image halve(const Image& image) {
    Image half(levelExtent(image.width, 1), levelExtent(image.height, 1));
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            int red = 0, green = 0, blue = 0, alpha = 0, total = 0;
            for (int i = 0; i < 4; ++i) {
                const Rgba8 pixel = clampedAt(image, 2 * x + i % 2, 2 * y + i / 2);
                // At most 65281, so the weighted sums fit an int. One opaque red texel among three
                // clear black ones gives 255 * 65281 / 65284, rounded to 255, and an alpha of (255
                // + 2) / 4 = 64.
                const int weight = pixel.a * 256 + 1;  // where nothing is seen, all count alike
                red += pixel.r * weight;
                green += pixel.g * weight;
                blue += pixel.b * weight;
                alpha += pixel.a;
                total += weight;
            }
            const auto mean = [](int sum, int count) { return std::uint8_t((sum + count / 2) / count); };
            half.at(x, y) = {mean(red, total), mean(green, total), mean(blue, total), mean(alpha, 4)};
        }
    }
    return half;
}

}  // namespace mkdisc
