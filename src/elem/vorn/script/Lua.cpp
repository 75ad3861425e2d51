#include "elem/vorn/script/Lua.h"

#include "elem/kesh/math/Truncate.h"

namespace vorn {
namespace {

constexpr const char* kKeptTextsKey = "vorn_keptTexts";

/// Lua holds one copy of each string, so entering a text as a key keeps that copy alive, however often it is asked for.
const char* keepText(lua_State* state, const char* text) {
    const LuaStackGuard guard(state);
    luaL_findtable(state, LUA_REGISTRYINDEX, kKeptTextsKey, 0);
    lua_pushstring(state, text);
    const char* kept = lua_tostring(state, -1);
    lua_pushboolean(state, true);
    lua_rawset(state, -3);
    return kept;
}

}  // namespace

kesh::FString<32> luaNumberText(lua_Number number) {
    return kesh::FString<32>::formatted("%.8g", number);
}

float lua_tofloat(lua_State* state, int index) {
    return static_cast<float>(lua_tonumber(state, index));
}

int lua_toint(lua_State* state, int index) {
    return kesh::truncateTo<int>(lua_tofloat(state, index));
}

const char* lua_totext(lua_State* state, int index) {
    if (lua_type(state, index) == LUA_TNUMBER)
        return keepText(state, luaNumberText(lua_tonumber(state, index)));
    return lua_tostring(state, index);
}

}  // namespace vorn
