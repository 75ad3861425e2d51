/*
 * Turns a description into a picture: an optional function of the position sets every texel first,
 * then a list of steps paints over the result in order. The first item of a step selects its
 * painter, which reads its own options and works on the shared Canvas. Rectangles, circles, lines
 * and polygons differ only in a signed distance function, negative inside, which one common
 * routine turns into coverage.
 */
#include "mkdisc/Painting.h"

#include "mkdisc/Canvas.h"
#include "mkdisc/FontWriter.h"
#include "mkdisc/Typeface.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace mkdisc {
namespace {

using kesh::Color4f;
using kesh::Vec2f;

// Eight noise octaves multiply a cell count by at most 128, so this bound keeps the products
// within 1024 * 128 = 131072, well inside an int.
constexpr int kMaxCells = 1024;
constexpr int kMaxTextSize = 512;

Color4f shaded(const Color4f& color, float change) {
    return {color.rgb() * (1 + change), color.a};
}

/// `{columns, rows}`, or one number for both.
std::array<int, 2> readCells(const Value& cells) {
    if (cells.isTable())
        return {cells.at(1).inRange(1, kMaxCells), cells.at(2).inRange(1, kMaxCells)};
    const int count = cells.inRange(1, kMaxCells);
    return {count, count};
}

/// The position in a grid of so many cells over the whole picture.
Vec2f inCells(const Canvas& canvas, Vec2f point, int columns, int rows) {
    // The whole part of a coordinate is the cell's index, the fraction the place inside it: x = 40
    // on a canvas 64 wide with 4 columns gives 2.5, the middle of column 2.
    return {point.x * columns / canvas.width, point.y * rows / canvas.height};
}

/// Paints where `distanceTo` is negative: all of it, or an `outline` just inside its edge. The edge fades over `soft`
/// texels.
template <typename Distance>
void paintShape(Canvas& canvas, const Value& step, Distance distanceTo) {
    const auto color = step["color"].as<Color4f>();
    const auto outline = step["outline"].as<std::optional<float>>();
    // The lower limit keeps the division below defined when `soft` is 0, which then gives a
    // practically hard edge.
    const float softness = std::max(step["soft"].orElse(1.0f), 1e-3f);
    canvas.cover([&](Vec2f point) {
        float distance = distanceTo(point);
        // The larger of two distances is the intersection of their shapes. With an outline of 3, a
        // depth of 1 gives max(-1, -2) = -1 and is painted, while a depth of 5 gives max(-5, 2) =
        // 2 and stays clear.
        if (outline)
            distance = std::max(distance, -distance - *outline);
        // The fade is centred on the edge: with a softness of 2, a distance of -1 gives full
        // alpha, 0 gives half and 1 gives none.
        return color.withAlpha(color.a * kesh::saturate(0.5f - distance / softness));
    });
}

void paintFill(Canvas& canvas, const Value& step) {
    step.expectKeys({"color"});
    canvas.cover([color = step["color"].as<Color4f>()](Vec2f) { return color; });
}

void paintGradient(Canvas& canvas, const Value& step) {
    step.expectKeys({"from", "to", "direction"});
    using Ramp = float (*)(Vec2f);
    constexpr Ramp kDown = [](Vec2f uv) { return uv.y; };
    constexpr Ramp kRight = [](Vec2f uv) { return uv.x; };
    // Reaches 1 at the middle of each side; the corners come to about 1.41, which the saturate
    // below cuts to 1.
    constexpr Ramp kOutwards = [](Vec2f uv) { return 2 * distance(uv, {0.5f, 0.5f}); };
    const Ramp ramp = step["direction"].choice({{"down", kDown}, {"right", kRight}, {"outwards", kOutwards}}, kDown);
    const auto from = step["from"].as<Color4f>(), to = step["to"].as<Color4f>();
    canvas.cover([&](Vec2f point) { return lerp(kesh::saturate(ramp(inCells(canvas, point, 1, 1))), from, to); });
}

void paintRect(Canvas& canvas, const Value& step) {
    step.expectKeys({"box", "radius", "color", "outline", "soft"});
    const auto box = step["box"].orElse(kesh::Vec4f(0, 0, canvas.width, canvas.height));
    const float radius = step["radius"].orElse(0.0f);
    paintShape(canvas, step, [=](Vec2f point) { return distanceToBox(point, {box.x, box.y}, {box.z, box.w}, radius); });
}

void paintCircle(Canvas& canvas, const Value& step) {
    step.expectKeys({"at", "radius", "color", "outline", "soft"});
    const Vec2f center = step["at"].orElse(Vec2f(canvas.width, canvas.height) / 2);
    const float radius = step["radius"].as<float>();
    paintShape(canvas, step, [=](Vec2f point) { return distance(point, center) - radius; });
}

void paintLine(Canvas& canvas, const Value& step) {
    step.expectKeys({"points", "width", "color", "soft"});
    const auto points = step["points"].as<std::vector<Vec2f>>();
    if (points.size() < 2)
        step["points"].fail("a line needs two points");
    const float halfWidth = step["width"].orElse(1.0f) / 2;
    // The least distance merges the segments into one shape before anything is painted, so a
    // translucent line is no denser where segments meet or cross. Subtracting half the width gives
    // round ends and joints.
    paintShape(canvas, step, [&](Vec2f point) {
        float nearest = distanceToSegment(point, points[0], points[1]);
        for (std::size_t i = 2; i < points.size(); ++i)
            nearest = std::min(nearest, distanceToSegment(point, points[i - 1], points[i]));
        return nearest - halfWidth;
    });
}

void paintPolygon(Canvas& canvas, const Value& step) {
    step.expectKeys({"points", "color", "outline", "soft"});
    const auto points = step["points"].as<std::vector<Vec2f>>();
    if (points.size() < 3)
        step["points"].fail("a polygon needs three points");
    paintShape(canvas, step, [&](Vec2f point) { return distanceToPolygon(point, points); });
}

void paintChecker(Canvas& canvas, const Value& step) {
    step.expectKeys({"cells", "color"});
    const auto [columns, rows] = readCells(step["cells"]);
    const auto color = step["color"].as<Color4f>();
    canvas.cover([&](Vec2f point) {
        const Vec2f cell = inCells(canvas, point, columns, rows);
        // Cell (0, 0) stays uncoloured and (1, 0) is painted. With an odd number of columns, the
        // first and last cell of a row are alike, which shows when the picture repeats.
        return (int(cell.x) + int(cell.y)) % 2 ? color : Color4f();
    });
}

/// Bricks, tiles or planks; the joints show what was painted before.
void paintBricks(Canvas& canvas, const Value& step) {
    step.expectKeys({"cells", "color", "joint", "shift", "vary", "seed"});
    const auto [columns, rows] = readCells(step["cells"]);
    const auto color = step["color"].as<Color4f>();
    const float joint = step["joint"].orElse(2.0f), shift = step["shift"].orElse(0.5f),
                vary = step["vary"].orElse(0.1f);
    const int seed = step["seed"].orElse(0);
    const Vec2f size(float(canvas.width) / columns, float(canvas.height) / rows);
    canvas.cover([&](Vec2f point) {
        Vec2f cell = inCells(canvas, point, columns, rows);
        const int row = int(cell.y);
        // A brick cut off at the right edge goes on at the left under the same column number,
        // hence in the same shade. With 4 columns and a shift of 0.5, x = 3.7 in row 1 becomes 4.2
        // and wraps to 0.2, in column 0.
        cell.x = kesh::positiveMod(cell.x + row * shift, columns);
        const int column = int(cell.x);
        const Vec2f within = componentProduct(cell - Vec2f(column, row), size);
        // Each brick gives up half a joint on every side, so two neighbours together leave the
        // full width.
        const float distance = distanceToBox(within, Vec2f(joint, joint) / 2, size - Vec2f(joint, joint), 0);
        return shaded(color, vary * hashNoise(column, row, seed)).withAlpha(color.a * kesh::saturate(0.5f - distance));
    });
}

/// Lightens and darkens what is there or, given a colour, lays clouds of that over it.
void paintNoise(Canvas& canvas, const Value& step) {
    step.expectKeys({"cells", "octaves", "amount", "color", "seed"});
    const auto [columns, rows] = readCells(step["cells"]);
    const int octaves = step["octaves"].exists() ? step["octaves"].inRange(1, 8) : 3;
    const auto color = step["color"].as<std::optional<Color4f>>();
    const float amount = step["amount"].orElse(color ? 1.0f : 0.15f);
    const int seed = step["seed"].orElse(0);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const Vec2f cell = inCells(canvas, {x + 0.5f, y + 0.5f}, columns, rows);
            float noise = 0;
            // Three octaves use scales 1, 2 and 4 with weights 1, 1/2 and 1/4. The period grows
            // with the scale, so that each octave still repeats at the picture's edges, and the
            // scale in the upper bits of the seed varies the pattern between octaves.
            for (int scale = 1; scale < 1 << octaves; scale *= 2)
                noise += tilingNoise(cell * scale, columns * scale, rows * scale, seed ^ scale << 16) / scale;
            if (color)
                canvas.blend(x, y, color->withAlpha(color->a * noise * amount));
            else
                canvas.at(x, y) = shaded(canvas.at(x, y), noise * amount);
        }
    }
}

