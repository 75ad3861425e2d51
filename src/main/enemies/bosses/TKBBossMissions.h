// The missions the hook boss hands his fight to: the barrel drops, a trap door opened for a moment, and his drop back
// through his door.
#pragma once

#include <vector>

namespace vorn {
class Node;
}

namespace game {

class AIDispatch;
class Critter;

namespace tkb {

/// Opens (1) or shuts (0) trap door `index` through its game state "trap_doorsN", counted from 1.
void setTrapDoor(int index, float value);

/// Lets `drops` barrels fall, `delay` seconds apart, from the grid of effect nodes (`rows` by `columns`, row by row;
/// none where a node is missing), each next to the last and nearest where `target` will be `leadTime` seconds on.
void pushBarrelDropper(AIDispatch* dispatch, Critter* target, std::vector<vorn::Node*> nodes, int rows, int columns,
                       int drops, float delay, float leadTime);
/// Opens trap door `door` for a moment and, with `closeAll`, shuts all `doors` after it.
void pushTrapdoor(AIDispatch* dispatch, int door, bool closeAll, int doors);
/// Drops the boss back through his door, with the defeat animation when `defeat`, and shuts all `doors`.
void pushPopdown(AIDispatch* dispatch, bool defeat, int doors);

}  // namespace tkb

}  // namespace game
