// The kinds of projectile, from the Lua table `projectiles`.
#pragma once

#include "elem/vorn/script/ConfigTable.h"

#include <string>

namespace game {

/// One kind. Its name is also the path of the effect that is the flying projectile.
struct ProjectileData {
    /// Reads every entry of `projectiles`; an absent table gives no kinds.
    static void init();
    /// Null for a name that no kind has.
    static ProjectileData* find(const char* name);

    vorn::ConfigTable config;  ///< the entry, for the keys read later
    std::string name;
    std::string wallHitEffect;     ///< empty for none
    std::string critterHitEffect;  ///< empty for none
    int damage = 0;
    float size = 0.0f;  ///< radius of the damage area around the impact
    float mass = 1.0f;  ///< the launch impulse is divided by it; never 0
};

}  // namespace game
