/*
 * Runs a description's Lua text in a fresh state and routes the script's calls back into C++.
 * `interpret` builds the Context and the state, sets up the libraries, `disc` and the methods of
 * file objects, then runs the text with `locateError` as handler. Native functions are entered
 * through `guarded`, which takes the Context and the bound name from the upvalues and turns
 * exceptions into Lua errors. Those unwind to the `lua_pcall` in `interpret` and leave it as an
 * Error.
 */
#include "mkdisc/Interpreter.h"

#include "mkdisc/Binding.h"
#include "mkdisc/Description.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace mkdisc {
namespace {

constexpr char kFileType[] = "resource file";

/// What the native functions of one Lua state share. Each gets it as its first upvalue, and its name as the second.
struct Context {
    Description& description;
    // Starts from the engine's default seed, so a script that never calls math.randomseed draws
    // the same numbers on each run.
    std::mt19937 random;
};

using NativeFunction = int (*)(lua_State*, Context&, const std::string& name);

/// "file:line" of each Lua function on the call stack, innermost first.
std::vector<std::string> callSites(lua_State* lua) {
    std::vector<std::string> sites;
    lua_Debug frame;
    for (int level = 0; lua_getstack(lua, level, &frame); ++level) {
        lua_getinfo(lua, "Sl", &frame);
        // C functions report line -1 and are left out, the running error handler among them.
        if (frame.currentline > 0)
            sites.push_back(std::string(frame.short_src) + ":" + std::to_string(frame.currentline));
    }
    return sites;
}

/// The error handler: makes sure that the message starts with a place, and adds the calls that led there.
int locateError(lua_State* lua) {
    std::string message = lua_isstring(lua, 1) ? lua_tostring(lua, 1) : "an error without a message";
    const std::vector<std::string> sites = callSites(lua);
    // The colon keeps "a.lua:1" from matching a message that starts with "a.lua:12:". If an outer
    // site matches, as after error(text, 2), the trace begins there and drops the inner calls.
    auto site = std::ranges::find_if(sites, [&](const std::string& place) { return message.starts_with(place + ":"); });
    if (site == sites.end() && !sites.empty()) {
        site = sites.begin();
        message = *site + ": " + message;
    }
    // Sites "lib/a.lua:3" and "main.lua:9" turn "no door" into "lib/a.lua:3: no door", followed by
    // "called from main.lua:9". Without sites the first test fails, so the end is not stepped
    // past.
    while (site != sites.end() && ++site != sites.end())
        message += "\n  called from " + *site;
    lua_pushstring(lua, message.c_str());
    return 1;
}

/// Turns a C++ exception into a Lua error. Lua's own errors pass through, as they are no std::exception.
template <NativeFunction function>
int guarded(lua_State* lua) {
    try {
        return function(lua, *static_cast<Context*>(lua_touserdata(lua, lua_upvalueindex(1))),
                        lua_tostring(lua, lua_upvalueindex(2)));
    } catch (const std::exception& error) {
        lua_pushstring(lua, error.what());
    }
    // Raised after the catch block has ended, so the exception object is gone before Lua leaves
    // this frame; its text is already on the Lua stack.
    return lua_error(lua);
}

template <NativeFunction function>
void pushNative(lua_State* lua, Context& context, const std::string& name) {
    lua_pushlightuserdata(lua, &context);
    lua_pushstring(lua, name.c_str());
    lua_pushcclosure(lua, guarded<function>, 2);
}

/// Sets a field of the table on top of the stack.
template <NativeFunction function>
void setNative(lua_State* lua, Context& context, const std::string& name) {
    pushNative<function>(lua, context, name);
    lua_setfield(lua, -2, name.c_str());
}

void pushChunk(lua_State* lua, const std::string& path, std::string_view text) {
    // The "@" marks the chunk name as a file name, so Lua reports "path:line" instead of quoting
    // the source. The compiled chunk stays on the stack for the caller.
    if (luaL_loadbuffer(lua, text.data(), text.size(), ("@" + path).c_str()) != 0)
        throw Error(lua_tostring(lua, -1));
}

int callFileMethod(lua_State* lua, Context& context, const std::string& name) {
    // A call with a dot, `file.mesh{...}`, passes the table as the first argument and is caught
    // here.
    if (!lua_isuserdata(lua, 1) || lua_gettop(lua) != 2)
        fail("write file:", name, "{...}, with a colon and one table");
    ResourceWriter& file = **static_cast<ResourceWriter**>(luaL_checkudata(lua, 1, kFileType));
    const std::vector<std::string> sites = callSites(lua);
    // The last site is the outermost, so a record made inside a helper function gets the line that
    // set the helper going.
    file.setOrigin(sites.empty() ? context.description.name() : sites.back());
    const std::string result = Binding::fileMethods().at(name)(Value(lua, 2, name), file, context.description);
    lua_pushstring(lua, result.c_str());
    return 1;
}

int fileHas(lua_State* lua, Context&, const std::string&) {
    const ResourceWriter& file = **static_cast<ResourceWriter**>(luaL_checkudata(lua, 1, kFileType));
    lua_pushboolean(lua, file.contains(luaL_checkstring(lua, 2)));
    return 1;
}

int callDiscFunction(lua_State* lua, Context& context, const std::string& name) {
    // Pads a missing argument with nil and drops extra ones, so index 1 exists for Value.
    lua_settop(lua, 1);
    Binding::discFunctions().at(name)(Value(lua, 1, name), context.description);
    return 0;
}

int discResources(lua_State* lua, Context& context, const std::string&) {
    ResourceWriter& file = context.description.addResourceFile(luaL_checkstring(lua, 1));
    *static_cast<ResourceWriter**>(lua_newuserdata(lua, sizeof(ResourceWriter*))) = &file;
    luaL_getmetatable(lua, kFileType);
    lua_setmetatable(lua, -2);
    return 1;
}

int discRead(lua_State* lua, Context& context, const std::string&) {
    const std::string contents = context.description.readSource(luaL_checkstring(lua, 1));
    // The length is passed because lua_pushstring would stop at the first zero byte.
    lua_pushlstring(lua, contents.data(), contents.size());
    return 1;
}

int discList(lua_State* lua, Context& context, const std::string&) {
    const std::vector<std::string> paths = context.description.listSources(luaL_checkstring(lua, 1));
    lua_newtable(lua);
    int position = 0;
    for (const std::string& path : paths) {
        lua_pushstring(lua, path.c_str());
        lua_rawseti(lua, -2, ++position);
    }
    return 1;
}

int discInclude(lua_State* lua, Context& context, const std::string&) {
    // Taken before anything is pushed. For disc.include("rooms", a, b) it is 3, so each script
    // gets copies of arguments 2 and 3. The call pops the copies, which leaves the originals in
    // place for the next script.
    const int top = lua_gettop(lua);
    for (const std::string& path : context.description.listSources(luaL_checkstring(lua, 1))) {
        if (!path.ends_with(".lua"))
            continue;
        pushChunk(lua, path, context.description.readSource(path));
        luaL_checkstack(lua, top, "too many arguments");
        for (int argument = 2; argument <= top; ++argument)
            lua_pushvalue(lua, argument);
        lua_call(lua, top - 1, 0);
    }
    return 0;
}

/// The only module loader: "rooms.hall" is lib/rooms/hall.lua.
int loadModule(lua_State* lua, Context& context, const std::string&) {
    std::string module = luaL_checkstring(lua, 1);
    std::ranges::replace(module, '.', '/');
    const std::string path = "lib/" + module + ".lua";
    // The chunk is returned without being run: `require` calls it and remembers the result, so
    // requiring it again does not run it again.
    pushChunk(lua, path, context.description.readSource(path));
    return 1;
}

/// Lua's own generator is the C library's, which all threads share; each description needs a sequence to itself.
int mathRandom(lua_State* lua, Context& context, const std::string&) {
    // The divisor is one more than the largest draw, so `unit` stays below 1 and the result cannot
    // exceed `highest`.
    const double unit = static_cast<double>(context.random()) / (static_cast<double>(std::mt19937::max()) + 1);
    const int count = lua_gettop(lua);
    if (count == 0) {
        lua_pushnumber(lua, unit);
        return 1;
    }
    // One argument n means 1 to n, and `count` is then the index of n itself. For random(3, 6) a
    // unit of 0.5 gives 3 + floor(0.5 * 4) = 5. As doubles, the bounds cannot overflow when the
    // width is computed.
    const double lowest = count == 1 ? 1 : luaL_checkint(lua, 1);
    const double highest = luaL_checkint(lua, count);
    luaL_argcheck(lua, lowest <= highest, count, "interval is empty");
    lua_pushnumber(lua, lowest + std::floor(unit * (highest - lowest + 1)));
    return 1;
}

int mathRandomSeed(lua_State* lua, Context& context, const std::string&) {
    context.random.seed(luaL_checkint(lua, 1));
    return 0;
}

/// No `io` and no `os`: a description depends on the source folder alone.
void openLibraries(lua_State* lua, Context& context) {
    for (const lua_CFunction open : {luaopen_base, luaopen_package, luaopen_table, luaopen_string, luaopen_math}) {
        lua_pushcfunction(lua, open);
        lua_call(lua, 0, 0);
    }
    lua_getglobal(lua, LUA_MATHLIBNAME);
    setNative<mathRandom>(lua, context, "random");
    setNative<mathRandomSeed>(lua, context, "randomseed");

    lua_getglobal(lua, LUA_LOADLIBNAME);
    // A new list replaces the standard loaders, so `require` searches neither package.path nor C
    // libraries.
    lua_newtable(lua);
    pushNative<loadModule>(lua, context, "require");
    lua_rawseti(lua, -2, 1);
    lua_setfield(lua, -2, "loaders");
    lua_pop(lua, 2);
}

void openDisc(lua_State* lua, Context& context) {
    lua_newtable(lua);
    setNative<discResources>(lua, context, "resources");
    setNative<discRead>(lua, context, "read");
    setNative<discList>(lua, context, "list");
    setNative<discInclude>(lua, context, "include");
    for (const auto& [name, function] : Binding::discFunctions())
        setNative<callDiscFunction>(lua, context, name);
    lua_setglobal(lua, "disc");

    luaL_newmetatable(lua, kFileType);
    lua_newtable(lua);
    setNative<fileHas>(lua, context, "has");
    for (const auto& [name, method] : Binding::fileMethods())
        setNative<callFileMethod>(lua, context, name);
    lua_setfield(lua, -2, "__index");
    lua_pop(lua, 1);
}

}  // namespace

void interpret(Description& description, std::string_view text) {
    // Declared before the state so that it is destroyed after it: the closures hold a bare pointer
    // to it.
    Context context{description, {}};
    const std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), lua_close);
    lua_State* lua = state.get();
    openLibraries(lua, context);
    openDisc(lua, context);

    lua_pushcfunction(lua, locateError);
    // Compiled outside the protected call, so a syntax error is thrown straight from here, with
    // the place that Lua put in its message.
    pushChunk(lua, description.name(), text);
    // The handler lies at -2, just below the chunk. It runs before the stack unwinds, which is why
    // it can still read the call sites.
    if (lua_pcall(lua, 0, 0, -2) != 0)
        throw Error(lua_tostring(lua, -1));
}

}  // namespace mkdisc
