/*
 * Collects the level types that register themselves and finds the one for a level. Lua receives
 * the address of each type object, and a level's "levelType" comes back as that address, to be
 * looked up in the same list. The Lua table holds the types registered by the time it is made.
 */
#include "main/levels/LevelType.h"

#include "elem/kesh/util/Debug.h"
#include "elem/vorn/script/Lua.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace game {
namespace {

constexpr const char* kDefaultType = "GameLevel";

// Made on first use, so it exists whichever file's static registers first.
std::vector<const LevelType*>& registeredTypes() {
    static auto& s_types = *new std::vector<const LevelType*>;
    return s_types;
}

}  // namespace

LevelType::LevelType(const char* name, Factory create, Loading loading) : name(name), create(create), loading(loading) {
    registeredTypes().push_back(this);
}

const LevelType* LevelType::find(const char* name) {
    const auto isNamed = [name](const LevelType* type) { return std::strcmp(type->name, name) == 0; };
    const auto found = std::ranges::find_if(registeredTypes(), isNamed);
    return found == registeredTypes().end() ? nullptr : *found;
}

const LevelType& LevelType::ofLevel(const char* levelName) {
    const void* named = getLevelEntry(levelName).getUserdata("levelType", nullptr);
    // Compares addresses only, so a foreign pointer from Lua is not followed before it has been
    // matched.
    const auto found = std::ranges::find(registeredTypes(), named ? named : find(kDefaultType));
    if (found == registeredTypes().end())
        kesh::die("The \"levelType\" of level \"%s\" is not one of LevelType.", levelName);
    return **found;
}

void defineLuaLevelFactories() {
    vorn::ConfigTable table;
    table.makeTable("LevelType");
    for (const LevelType* type : registeredTypes())
        table.setUserdata(type->name, const_cast<LevelType*>(type));
}

std::optional<vorn::ConfigTable> findLevelEntry(const char* levelName) {
    vorn::ConfigTable entry;
    // A null or empty name counts as a level without an entry.
    if (levelName && *levelName && entry.findTable("levels") && entry.findSubTable(levelName))
        return entry;
    return std::nullopt;
}

vorn::ConfigTable getLevelEntry(const char* levelName) {
    if (const auto entry = findLevelEntry(levelName))
        return *entry;
    lua_newtable(vorn::g_LuaState);
    return {vorn::g_LuaState, true};
}

}  // namespace game
