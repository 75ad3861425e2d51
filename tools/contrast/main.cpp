// Measures how well a text stands out in a screenshot: within a box of the picture, the colour that covers most pixels
// is the background and the colour that differs from it most is the text, and their contrast is the ratio of their
// relative luminances (each plus 0.05) as the accessibility guidelines define it. Edges, which blend the two, never
// stand for the text, as they differ from the background less than the strokes do.
//
//   contrast PICTURE.png X Y WIDTH HEIGHT [LEAST]
//
//   contrast PICTURE.png X Y WIDTH HEIGHT --against X Y WIDTH HEIGHT [LEAST]
//
// prints both colours and the ratio, and ends with 1 when the ratio is below LEAST (4.5 unless given). With a second
// box, the text of the first is measured against the text of the second: a chosen line against the lines not chosen.

#include "screenshot/Picture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using screenshot::Picture;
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

struct Box {
    unsigned x0, y0, x1, y1;
};

/// The box of four arguments, cut to the picture; false when nothing of it lies inside.
bool readBox(char** args, const Picture& picture, Box& box) {
    box.x0 = std::atoi(args[0]);
    box.y0 = std::atoi(args[1]);
    box.x1 = std::min(picture.width, box.x0 + std::atoi(args[2]));
    box.y1 = std::min(picture.height, box.y0 + std::atoi(args[3]));
    if (box.x0 >= box.x1 || box.y0 >= box.y1) {
        std::fprintf(stderr, "contrast: the box lies outside the %ux%u picture\n", picture.width, picture.height);
        return false;
    }
    return true;
}

struct Reading {
    Rgb text, background;
};

Reading read(const Picture& picture, const Box& box) {
    std::map<Rgb, int> counts;
    for (unsigned y = box.y0; y < box.y1; ++y)
        for (unsigned x = box.x0; x < box.x1; ++x)
            ++counts[picture.at(x, y)];
    Rgb background = counts.begin()->first;
    for (const auto& [colour, count] : counts)
        if (count > counts[background])
            background = colour;
    Rgb text = background;
    for (const auto& [colour, count] : counts)
        if (count >= kEnough && contrast(colour, background) > contrast(text, background))
            text = colour;
    return {text, background};
}

}  // namespace

int main(int argc, char** argv) {
    const bool against = argc >= 7 && std::string(argv[6]) == "--against";
    if (against ? argc != 11 && argc != 12 : argc != 6 && argc != 7) {
        std::fprintf(stderr, "usage: contrast PICTURE.png X Y WIDTH HEIGHT [--against X Y WIDTH HEIGHT] [LEAST]\n");
        return 2;
    }
    Picture picture;
    Box box, other;
    if (!screenshot::load("contrast", argv[1], picture) || !readBox(argv + 2, picture, box) || (against && !readBox(argv + 7, picture, other)))
        return 2;
    const int leastArg = against ? 11 : 6;
    const double least = argc > leastArg ? std::atof(argv[leastArg]) : 4.5;

    const Reading reading = read(picture, box);
    // Against a second box, the text of the first stands on the text of the second.
    const Rgb text = reading.text;
    const Rgb background = against ? read(picture, other).text : reading.background;
    const double ratio = contrast(text, background);
    std::printf("%s %u,%u %ux%u: text #%02x%02x%02x on #%02x%02x%02x%s, %.2f:1\n", argv[1], box.x0, box.y0,
                box.x1 - box.x0, box.y1 - box.y0, text.r, text.g, text.b, background.r, background.g, background.b,
                against ? " (the other text)" : "", ratio);
    return ratio < least ? 1 : 0;
}
