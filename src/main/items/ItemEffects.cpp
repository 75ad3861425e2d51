/*
 * Plays an effect through a handle local to the call, judging success before returning destroys
 * that handle.
 */
#include "main/items/ItemEffects.h"

namespace game {

bool playEffectOnce(const char* name, const kesh::Mat4f& origin, plim::CellID cell, vorn::EffectFlags flags) {
    if (!name || !*name)
        return false;
    vorn::EffectHandle effect;
    effect.init(name, plim::CellSet::of(cell), flags, nullptr, &origin);
    return !effect.empty();
}

}  // namespace game
