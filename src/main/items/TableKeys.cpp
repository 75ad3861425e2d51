/*
 * Collects the string keys of a Lua table by walking it on the Lua stack.
 */
#include "main/items/TableKeys.h"

#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/script/Lua.h"

namespace game {

std::vector<std::string> tableKeys(const char* path) {
    std::vector<std::string> keys;
    if (!vorn::g_LuaState)
        return keys;
    vorn::ConfigTable table;
    if (!table.findTable(path))
        return keys;
    lua_State* state = vorn::g_LuaState;
    vorn::LuaStackGuard guard(state);
    table.push();
    for (lua_pushnil(state); lua_next(state, -2); lua_pop(state, 1)) {
        // The type is tested first because `lua_tostring` would turn a number key into a string in
        // place, which breaks the next `lua_next`.
        if (lua_type(state, -2) == LUA_TSTRING)
            keys.emplace_back(lua_tostring(state, -2));
    }
    return keys;
}

}  // namespace game