void paintText(Canvas& canvas, const Value& step) {
    step.expectKeys({"text", "size", "face", "at", "align", "color"});
    const int size = step["size"].inRange(1, kMaxTextSize);
    const Typeface typeface({.face = readFace(step["face"]), .size = size, .width = size});
    canvas.drawText(typeface, step["text"].text(), step["at"].orElse(Vec2f(canvas.width, canvas.height) / 2),
                    step["align"].choice({{"left", 0.0f}, {"center", 0.5f}, {"right", 1.0f}}, 0.5f),
                    step["color"].as<Color4f>());
}

void paintStep(Canvas& canvas, const Value& step) {
    using Painter = void (*)(Canvas&, const Value&);
    step.at(1).choice<Painter>({{"fill", paintFill},
                                {"gradient", paintGradient},
                                {"rect", paintRect},
                                {"circle", paintCircle},
                                {"line", paintLine},
                                {"polygon", paintPolygon},
                                {"checker", paintChecker},
                                {"bricks", paintBricks},
                                {"noise", paintNoise},
                                {"text", paintText}})(canvas, step);
}

}  // namespace

platform::Image paintPicture(const Value& spec, int width, int height, int frame) {
    const Value pixel = spec["pixel"], paint = spec["paint"];
    if (!pixel.exists() && !paint.exists())
        spec.fail("needs pixel or paint");

    Canvas canvas(width, height);
    if (pixel.exists()) {
        // Samples at texel centres: a width of 4 gives x = 0.125, 0.375, 0.625 and 0.875.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                canvas.at(x, y) = pixel.call({(x + 0.5) / width, (y + 0.5) / height, double(frame)}).as<Color4f>();
    }
    // A function gets the frame number and returns the list of steps; a table is itself the list,
    // the same for every frame.
    for (const Value& step : (paint.isFunction() ? paint.call({double(frame)}) : paint).items())
        paintStep(canvas, step);
    return canvas.toImage();
}

}  // namespace mkdisc
