/*
 * Creates and closes the Lua state and runs script resources and source strings in it. A resource
 * is found by name, inflated if it is packed, compiled, and then called with a traceback handler.
 * Errors on the resource path end in `lua_report_error`, which stops the program, while
 * `lua_dostring` hands the status back. `initLua` has to run first, since the handler is a global
 * that it sets.
 */
#include "elem/vorn/script/LuaHost.h"

#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/util/Debug.h"
#include "elem/records/LuaScriptResource.h"
#include "elem/vorn/audio/AudioBindings.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/script/Lua.h"
#include "elem/vorn/script/LuaMemory.h"
#include "elem/vorn/script/LuaPrint.h"
#include "elem/vorn/script/LuaTask.h"

#include <lualib.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <string_view>

namespace vorn {

lua_State* g_LuaState = nullptr;

namespace {

constexpr const char* kTracebackName = "_TRACEBACK";

// Stays 0 until the first `initLua`, which makes it 1; closing makes it 2 and the next start 3, so
// a reference taken under 1 no longer matches.
unsigned s_stateSerial = 0;

int reportUnprotectedError(lua_State* state) {
    lua_report_error(state);
}

void openLibrary(lua_State* state, lua_CFunction open, const char* name) {
    lua_pushcfunction(state, open);
    lua_pushstring(state, name);
    lua_call(state, 1, 0);
}

void openStandardLibraries(lua_State* state) {
    openLibrary(state, luaopen_base, "");
    openLibrary(state, luaopen_string, LUA_STRLIBNAME);
    openLibrary(state, luaopen_table, LUA_TABLIBNAME);
    openLibrary(state, luaopen_math, LUA_MATHLIBNAME);
    openLibrary(state, luaopen_debug, LUA_DBLIBNAME);
    // Comes after the base library, whose own `print` it replaces.
    luaopen_print(state);

    lua_getglobal(state, LUA_DBLIBNAME);
    lua_getfield(state, -1, "traceback");
    lua_setglobal(state, kTracebackName);
}

voidpf zalloc(voidpf /*opaque*/, uInt count, uInt size) {
    // The count is widened before the multiplication, so the product is not cut to the width of
    // `uInt`.
    return kesh::kesh_malloc(std::size_t{count} * size, kesh::kGameHeap);
}

void zfree(voidpf /*opaque*/, voidpf block) {
    kesh::kesh_free(block);
}

/// True when `packed` is one whole stream of exactly `length` bytes.
bool inflateExactly(std::string_view packed, char* out, std::uint32_t length) {
    z_stream stream{};
    stream.zalloc = zalloc;
    stream.zfree = zfree;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out);
    stream.avail_out = length;
    if (inflateInit(&stream) != Z_OK)
        return false;
    // Both tests are needed. With a `length` of 100, a stream of 90 bytes ends properly but leaves
    // 10 in `avail_out`, and one of 110 fills the buffer without reaching its end.
    const bool whole = inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.avail_out == 0;
    inflateEnd(&stream);
    return whole;
}

/// Pushes the chunk, or an error message, and answers Lua's status.
int loadScript(lua_State* state, const plim::LuaScriptResource& script, const char* name) {
    if (!script.isCompressed())
        return luaL_loadbuffer(state, script.bytes().data(), script.bytes().size(), name);

    const std::uint32_t length = script.inflatedSize();
    const std::unique_ptr<char, kesh::HeapDeleter> text(static_cast<char*>(kesh::kesh_malloc(length, kesh::kGameHeap)));
    if (!text || !inflateExactly(script.deflatedBytes(), text.get(), length)) {
        // The message takes the place of the chunk, so callers can treat this like a failed
        // compilation.
        lua_pushfstring(state, "cannot inflate script \"%s\"", name);
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(state, text.get(), length, name);
}

int doResource(lua_State* state) {
    const char* name = luaL_optstring(state, 1, nullptr);
    if (!name)
        return luaL_error(state, "doresource() requires a resource name");
    // `lua_doresource` empties the stack, but inside a C function that is only this call's own
    // frame, so the calling script keeps its values. A missing script is passed over silently.
    lua_doresource(state, name);
    return 0;
}

int debugPrint(lua_State* /*state*/) {
    return 0;
}

}  // namespace

unsigned luaStateSerial() {
    return s_stateSerial;
}

void initLua() {
    lua_State* state = lua_newstate(luaAlloc, nullptr);
    if (!state)
        kesh::die("Out of memory -- cannot create the Lua state.");
    g_LuaState = state;
    ++s_stateSerial;
    lua_atpanic(state, reportUnprotectedError);

    openStandardLibraries(state);
    luaopen_vorn(state);
    lua_pushvalue(state, LUA_REGISTRYINDEX);
    lua_setglobal(state, "registry");
    lua_pushliteral(state, "gamecube");
    lua_setglobal(state, "platform");
    lua_settop(state, 0);
}

void closeLua() {
    if (!g_LuaState)
        return;
    // The tasks must go while the state is still open, because their destructors release registry
    // references through `g_LuaState`.
    LuaTask::abortAll();
    lua_close(g_LuaState);
    g_LuaState = nullptr;
    ++s_stateSerial;
}

void luaopen_vorn(lua_State* state) {
    lua_register(state, "doresource", doResource);
    lua_register(state, "dprint", debugPrint);
    luaopen_gamestate(state);
    luaopen_options(state);
    luaopen_sound(state);
    luaopen_music(state);
}

bool lua_loadresource(lua_State* state, const char* name) {
    const auto* script = findResource<plim::LuaScriptResource>(name);
    if (!script)
        return false;
    if (loadScript(state, *script, name) != 0)
        lua_report_error(state);
    return true;
}

int lua_doresource(lua_State* state, const char* name) {
    if (!lua_loadresource(state, name))
        return kScriptNotFound;
    lua_safecall(state, 0, LUA_MULTRET);
    lua_settop(state, 0);
    return 0;
}

int lua_dostring(lua_State* state, const char* source) {
    int status = luaL_loadbuffer(state, source, std::strlen(source), "string");
    if (status == 0)
        status = lua_checked_call(state, 0, LUA_MULTRET);
    // Drops either the results or the error message, so a caller learns of a failure only through
    // the status.
    lua_settop(state, 0);
    return status;
}

int lua_checked_call(lua_State* state, int argumentCount, int resultCount) {
    // This is the slot of the function, which the handler takes over. With 5 values of which 2 are
    // arguments, the handler goes to 3 and the function moves up to 4; removing slot 3 afterwards
    // leaves the results where the function was.
    const int handler = lua_gettop(state) - argumentCount;
    lua_pushstring(state, kTracebackName);
    // The raw read keeps a metatable on the globals from running script code here, outside the
    // protected call.
    lua_rawget(state, LUA_GLOBALSINDEX);
    lua_insert(state, handler);
    const int status = lua_pcall(state, argumentCount, resultCount, handler);
    lua_remove(state, handler);
    return status;
}

bool lua_safecall(lua_State* state, int argumentCount, int resultCount) {
    if (lua_checked_call(state, argumentCount, resultCount) != 0)
        lua_report_error(state);
    return true;
}

void lua_report_error(lua_State* state, const char* context) {
    const char* message = lua_tostring(state, -1);
    kesh::die("%s: %s\n", context ? context : "   ... error", message ? message : "(the error is not a string)");
}

}  // namespace vorn
