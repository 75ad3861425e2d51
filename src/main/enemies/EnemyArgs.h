// Reading the words of an enemy's argument text: path names, numbers and "key=value" pairs.
#pragma once

#include "main/ai/MissionArgs.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorn {
class AIPath;
}

namespace game {

/// The path named by the first word that names one; null when none does.
vorn::AIPath* findPathWord(const MissionArgs& args);
/// The value of the first word "key=value", read as a float; nullopt when no word has the key.
std::optional<float> findKeyValue(const MissionArgs& args, std::string_view key);
/// A numeric word taken as a whole number, rounding halves up: ⌊x + 0.5⌋.
int roundedNumber(const std::string& word);

/// True with a chance of one in ⌊`k` × `ticksPerSecond`⌋ this tick, so that the event comes about once in `k`
/// seconds; always true when that count is below 1.
bool chanceThisTick(float k, float ticksPerSecond);

}  // namespace game
