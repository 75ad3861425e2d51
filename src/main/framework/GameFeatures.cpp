/*
 * Registers the words by which level data and scripts refer to the game's feature bits.
 */
#include "main/framework/GameFeatures.h"

#include <utility>

namespace game {

void customFeaturesInit() {
    using namespace feature;
    // "pim" and "pimslider" share one bit, so neither word can tell her on foot from her sliding.
    // `kCountedDead` and `kStuckInGoo` are left out on purpose of this list: only code can set or
    // test them by name.
    static constexpr std::pair<const char*, vorn::FeatureMask> kWords[] = {
        {"critter", kCritter},
        {"item", kItem},
        {"tobrek", kTobrek},
        {"pim", kPim},
        {"pimslider", kPim},
        {"maren", kMaren},
        {"followers", kFollowers},
        {"everyone", kEveryone},
        {"look_at_me", kLookAtMe},
        {"platform_collider", kPlatformCollider},
        {"enemy", kEnemy},
        {"climbable", kClimbable},
        {"touchable", kTouchable},
        {"inhalable", kInhalable},
        {"boppable", kBoppable},
        {"exhale_target", kExhaleTarget},
        {"maren_stilts", kMarenStilts},
        {"pim_pack", kPimPack},
    };
    for (const auto& [word, bits] : kWords)
        vorn::defineFeature(word, bits);
}

}  // namespace game
