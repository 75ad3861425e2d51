// A picture being painted. Positions are in texels from the top-left corner, so a texel's centre is at a half.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Vec.h"
#include "platform/Image.h"

#include <span>
#include <string_view>
#include <vector>

namespace mkdisc {

class Typeface;

class Canvas {
public:
    /// Starts out transparent.
    Canvas(int width, int height) : width(width), height(height), pixels(std::size_t(width) * height) {}

    const int width;
    const int height;

    kesh::Color4f& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }

    /// Lays a colour over a texel, by its alpha. Outside the picture nothing happens.
    void blend(int x, int y, kesh::Color4f color);

    /// Lays `colorAt(texel centre)` over every texel.
    template <typename ColorAt>
    void cover(ColorAt colorAt) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                blend(x, y, colorAt(kesh::Vec2f(x + 0.5f, y + 0.5f)));
    }

    /// Lines of UTF-8 text, together centred on `anchor.y`. `alignment` is the share of each line's width that lies
    /// left of `anchor.x`.
    void drawText(const Typeface& typeface, std::string_view text, kesh::Vec2f anchor, float alignment,
                  const kesh::Color4f& color);

    /// Transparent texels take their neighbours' colour, so that filtering leaves no dark fringe.
    platform::Image toImage() const;

private:
    kesh::Color4f colorAround(int x, int y) const;

    std::vector<kesh::Color4f> pixels;
};

// Distances from the edge of a shape, negative inside it.
float distanceToBox(kesh::Vec2f point, kesh::Vec2f corner, kesh::Vec2f size, float cornerRadius);
float distanceToSegment(kesh::Vec2f point, kesh::Vec2f start, kesh::Vec2f end);
float distanceToPolygon(kesh::Vec2f point, std::span<const kesh::Vec2f> corners);

/// A value from -1 to 1 that depends only on the arguments.
float hashNoise(int x, int y, int seed);
/// Smooth noise from -1 to 1 with features one unit wide, which repeats every `columns` x `rows` units.
float tilingNoise(kesh::Vec2f point, int columns, int rows, int seed);

}  // namespace mkdisc
