/*
 * Bakes a typeface into one font record that carries its own texture. The glyph images are
 * rendered first, since their sizes decide the texture's height; packing then sets their places,
 * and both the texels and the texture coordinates are derived from those places. The order of the
 * images ties them to the character ranges. References to the font, its surface and its ranges are
 * used after later additions to the record, so the code counts on earlier parts of a record
 * staying where they are.
 */
#include "mkdisc/FontBaker.h"

#include "elem/records/FontResource.h"
#include "elem/records/SurfaceResource.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

namespace mkdisc {
namespace {

struct CharacterRange {
    int first;
    int count;
};
// The ranges are 0x20 to 0x7E and 0xA0 to 0xFF, 191 glyphs in all, which leaves out the control
// characters between them.
constexpr CharacterRange kLatin1[] = {{0x20, 95}, {0xA0, 96}};

/// Clear texels around each glyph, so that filtering never reaches its neighbour.
constexpr int kMargin = 1;
constexpr int kEmsPerRow = 10;
constexpr int kTileSide = 4;
constexpr std::size_t kTexelAlignment = 32;

// Rounds up to a power of two of at least one tile, so that a side is a whole number of tiles: 120
// gives 128, and 3 gives 4.
int textureSide(int atLeast) {
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(atLeast, kTileSide))));
}

/// Places the glyphs in rows, and returns the height that they take.
int pack(std::vector<GlyphImage>& images, int width) {
    int x = kMargin, y = kMargin, rowHeight = 0;
    for (GlyphImage& image : images) {
        // The margin on the right counts too: in a texture 128 wide, a glyph 10 wide still fits at
        // x = 117 but not at 118.
        if (x + image.width + kMargin > width) {
            x = kMargin;
            y += std::exchange(rowHeight, 0) + kMargin;
        }
        image.x = x;
        image.y = y;
        x += image.width + kMargin;
        rowHeight = std::max(rowHeight, image.height);
    }
    return y + rowHeight + kMargin;
}

/// White all over, with the glyphs in its alpha.
void writeTexture(RecordBuilder& record, plim::SurfaceResource& surface, const std::vector<GlyphImage>& images) {
    struct Texel {
        std::uint8_t alpha, intensity;
    };

    surface.reserved = 1;
    surface.encoding = plim::SurfaceEncoding::IA8;
    surface.frameCount = surface.imagesPerLevel = surface.mipCount = 1;
    record.link(surface.palette, nullptr);
    const auto texels = record.addArray<Texel>(std::size_t{surface.width} * surface.height, kTexelAlignment);
    record.link(surface.firstImage, texels.data());
    std::ranges::fill(texels, Texel{0, 0xFF});

    // Texels are stored tile by tile, 4 by 4, and by rows within a tile. At a width of 128, (5, 2)
    // lies in tile 1, at index (1 * 4 + 2) * 4 + 1 = 25.
    const auto texelAt = [&](int x, int y) -> Texel& {
        const int tile = y / kTileSide * (surface.width / kTileSide) + x / kTileSide;
        return texels[(tile * kTileSide + y % kTileSide) * kTileSide + x % kTileSide];
    };
    for (const GlyphImage& image : images) {
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x)
                texelAt(image.x + x, image.y + y).alpha = image.coverage[y * image.width + x];
        }
    }
}

// v runs from the glyph's bottom edge to its top, and yOffset belongs to the bottom edge as well:
// a top of 10 and a height of 13 give -3.
void writeGlyph(plim::FontResource::Glyph& glyph, const GlyphImage& image, const plim::SurfaceResource& surface) {
    const float width = surface.width;
    const float height = surface.height;
    glyph.uStart = image.x / width;
    glyph.uEnd = (image.x + image.width) / width;
    glyph.vStart = (image.y + image.height) / height;
    glyph.vEnd = image.y / height;
    glyph.xOffset = static_cast<std::int16_t>(image.left);
    glyph.yOffset = static_cast<std::int16_t>(image.top - image.height);
    glyph.width = static_cast<std::int16_t>(image.width);
    glyph.height = static_cast<std::int16_t>(image.height);
    glyph.advance = static_cast<std::int16_t>(image.advance);
}

}  // namespace

RecordBuilder bakeFont(const FontStyle& style) {
    const Typeface typeface(style);
    std::vector<GlyphImage> images;
    for (const CharacterRange& range : kLatin1) {
        for (int i = 0; i < range.count; ++i)
            images.push_back(typeface.render(range.first + i));
    }

    RecordBuilder record;
    auto& font = record.add<plim::FontResource>();
    font.ascent = typeface.ascent();
    font.height = typeface.ascent() + typeface.descent();
    font.lineGap = style.lineGap;
    font.rangeCount = std::ssize(kLatin1);
    auto range = record.addArray(font.ranges, std::size(kLatin1)).begin();

    auto& surface = record.add(font.texture);
    // The width has to be set before packing, which wraps its rows there.
    surface.width = static_cast<std::uint16_t>(textureSide(style.width * kEmsPerRow));
    surface.height = static_cast<std::uint16_t>(textureSide(pack(images, surface.width)));
    writeTexture(record, surface, images);

    // One iterator runs on through both ranges, so this loop must visit the characters in the
    // order in which they were rendered.
    auto image = images.begin();
    for (const CharacterRange& characters : kLatin1) {
        range->firstChar = static_cast<std::uint16_t>(characters.first);
        range->count = characters.count;
        for (plim::FontResource::Glyph& glyph : record.addArray(range++->glyphs, characters.count))
            writeGlyph(glyph, *image++, surface);
    }
    return record;
}

}  // namespace mkdisc
