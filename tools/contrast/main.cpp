// Measures how well a text stands out in a screenshot: within a box of the picture, the colour that covers most pixels
// is the background and the colour that differs from it most is the text, and their contrast is the ratio of their
// relative luminances (each plus 0.05) as the accessibility guidelines define it. Edges, which blend the two, never
// stand for the text, as they differ from the background less than the strokes do.
//
//   contrast PICTURE.png X Y WIDTH HEIGHT [LEAST]
//
// prints both colours and the ratio, and ends with 1 when the ratio is below LEAST (4.5 unless given).

#include "screenshot/Picture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using screenshot::Rgb;

/// Pixels a colour must cover to count as the text: an edge blends text and background into colours of its own.
constexpr int kEnough = 3;

double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Rgb c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(Rgb a, Rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6 && argc != 7) {
        std::fprintf(stderr, "usage: contrast PICTURE.png X Y WIDTH HEIGHT [LEAST]\n");
        return 2;
    }
    screenshot::Picture picture;
    if (!screenshot::load("contrast", argv[1], picture))
        return 2;
    const unsigned x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]);
    const unsigned x1 = std::min(picture.width, x0 + std::atoi(argv[4]));
    const unsigned y1 = std::min(picture.height, y0 + std::atoi(argv[5]));
    const double least = argc == 7 ? std::atof(argv[6]) : 4.5;

    std::map<Rgb, int> counts;
    for (unsigned y = y0; y < y1; ++y)
        for (unsigned x = x0; x < x1; ++x)
            ++counts[picture.at(x, y)];
    if (counts.empty()) {
        std::fprintf(stderr, "contrast: the box lies outside the %ux%u picture\n", picture.width, picture.height);
        return 2;
    }
    Rgb background = counts.begin()->first;
    for (const auto& [colour, count] : counts)
        if (count > counts[background])
            background = colour;
    Rgb text = background;
    for (const auto& [colour, count] : counts)
        if (count >= kEnough && contrast(colour, background) > contrast(text, background))
            text = colour;

    const double ratio = contrast(text, background);
    std::printf("%s %u,%u %ux%u: text #%02x%02x%02x on #%02x%02x%02x, %.2f:1\n", argv[1], x0, y0, x1 - x0, y1 - y0,
                text.r, text.g, text.b, background.r, background.g, background.b, ratio);
    return ratio < least ? 1 : 0;
}
