/*
 * Paints colours with alpha into a grid of floats and converts the result to an 8-bit image.
 * Texels are painted through one blending step that clamps the colour and ignores positions
 * outside the picture, so painting code need not clip. Text is first decoded and rendered into
 * lines of glyphs, because a line can only be aligned once its width is known. The distance and
 * noise functions keep no state and work without a canvas; they give numbers from which a texel's
 * colour can be made.
 */
#include "mkdisc/Canvas.h"

#include "elem/kesh/math/Truncate.h"
#include "mkdisc/Typeface.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace mkdisc {

using kesh::Color4f;
using kesh::Vec2f;

namespace {

// Decodes the text and renders its glyphs, split at newlines. Empty text is still one empty line,
// and a newline at the end adds another, which counts towards the height.
std::vector<std::vector<GlyphImage>> renderLines(const Typeface& typeface, std::string_view text) {
    std::vector<std::vector<GlyphImage>> lines(1);
    for (auto next = text.begin(); next != text.end();) {
        // The leading ones of a UTF-8 sequence's first byte count its bytes.
        const std::uint8_t first = *next++;
        const int length = std::countl_one(first);
        // The shift leaves just the payload bits. For 0xC3 0xA9 the length is 2, the mask 0x1f and
        // the first part 3; the loop then makes 3 << 6 | 0x29, which is 0xE9. A plain ASCII byte
        // has length 0 and keeps its seven bits.
        unsigned character = first & 0x7f >> length;
        for (int i = 1; i < length && next != text.end(); ++i)
            character = character << 6 | (*next++ & 0x3f);

        if (character == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(typeface.render(character));
    }
    return lines;
}

}  // namespace

void Canvas::blend(int x, int y, Color4f color) {
    color.setClamped();
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    Color4f& under = at(x, y);
    // Colours are stored without being multiplied by alpha, so the mix is divided by the joint
    // alpha. Half-transparent paint on an opaque texel weighs 0.5; on an empty one it weighs 1 and
    // keeps its full colour. When both are transparent there is nothing to divide by, and the
    // texel stays as it is.
    const float alpha = color.a + under.a * (1 - color.a);
    if (alpha > 0)
        under = {lerp(color.a / alpha, under.rgb(), color.rgb()), alpha};
}

void Canvas::drawText(const Typeface& typeface, std::string_view text, Vec2f anchor, float alignment,
                      const Color4f& color) {
    const auto lines = renderLines(typeface, text);
    const int lineHeight = typeface.ascent() + typeface.descent();
    // With an anchor at 50 and two lines of height 20, the block's top is at 30, and the first
    // baseline lies one ascent below.
    int baseline = kesh::truncateTo<std::int16_t>(anchor.y - lineHeight * lines.size() / 2.0f) + typeface.ascent();
    for (const auto& line : lines) {
        int extent = 0;
        for (const GlyphImage& glyph : line)
            extent += glyph.advance;
        int pen = kesh::truncateTo<std::int16_t>(anchor.x - extent * alignment);
        for (const GlyphImage& glyph : line) {
            // The coverage is stored row by row, `glyph.width` to a row. A glyph without coverage,
            // such as a space, skips the loop and only moves the pen.
            for (int i = 0; i < std::ssize(glyph.coverage); ++i)
                blend(pen + glyph.left + i % glyph.width, baseline - glyph.top + i / glyph.width,
                      color.withAlpha(color.a * glyph.coverage[i] / 255));
            pen += glyph.advance;
        }
        baseline += lineHeight;
    }
}

// Averages the up to nine texels around, weighted by alpha so that empty ones add nothing. The
// alpha returned is 0: the texel stays invisible and only lends its colour to filtering.
Color4f Canvas::colorAround(int x, int y) const {
    kesh::Color3f sum;
    float weight = 0;
    for (int row = std::max(y - 1, 0); row < std::min(y + 2, height); ++row) {
        for (int column = std::max(x - 1, 0); column < std::min(x + 2, width); ++column) {
            const Color4f& pixel = pixels[std::size_t(row) * width + column];
            sum += pixel.rgb() * pixel.a;
            weight += pixel.a;
        }
    }
    return {weight > 0 ? sum * (1 / weight) : sum, 0};
}

platform::Image Canvas::toImage() const {
    // Adding a half rounds to the nearest step: 0.5 becomes 128.
    const auto byte = [](float channel) { return std::uint8_t(kesh::saturate(channel) * 255 + 0.5f); };
    platform::Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color4f& pixel = pixels[std::size_t(y) * width + x];
            // blend never leaves a texel changed but without alpha, so comparing with the default
            // colour finds those that it has not painted.
            const Color4f color = pixel == Color4f() ? colorAround(x, y) : pixel;
            image.at(x, y) = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
        }
    }
    return image;
}

