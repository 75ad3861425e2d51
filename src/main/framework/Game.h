// How the main loop and the rest of the game reach the game's core.
#pragma once

#include <cstdint>

namespace kesh {
class MallocHeap;
}

namespace game {

struct SaveGameStruct;

/// Makes the heaps and the game loop, loads the start-up files, runs "lua/init" and reads the game's tables.
void gameInit();
/// Calls `gameInit` if that has not been done. Null stands for the default level, or the level's default locator.
void gameStartPlaying(const char* levelName, const char* locator);
/// One tick, as long as `ticks` ordinary ones.
void gameUpdate(int ticks);
/// `dt` is the game time since the last frame, in seconds.
std::int64_t gameRenderFrame(float dt);
/// Undoes `gameInit`, which may then be called again.
void gameShutdown();

/// The heap that Lua allocates from.
kesh::MallocHeap* getVMHeap();

/// Loads, blocking, the children that a coming level needs. The level's own file waits for the switch.
void gameStartLevelPreload(const char* levelName);

/// Packs the running game into a save slot. False when some of it did not fit; the slot is then as it was.
[[nodiscard]] bool saveGame(SaveGameStruct& save);
/// Restores everything but the levels' node states, which each level reads as it starts.
void loadSavedGame(SaveGameStruct& save);
/// Keeps the active level's node states in the current save slot.
void saveLevelState();
/// Empties the current save slot and the inventory.
void clearAllPersistentData();
/// Forgets every game-state variable that is not a tunable.
void clearGameStates();

/// The party has died: fades out under a taunt, and then starts the level again where it was entered.
void resetLevelOnDeath();

}  // namespace game
