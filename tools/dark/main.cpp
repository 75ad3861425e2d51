// Measures how much of a screenshot is left dark: the share of its pixels whose three channels all lie at or below
// 4 % of full scale, where neither a lit surface nor the sky ever falls, but an unfilled picture does.
//
//   dark MOST PICTURE.png...
//
// prints each picture's share, and ends with 1 when any share is above MOST (a fraction from 0 to 1).

#include "screenshot/Screenshot.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kDarkest = 255 * 4 / 100;

double darkShare(const screenshot::Picture& picture) {
    unsigned dark = 0;
    for (unsigned y = 0; y < picture.height; ++y)
        for (unsigned x = 0; x < picture.width; ++x) {
            const screenshot::Rgb c = picture.at(x, y);
            dark += c.r <= kDarkest && c.g <= kDarkest && c.b <= kDarkest;
        }
    const unsigned all = picture.width * picture.height;
    return all ? static_cast<double>(dark) / all : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: dark MOST PICTURE.png...\n");
        return 2;
    }
    const double most = std::atof(argv[1]);
    int status = 0;
    for (int i = 2; i < argc; ++i) {
        screenshot::Picture picture;
        if (!screenshot::load("dark", argv[i], picture))
            return 2;
        const double share = darkShare(picture);
        std::printf("%s: %.1f %% dark\n", argv[i], 100 * share);
        if (share > most)
            status = 1;
    }
    return status;
}
