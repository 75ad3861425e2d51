// Finds the void in screenshots: where no surface was drawn, the picture keeps the colour it was cleared to, or is near
// black. A pixel counts as the void when it has the clear colour or is darker than 4 % grey in every channel, and a
// picture shows the void when such pixels join (side by side) into a patch larger than a figure's dark details are.
//
//   voidarea [--clear R,G,B] [--most PIXELS] PICTURE.png...
//
// prints each picture's largest patch, and ends with 1 when any is larger than PIXELS (1000 unless given).

#include "screenshot/Picture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace {

using screenshot::Picture;
using screenshot::Rgb;

/// 4 % of full scale.
constexpr int kDarkest = 10;

struct Patch {
    unsigned size = 0, x = 0, y = 0;
};

bool isVoid(Rgb c, const std::optional<Rgb>& clear) {
    return (clear && c == *clear) || (c.r <= kDarkest && c.g <= kDarkest && c.b <= kDarkest);
}

/// The largest patch of the void, by a flood fill of each one in turn.
Patch largestPatch(const Picture& picture, const std::optional<Rgb>& clear) {
    const unsigned w = picture.width, h = picture.height;
    std::vector<char> seen(w * h, 0);
    std::vector<unsigned> pending;
    Patch largest;
    for (unsigned start = 0; start < w * h; ++start) {
        if (seen[start] || !isVoid(picture.at(start % w, start / w), clear))
            continue;
        Patch patch{0, start % w, start / w};
        seen[start] = 1;
        pending.assign(1, start);
        while (!pending.empty()) {
            const unsigned at = pending.back();
            pending.pop_back();
            ++patch.size;
            const unsigned x = at % w, y = at / w;
            const unsigned next[4] = {x > 0 ? at - 1 : at, x + 1 < w ? at + 1 : at, y > 0 ? at - w : at,
                                      y + 1 < h ? at + w : at};
            for (unsigned n : next) {
                if (!seen[n] && isVoid(picture.at(n % w, n / w), clear)) {
                    seen[n] = 1;
                    pending.push_back(n);
                }
            }
        }
        if (patch.size > largest.size)
            largest = patch;
    }
    return largest;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Rgb> clear;
    unsigned most = 1000;
    int first = 1;
    for (; first + 1 < argc && argv[first][0] == '-'; first += 2) {
        Rgb c{};
        if (!std::strcmp(argv[first], "--clear") && std::sscanf(argv[first + 1], "%d,%d,%d", &c.r, &c.g, &c.b) == 3)
            clear = c;
        else if (!std::strcmp(argv[first], "--most"))
            most = static_cast<unsigned>(std::atoi(argv[first + 1]));
        else
            break;
    }
    if (first >= argc || argv[first][0] == '-') {
        std::fprintf(stderr, "usage: voidarea [--clear R,G,B] [--most PIXELS] PICTURE.png...\n");
        return 2;
    }
    bool found = false;
    for (int i = first; i < argc; ++i) {
        Picture picture;
        if (!screenshot::load("voidarea", argv[i], picture))
            return 2;
        const Patch patch = largestPatch(picture, clear);
        std::printf("%s: %u pixels of the void", argv[i], patch.size);
        if (patch.size > 0)
            std::printf(" from %u,%u", patch.x, patch.y);
        std::printf("%s\n", patch.size > most ? ", too many" : "");
        found = found || patch.size > most;
    }
    return found ? 1 : 0;
}
