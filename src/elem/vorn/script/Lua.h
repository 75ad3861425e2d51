// Lua's own API and the conversions between its doubles and the game's numbers. For source files that bind to Lua.
#pragma once

#include "elem/kesh/util/FString.h"
#include "elem/vorn/script/LuaHost.h"

#include <lauxlib.h>
#include <lua.h>

namespace vorn {

static_assert(kNoLuaRef == LUA_NOREF);

/// Changes whenever the state is made or closed, so that a holder of a registry reference can tell that it is stale.
unsigned luaStateSerial();

/// A number as scripts show it.
kesh::FString<32> luaNumberText(lua_Number number);

/// The value at `index` narrowed to a float; 0 unless it is a number or a string that reads as one.
float lua_tofloat(lua_State* state, int index);

/// `lua_tofloat` truncated toward zero and held to the range of an int.
int lua_toint(lua_State* state, int index);

/// The value at `index` as text, or null unless it is a string or a number. Numbers are written with "%.8g", and
/// such a text lives as long as the state. Unlike `lua_tostring`, it leaves the value on the stack as it is.
const char* lua_totext(lua_State* state, int index);

/// Puts the stack back to its present height at the end of the scope.
class LuaStackGuard {
public:
    explicit LuaStackGuard(lua_State* state) : state(state), top(lua_gettop(state)) {}
    ~LuaStackGuard() { lua_settop(state, top); }
    LuaStackGuard(const LuaStackGuard&) = delete;
    LuaStackGuard& operator=(const LuaStackGuard&) = delete;

private:
    lua_State* state;
    int top;
};

}  // namespace vorn
