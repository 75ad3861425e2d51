/*
 * Searches an enemy's argument words in order, the first match winning, and turns number words and
 * average intervals into values a mission can use.
 */
#include "main/enemies/EnemyArgs.h"

#include "elem/kesh/math/Random.h"
#include "elem/vorn/world/AIPath.h"

#include <cmath>

namespace game {

vorn::AIPath* findPathWord(const MissionArgs& args) {
    for (const std::string& word : args.all()) {
        if (vorn::AIPath* path = vorn::AIPath::find(word.c_str()))
            return path;
    }
    return nullptr;
}

std::optional<float> findKeyValue(const MissionArgs& args, std::string_view key) {
    for (const std::string& word : args.all()) {
        std::string_view view = word;
        // The length test makes the index valid. With the key "rate", "rate=2.5" gives 2.5, while
        // "rates=2" is passed over.
        if (view.size() > key.size() && view.starts_with(key) && view[key.size()] == '=')
            return parseFloat(word.c_str() + key.size() + 1);
    }
    return std::nullopt;
}

int roundedNumber(const std::string& word) {
    return static_cast<int>(std::floor(parseFloat(word.c_str()) + 0.5f));
}

bool chanceThisTick(float k, float ticksPerSecond) {
    float count = std::floor(k * ticksPerSecond);
    // Keeps a zero or negative count away from irand. A k of 2 at 30 ticks a second gives one
    // chance in 60.
    if (count < 1)
        return true;
    return kesh::irand(static_cast<std::uint32_t>(count)) == 0;
}

}  // namespace game
