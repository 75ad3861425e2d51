// The names of a tuning table's entries, for the registries that are filled from one.
#pragma once

#include <string>
#include <vector>

namespace game {

/// The string keys of the table at `path` (dots between names, from the globals), in the table's iteration order and
/// copied. Empty when there is no Lua state or no such table; keys that are not strings are left out.
std::vector<std::string> tableKeys(const char* path);

}  // namespace game
