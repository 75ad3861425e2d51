// Tells whether a figure shows in a screenshot: counts the pixels that lie within a few steps, on every channel, of
// any of the figure's colours. The rooms' lights and their distance shift a figure's flat colours a little, and blue
// the most.
//
//   seen PICTURE.png LEAST RRGGBB [RRGGBB ...]
//   seen PICTURE.png --box X Y WIDTH HEIGHT LEAST RRGGBB [RRGGBB ...]
//
// prints the count, and ends with 1 when fewer than LEAST pixels match; with a box, only its pixels are counted.

#include "screenshot/Picture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    int first = 2;
    long box[4] = {0, 0, -1, -1};
    if (argc > 2 && std::strcmp(argv[2], "--box") == 0) {
        for (int i = 0; i < 4 && 3 + i < argc; ++i)
            box[i] = std::atol(argv[3 + i]);
        first = 7;
    }
    if (argc < first + 2 || (first == 7 && (box[0] < 0 || box[1] < 0 || box[2] <= 0 || box[3] <= 0))) {
        std::fprintf(stderr, "usage: seen PICTURE.png [--box X Y WIDTH HEIGHT] LEAST RRGGBB [RRGGBB ...]\n");
        return 2;
    }
    std::vector<Rgb> colours(argc - first - 1);
    for (int i = first + 1; i < argc; ++i)
        if (!parse(argv[i], colours[i - first - 1])) {
            std::fprintf(stderr, "seen: %s is not a colour RRGGBB\n", argv[i]);
            return 2;
        }
    screenshot::Picture picture;
    if (!screenshot::load("seen", argv[1], picture))
        return 2;
    const unsigned left = static_cast<unsigned>(box[0]), top = static_cast<unsigned>(box[1]);
    const unsigned right = box[2] < 0 ? picture.width : std::min<unsigned>(picture.width, left + box[2]);
    const unsigned bottom = box[3] < 0 ? picture.height : std::min<unsigned>(picture.height, top + box[3]);
    long count = 0;
    for (unsigned y = top; y < bottom; ++y)
        for (unsigned x = left; x < right; ++x)
            for (const Rgb& colour : colours)
                if (near(picture.at(x, y), colour)) {
                    ++count;
                    break;
                }
    std::printf("%s: %ld pixels of the figure\n", argv[1], count);
    return count < std::atol(argv[first]) ? 1 : 0;
}
