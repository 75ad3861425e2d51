/*
 * Turns the Lua global `footfalls` into a map from surface name to effect and sound names, and
 * answers lookups from it by a random draw. Loading first empties the map, so a missing table
 * leaves no entries at all. Loading and lookup shorten names in the same way, which keeps the two
 * in step. Pointers handed out lead into the map and die when it is emptied or loaded again.
 */
#include "main/critter/FootFallData.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/util/NeverDestroyed.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/script/Lua.h"

#include <map>
#include <string_view>

namespace game {
namespace {

/// Only this much of a surface's name counts.
constexpr std::size_t kNameLength = 29;
constexpr int kVariants = 4;

std::map<std::string, FootFallData, std::less<>>& table() {
    static kesh::NeverDestroyed<std::map<std::string, FootFallData, std::less<>>> s_table;
    return *s_table;
}

std::string_view cut(const char* name) {
    const std::string_view whole = name ? name : "";
    return whole.substr(0, kNameLength);
}

/// The names that the entry has of `stem`1 to `stem`4, packed so that a gap leaves no hole.
std::vector<std::string> readVariants(const vorn::ConfigTable& entry, const char* stem) {
    std::vector<std::string> names;
    // With `fx1` and `fx3` alone the result has two names, and pick draws from just those two.
    for (int i = 1; i <= kVariants; ++i) {
        const std::string key = stem + std::to_string(i);
        if (const char* name = entry.getString(key.c_str(), nullptr))
            names.emplace_back(name);
    }
    return names;
}

const char* pick(const std::vector<std::string>& names) {
    return names.empty() ? nullptr : names[kesh::irand(static_cast<int>(names.size()))].c_str();
}

}  // namespace

void FootFallData::init() {
    uninit();
    lua_State* lua = vorn::g_LuaState;
    const vorn::LuaStackGuard guard(lua);
    lua_getglobal(lua, "footfalls");
    if (!lua_istable(lua, -1))
        return;
    const vorn::ConfigTable footfalls("footfalls");
    lua_pushnil(lua);
    while (lua_next(lua, -2) != 0) {
        // A number key is skipped here, before lua_tostring could convert it in place and confuse
        // lua_next.
        if (lua_type(lua, -2) == LUA_TSTRING && lua_istable(lua, -1)) {
            const std::string name = lua_tostring(lua, -2);
            vorn::ConfigTable entry(footfalls);
            entry.findSubTable(name.c_str());
            // Names that agree in their first 29 characters share one entry, and the one walked
            // last replaces the others.
            table().insert_or_assign(std::string(cut(name.c_str())),
                                     FootFallData{readVariants(entry, "fx"), readVariants(entry, "sfx")});
        }
        lua_pop(lua, 1);
    }
}

void FootFallData::uninit() {
    table().clear();
}

const FootFallData* FootFallData::find(const char* surface) {
    const auto entry = table().find(cut(surface));
    return entry == table().end() ? nullptr : &entry->second;
}

const char* FootFallData::pickEffect() const {
    return pick(fx);
}

const char* FootFallData::pickSound() const {
    return pick(sfx);
}

}  // namespace game
