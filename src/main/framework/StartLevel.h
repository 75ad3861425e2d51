// The level named on the command line, checked before the game starts there.
#pragma once

namespace game {

/// Whether the disc holds a file of the level's own name. Needs no script.
bool discHoldsLevelFile(const char* level);

/// Whether a start in `level` finds it: the `levels` table names it, or its file is on the disc. Needs the start-up
/// scripts to have run.
bool isKnownLevel(const char* level);

/// Says on standard error, in one line, that the disc does not hold `level` and which levels it does: those whose files
/// lie in the level's folder when there are any, else all. Then ends the program with status 1.
[[noreturn]] void refuseStartLevel(const char* level);

}  // namespace game
