/*
 * Turns feature names as level data writes them into bit masks, after the game's own names have
 * been added to the engine's.
 */
#include "main/framework/GameFeatures.h"

#include "elem/vorn/world/Features.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(GameFeaturesTest, LevelDataNamesTheGamesActorsAloneOrTogether) {
    vorn::featuresInit();
    customFeaturesInit();
    // Names separated by spaces merge their bits: "enemy touchable" gives 0x50000, which is
    // 0x40000 | 0x10000. Two names may share a bit, as the first two cases do.
    const std::pair<const char*, vorn::FeatureMask> cases[] = {
        {"pimslider", 0x10},
        {"pim", 0x10},
        {"tobrek maren followers", 0x68},
        {"everyone", 0x8000},
        {"enemy touchable", 0x50000},
        {"maren_stilts pim_pack", 0xC00000},
        {"look_at_me platform_collider", 0x180},
        {"player maren", 0x1000020},
        {"nobody", 0x80000000},
    };
    for (const auto& [text, bits] : cases)
        EXPECT_EQ(vorn::featuresFromString(text), bits) << text;
}

}  // namespace
}  // namespace game
