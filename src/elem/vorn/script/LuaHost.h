// The program's one Lua state, and the calls that load and run code in it.
#pragma once

struct lua_State;

namespace vorn {

/// Made by `initLua`. Script tasks run in threads of this state.
extern lua_State* g_LuaState;

/// Lua's "no reference" registry reference, for headers that keep Lua out.
inline constexpr int kNoLuaRef = -2;

/// What `lua_doresource` answers when no loaded file holds the script.
inline constexpr int kScriptNotFound = 2;

/// Creates `g_LuaState` with the base, string, table, math and debug libraries and the engine's globals.
void initLua();

/// Aborts the script tasks and closes the state. Table handles that outlive it are harmless but unusable.
void closeLua();

/// Registers `doresource`, `dprint`, `gamestate`, `options` and the sound and music functions.
void luaopen_vorn(lua_State* state);

/// Pushes the compiled chunk of the named script resource; false, with nothing pushed, when there is none.
/// A script that does not compile is fatal.
bool lua_loadresource(lua_State* state, const char* name);

/// Runs the named script resource and empties the stack. Answers 0, or `kScriptNotFound` with the stack untouched.
/// A script that does not compile or raises an error is fatal.
int lua_doresource(lua_State* state, const char* name);

/// Compiles and runs `source` and empties the stack. Answers Lua's status (0 for success); never fatal.
int lua_dostring(lua_State* state, const char* source);

/// `lua_pcall` with `_TRACEBACK` as the handler. On an error the message is left on the stack.
int lua_checked_call(lua_State* state, int argumentCount, int resultCount);

/// As `lua_checked_call`, but an error is fatal, so it only ever answers true.
bool lua_safecall(lua_State* state, int argumentCount, int resultCount);

/// Stops the program with `context` (or a default) and the message on top of the stack.
[[noreturn]] void lua_report_error(lua_State* state, const char* context = nullptr);

}  // namespace vorn