float distanceToBox(Vec2f point, Vec2f corner, Vec2f size, float cornerRadius) {
    const Vec2f offset = point - corner - size / 2;
    // A radius above half the shorter side would turn the box inside out.
    const float radius = std::min({cornerRadius, size.x / 2, size.y / 2});
    const float x = std::fabs(offset.x) - size.x / 2 + radius, y = std::fabs(offset.y) - size.y / 2 + radius;
    // Measures to a box shrunk by the radius, then takes the radius off. For a 10 x 10 box with
    // radius 2, a point 2 to the right of a side's middle gives 4 + 0 - 2 = 2, and the centre
    // gives 0 - 3 - 2 = -5.
    return Vec2f(std::max(x, 0.0f), std::max(y, 0.0f)).length() + std::min(std::max(x, y), 0.0f) - radius;
}

// Clamping the projection to 0..1 makes points beyond an end measure to that end. The ends must
// differ, as their squared distance is the divisor. A segment has no inside, so the result is not
// negative.
float distanceToSegment(Vec2f point, Vec2f start, Vec2f end) {
    const Vec2f along = end - start;
    return distance(point, start + along * kesh::saturate(dot(point - start, along) / along.lengthSquared()));
}

float distanceToPolygon(Vec2f point, std::span<const Vec2f> corners) {
    float nearest = std::numeric_limits<float>::max();
    bool inside = false;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Vec2f a = corners[i], b = corners[(i + 1) % corners.size()];
        nearest = std::min(nearest, distanceToSegment(point, a, b));
        // Counts the edges crossed by a ray to the right; an odd number means inside. Testing with
        // > on both ends counts a corner shared by two edges once, and skips level edges, which
        // would divide by zero.
        if ((a.y > point.y) != (b.y > point.y) && point.x < a.x + (b.x - a.x) * (point.y - a.y) / (b.y - a.y))
            inside = !inside;
    }
    return inside ? -nearest : nearest;
}

float hashNoise(int x, int y, int seed) {
    std::uint32_t bits = x * 0x9e3779b1u ^ y * 0x85ebca77u ^ (seed + 1u) * 0xc2b2ae3du;
    bits = (bits ^ bits >> 15) * 0x2c1b3c6du;
    bits = (bits ^ bits >> 12) * 0x297a2d39u;
    // The upper 16 bits run from 0 to 65535, which this maps to exactly -1 to 1.
    return (bits >> 16) / 32767.5f - 1;
}

float tilingNoise(Vec2f point, int columns, int rows, int seed) {
    const int left = int(point.x), top = int(point.y);
    // The remainder makes the pattern repeat: with 4 columns, a point at 3.5 lies between corners
    // 3 and 0. The point must not be negative, since the casts round towards zero and a negative
    // remainder would name other corners.
    const auto corner = [=](int x, int y) { return hashNoise((left + x) % columns, (top + y) % rows, seed); };
    // Flat at both ends, so that neighbouring cells meet without a crease.
    const auto ease = [](float t) { return t * t * (3 - 2 * t); };
    const float across = ease(point.x - left);
    return kesh::lerp(ease(point.y - top), kesh::lerp(across, corner(0, 0), corner(1, 0)),
                      kesh::lerp(across, corner(0, 1), corner(1, 1)));
}

}  // namespace mkdisc
