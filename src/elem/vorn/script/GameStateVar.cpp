/*
 * Connects handles to shared values by name, and gives scripts those same values and the debug
 * options through two proxy globals. A bound handle keeps a pointer to its value and stays
 * registered as a listener until it is destroyed or disconnected. Script access does not go
 * through handles: a field read or write lands in a C function that looks the name up afresh.
 */
#include "elem/vorn/script/GameStateVar.h"

#include "elem/kesh/util/DebugOption.h"
#include "elem/kesh/util/StringUtil.h"
#include "elem/vorn/script/Lua.h"

namespace vorn {
namespace {

// Where Lua puts the operands of __index and __newindex.
constexpr int kKeyIndex = 2;
constexpr int kValueIndex = 3;

const char* keyName(lua_State* state) {
    const char* key = lua_totext(state, kKeyIndex);
    return key ? key : "";
}

// Looking up an absent name creates the value, so a script gets a number here and never nil.
int readGameState(lua_State* state) {
    lua_pushnumber(state, SharedValue::findOrCreate(keyName(state))->value);
    return 1;
}

int writeGameState(lua_State* state) {
    GameStateVar::set(keyName(state), lua_tofloat(state, kValueIndex));
    return 0;
}

int readOption(lua_State* state) {
    if (const auto* option = kesh::DebugOption::findShared(keyName(state)))
        lua_pushnumber(state, option->value);
    else
        lua_pushnil(state);
    return 1;
}

int writeOption(lua_State* state) {
    const char* name = keyName(state);
    auto* option = kesh::DebugOption::findShared(name);
    if (!option)
        return luaL_error(state, "attempt to set unknown debug option '%s'", name);
    option->set(lua_toint(state, kValueIndex));
    return 0;
}

/// Makes a global that has no fields of its own, so that every access goes to the two functions.
void openProxy(lua_State* state, const char* name, lua_CFunction read, lua_CFunction write) {
    lua_settop(state, 0);
    lua_newuserdata(state, 0);
    lua_newtable(state);
    lua_pushcfunction(state, read);
    lua_setfield(state, -2, "__index");
    lua_pushcfunction(state, write);
    lua_setfield(state, -2, "__newindex");
    lua_setmetatable(state, -2);
    lua_setglobal(state, name);
}

}  // namespace

GameStateVar::GameStateVar(const char* name) {
    keepName(name);
    bind(SharedValue::findOrCreate(name));
}

// The value is stored before the handle joins the listeners, so the handle is not told of its own
// starting value.
GameStateVar::GameStateVar(const char* name, float value) {
    set(name, value);
    keepName(name);
    bind(SharedValue::findOrCreate(name));
}

GameStateVar::~GameStateVar() {
    if (shared)
        shared->removeListener(this);
}

void GameStateVar::init(const char* newName, float value) {
    if (shared)
        return;
    // This test must come before `findOrCreate`, which would create the value and hide that it was
    // absent.
    if (!SharedValue::find(newName))
        set(newName, value);
    keepName(newName);
    bind(SharedValue::findOrCreate(newName));
}

GameStateVar& GameStateVar::operator=(float value) {
    (shared ? shared : SharedValue::findOrCreate(name))->set(value);
    return *this;
}

void GameStateVar::set(const char* name, float value) {
    SharedValue::findOrCreate(name)->set(value);
}

// The handle must be unbound here; otherwise its former value would still list it as a listener
// after `shared` has moved on.
void GameStateVar::bind(SharedValue* value) {
    shared = value;
    shared->addListener(this);
}

void GameStateVar::keepName(const char* newName) {
    kesh::strlcpy(name, newName ? newName : "", sizeof name);
}

void luaopen_gamestate(lua_State* state) {
    openProxy(state, "gamestate", readGameState, writeGameState);
}

void luaopen_options(lua_State* state) {
    openProxy(state, "options", readOption, writeOption);
}

}  // namespace vorn
