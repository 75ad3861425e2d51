// Tells whether a figure shows in a screenshot: counts the pixels that lie within a few steps, on every channel, of
// any of the figure's colours. The rooms' lights and their distance shift a figure's flat colours a little, and blue
// the most.
//
//   seen PICTURE.png LEAST RRGGBB [RRGGBB ...]
//
// prints the count, and ends with 1 when fewer than LEAST pixels match.

#include "screenshot/Picture.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using screenshot::Rgb;

constexpr Rgb kSteps{35, 30, 35};

bool near(Rgb pixel, Rgb colour) {
    return std::abs(pixel.r - colour.r) <= kSteps.r && std::abs(pixel.g - colour.g) <= kSteps.g &&
           std::abs(pixel.b - colour.b) <= kSteps.b;
}

bool parse(const char* text, Rgb& colour) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 16);
    if (*end != '\0' || end - text != 6)
        return false;
    colour = {static_cast<int>(value >> 16), static_cast<int>(value >> 8 & 0xff), static_cast<int>(value & 0xff)};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: seen PICTURE.png LEAST RRGGBB [RRGGBB ...]\n");
        return 2;
    }
    std::vector<Rgb> colours(argc - 3);
    for (int i = 3; i < argc; ++i)
        if (!parse(argv[i], colours[i - 3])) {
            std::fprintf(stderr, "seen: %s is not a colour RRGGBB\n", argv[i]);
            return 2;
        }
    screenshot::Picture picture;
    if (!screenshot::load("seen", argv[1], picture))
        return 2;
    long count = 0;
    for (unsigned y = 0; y < picture.height; ++y)
        for (unsigned x = 0; x < picture.width; ++x)
            for (const Rgb& colour : colours)
                if (near(picture.at(x, y), colour)) {
                    ++count;
                    break;
                }
    std::printf("%s: %ld pixels of the figure\n", argv[1], count);
    return count < std::atol(argv[2]) ? 1 : 0;
}
