/*
 * Cuts argument text into words and reads numbers from text.
 */
#include "main/ai/MissionArgs.h"

#include <cstdlib>
#include <string_view>

namespace game {

MissionArgs::MissionArgs(const char* text) {
    if (!text || !*text)
        return;
    std::string_view rest = text;
    while (true) {
        // At npos `substr` takes all that is left, so "a " yields "a" and an empty word.
        std::size_t blank = rest.find(' ');
        words.emplace_back(rest.substr(0, blank));
        if (blank == std::string_view::npos)
            break;
        rest.remove_prefix(blank + 1);
    }
}

float parseFloat(const char* text) {
    return static_cast<float>(std::atof(text));
}

}  // namespace game
