// What the menus share: their texts, the cell they live in and the screen's fade.
#pragma once

#include "elem/records/CellID.h"

#include <string>

namespace game {

/// The field "text" of the Lua table at `path`, or `fallback` when that table or its field is missing. A missing table
/// never reads the field of one that encloses it.
std::string helpTextAt(const char* path, const char* fallback);
/// The same for `helptext.generic.<key>`, with the table path as the fallback.
std::string genericHelpText(const char* key);

/// The id of the cell that holds the menus' effects, or the invalid cell outside a level that has one.
plim::CellID menuCellID();

/// Fades the world's screen out to black or in from black; nothing without a fader.
void fadeScreen(bool out, float seconds);
/// True also without a fader.
bool screenFadeComplete();
/// The game-state variable "ignoreController" is above 0.
bool controllerIgnoredByScript();

}  // namespace game
