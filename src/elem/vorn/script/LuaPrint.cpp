/*
 * Implements the scripts' `print`, turning each argument into text and sending it, with tabs
 * between and a line end, to the chosen sink or the debug output.
 */
#include "elem/vorn/script/LuaPrint.h"

#include "elem/kesh/util/Debug.h"
#include "elem/vorn/script/Lua.h"

#include <utility>

namespace vorn {
namespace {

ScriptTextSink s_sink = nullptr;

/// Pushes the text of the argument at `index`.
void pushText(lua_State* state, int index) {
    if (lua_type(state, index) == LUA_TNUMBER) {
        // Numbers skip `tostring` to get the game's format: a third prints as 0.33333333.
        lua_pushstring(state, luaNumberText(lua_tonumber(state, index)));
        return;
    }
    // Looked up on each call, so a script's replacement for `tostring` takes effect; its result is
    // checked in `print`.
    lua_getglobal(state, "tostring");
    lua_pushvalue(state, index);
    lua_call(state, 1, 1);
}

int print(lua_State* state) {
    const int argumentCount = lua_gettop(state);
    for (int index = 1; index <= argumentCount; ++index) {
        pushText(state, index);
        const char* text = lua_tostring(state, -1);
        if (!text)
            return luaL_error(state, "`tostring' must return a string to `print'");
        if (index > 1)
            LuaDebugPrint("\t");
        LuaDebugPrint(text);
        lua_pop(state, 1);
    }
    LuaDebugPrint("\n");
    return 0;
}

}  // namespace

void LuaDebugPrint(const char* text) {
    if (s_sink)
        s_sink(text);
    else
        kesh::dbg_dprintf("%s", text);
}

ScriptTextSink setScriptTextSink(ScriptTextSink sink) {
    return std::exchange(s_sink, sink);
}

void luaopen_print(lua_State* state) {
    lua_register(state, "print", print);
}

}  // namespace vorn
