// Where the text that scripts produce goes: `print` and the scripting interface's error lines.
#pragma once

struct lua_State;

namespace vorn {

using ScriptTextSink = void (*)(const char* text);

/// Passes `text` on unchanged; callers supply their own line ends.
void LuaDebugPrint(const char* text);

/// Sends script text to `sink`, or for null to the debug output as at the start. Answers the previous sink.
ScriptTextSink setScriptTextSink(ScriptTextSink sink);

/// Replaces the global `print` by one that writes to `LuaDebugPrint`.
void luaopen_print(lua_State* state);

}  // namespace vorn
