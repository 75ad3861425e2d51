// Small things that the mini-games share: their tuning tables and their spoken lines.
#pragma once

#include "elem/vorn/script/ConfigTable.h"

#include <span>

namespace game {

/// The table at `path` from the globals, or an empty one when there is none, so that every key reads as its default.
vorn::ConfigTable tableOrEmpty(const char* path);
/// The same for a table inside `parent`.
vorn::ConfigTable subTableOrEmpty(const vorn::ConfigTable& parent, const char* name);

/// Plays the named sound once on the dialog channel; a sound that is not loaded is silent.
void playDialogLine(const char* name);
/// One of `names`, chosen at random with equal chance.
void playRandomDialogLine(std::span<const char* const> names);

}  // namespace game
