// Feature bits say what kind of thing a thing is. Level data and scripts name them by words.
#pragma once

#include <cstdint>

namespace vorn {

using FeatureMask = std::uint32_t;

/// The engine's bits. The game defines its own in the bits below these.
namespace feature {
inline constexpr FeatureMask kNone = 0;
inline constexpr FeatureMask kPlayer = 0x1000000;
inline constexpr FeatureMask kCamera = 0x2000000;
inline constexpr FeatureMask kThing = 0x4000000;
/// A platform whose node listens for whacks. It has no word.
inline constexpr FeatureMask kWhackable = 0x10000000;
inline constexpr FeatureMask kObstacle = 0x20000000;
inline constexpr FeatureMask kAll = 0x7fffffff;
/// What `featuresFromString` makes of a word it does not know.
inline constexpr FeatureMask kUnknown = 0x80000000;
}  // namespace feature

/// Defines "player", "camera", "thing", "obstacle", "none" and "all".
void featuresInit();

/// Gives `name` a value, replacing any it had.
void defineFeature(const char* name, FeatureMask value);

/// The union of the words in `text`, which only spaces separate. Null gives no bits.
FeatureMask featuresFromString(const char* text);

}  // namespace vorn
