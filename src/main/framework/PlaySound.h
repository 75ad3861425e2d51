// Sounds that are played and forgotten.
#pragma once

#include "elem/kesh/math/Vec.h"

namespace game {

/// The position of a sound that has none.
inline constexpr kesh::Vec3f playSoundTempPos{0, 0, 0};

/// Plays the named sound once on the effects bus; in 3D at `position` (world space) when it is `positioned`.
/// A name that no loaded file holds is silent.
void playSound(const char* name, const kesh::Vec3f& position = playSoundTempPos, bool positioned = false);

}  // namespace game
