// The resource files of the playable children.
#pragma once

namespace game {

enum class PlayerResourceAction { Load = 0, Unload = 1 };

/// The species of "tobrek", "maren", "pimpack" or "pim", from the Lua table `playerspecies`, or from `bookspecies`
/// while the option "book kids" is on. Null when the table lacks it.
const char* getSpeciesFromString(const char* child);

/// Loads the children who play in that level file, or unloads them all. A file with "pim" in its name is hers alone.
void managePlayerResources(PlayerResourceAction action, const char* levelFile);

/// The children's animations, which stay loaded.
void loadPlayerAnimResources();

}  // namespace game
