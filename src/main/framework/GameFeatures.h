// The game's feature bits, which lie below the engine's.
#pragma once

#include "elem/vorn/world/Features.h"

namespace game {

namespace feature {
using namespace vorn::feature;

inline constexpr vorn::FeatureMask kCritter = 0x1;
inline constexpr vorn::FeatureMask kItem = 0x2;
inline constexpr vorn::FeatureMask kCountedDead = 0x4;  ///< a critter whose death the level has counted; no name
inline constexpr vorn::FeatureMask kTobrek = 0x8;
inline constexpr vorn::FeatureMask kPim = 0x10;  ///< on foot or sliding
inline constexpr vorn::FeatureMask kMaren = 0x20;
inline constexpr vorn::FeatureMask kFollowers = 0x40;
inline constexpr vorn::FeatureMask kLookAtMe = 0x80;
inline constexpr vorn::FeatureMask kStuckInGoo = 0x200;        ///< Pim held by goo; no name
inline constexpr vorn::FeatureMask kPlatformCollider = 0x100;  ///< a platform that pushes what it moves into
inline constexpr vorn::FeatureMask kEveryone = 0x8000;         ///< whom a teleport moves when it names nobody
inline constexpr vorn::FeatureMask kEnemy = 0x10000;
inline constexpr vorn::FeatureMask kClimbable = 0x20000;
inline constexpr vorn::FeatureMask kTouchable = 0x40000;
inline constexpr vorn::FeatureMask kInhalable = 0x80000;
inline constexpr vorn::FeatureMask kBoppable = 0x100000;
inline constexpr vorn::FeatureMask kExhaleTarget = 0x200000;
inline constexpr vorn::FeatureMask kMarenStilts = 0x400000;  ///< on stilts: her popsicle reaches higher
inline constexpr vorn::FeatureMask kPimPack = 0x800000;      ///< Pim while she is carried
}  // namespace feature

/// Gives level data and scripts a word for each of the game's bits.
void customFeaturesInit();

}  // namespace game
