/*
 * Gives C++ access to Lua tables through references in the Lua registry, which keep the tables
 * from being collected. A getter pushes the table and the wanted value, converts the top of the
 * stack and leaves the clean-up to a LuaStackGuard. References are taken in adoptTop and given
 * back in release, and the state's serial number tells whether a reference still belongs to the
 * current state.
 */
#include "elem/vorn/script/ConfigTable.h"

#include "elem/vorn/script/Lua.h"

#include <algorithm>

namespace vorn {
namespace {

// Lua also counts a string that reads as a number, so "12" gives 12 and not the fallback.
float topAsFloat(float fallback) {
    return lua_isnumber(g_LuaState, -1) ? lua_tofloat(g_LuaState, -1) : fallback;
}

const char* topAsString(const char* fallback) {
    const char* text = lua_totext(g_LuaState, -1);
    return text ? text : fallback;
}

}  // namespace

ConfigTable::ConfigTable() {
    findGlobals();
}

ConfigTable::ConfigTable(const char* path) {
    findTable(path);
}

// Starts at the parent's table and walks down from there. A failed walk is not reported, and the
// object then stays at the last table that was found.
ConfigTable::ConfigTable(const ConfigTable& parent, const char* path) : ConfigTable(parent) {
    findSubTable(path);
}

ConfigTable::ConfigTable(lua_State* state, bool lock) {
    if (!lock)
        luaL_error(state, "unlocked references are obsolete");
    // Scripts pass what they like where a table is expected; anything else reads as an empty one.
    if (!lua_istable(state, -1)) {
        // Swaps one value for another, so that adoptTop takes exactly one off the caller's stack
        // in either case.
        lua_pop(state, 1);
        lua_newtable(state);
    }
    adoptTop(state);
}

ConfigTable::ConfigTable(const ConfigTable& other) {
    *this = other;
}

// Both objects then refer to the same Lua table, and a write through one shows in the other.
// Pushing before adoptTop releases the old reference keeps the table alive even in
// self-assignment.
ConfigTable& ConfigTable::operator=(const ConfigTable& other) {
    other.push();
    adoptTop(g_LuaState);
    return *this;
}

ConfigTable::~ConfigTable() {
    release();
}

void ConfigTable::findGlobals() {
    lua_pushvalue(g_LuaState, LUA_GLOBALSINDEX);
    adoptTop(g_LuaState);
}

bool ConfigTable::findTable(const char* path) {
    findGlobals();
    return findSubTable(path);
}

// Moves this object down one name at a time. If "a.b.c" fails at b, it returns false and the
// object is left at a. A null or empty path succeeds without moving.
bool ConfigTable::findSubTable(const char* path) {
    for (std::string_view rest = path ? path : ""; !rest.empty();) {
        const std::string_view name = rest.substr(0, rest.find('.'));
        if (!descend(name))
            return false;
        // Drops the name and its dot; the last name has no dot, hence the limit.
        rest.remove_prefix(std::min(name.size() + 1, rest.size()));
    }
    return true;
}

void ConfigTable::makeTable(const char* name) {
    lua_newtable(g_LuaState);
    // One copy is used up by lua_setglobal, the other by adoptTop.
    lua_pushvalue(g_LuaState, -1);
    lua_setglobal(g_LuaState, name);
    adoptTop(g_LuaState);
}

bool ConfigTable::getBool(const char* key, bool fallback) const {
    const LuaStackGuard guard(g_LuaState);
    pushField(key);
    if (lua_isboolean(g_LuaState, -1))
        return lua_toboolean(g_LuaState, -1);
    // Numbers are true unless 0. Anything else gets the fallback, which passes through as 1 or 0.
    return topAsFloat(fallback ? 1.0f : 0.0f) != 0.0f;
}

float ConfigTable::getFloat(const char* key, float fallback) const {
    const LuaStackGuard guard(g_LuaState);
    pushField(key);
    return topAsFloat(fallback);
}

int ConfigTable::getInt(const char* key, int fallback) const {
    const LuaStackGuard guard(g_LuaState);
    pushField(key);
    return lua_isnumber(g_LuaState, -1) ? lua_toint(g_LuaState, -1) : fallback;
}

const char* ConfigTable::getString(const char* key, const char* fallback) const {
    const LuaStackGuard guard(g_LuaState);
    pushField(key);
    return topAsString(fallback);
}

void* ConfigTable::getUserdata(const char* key, void* fallback) const {
    const LuaStackGuard guard(g_LuaState);
    pushField(key);
    // Full userdata, which Lua allocates itself, gets the fallback.
    return lua_islightuserdata(g_LuaState, -1) ? lua_touserdata(g_LuaState, -1) : fallback;
}

// Counts all pairs, not just the array part: {5, 6, x = 7} gives 3. Popping the value after each
// step leaves the key that lua_next needs to go on.
int ConfigTable::getElementCount() const {
    const LuaStackGuard guard(g_LuaState);
    push();
    int count = 0;
    for (lua_pushnil(g_LuaState); lua_next(g_LuaState, -2); lua_pop(g_LuaState, 1))
        ++count;
    return count;
}

ConfigTable::ElementType ConfigTable::getElementType(int index) const {
    const LuaStackGuard guard(g_LuaState);
    pushElement(index);
    // Tested before the type, so a string such as "12" is reported as Number.
    if (lua_isnumber(g_LuaState, -1))
        return ElementType::Number;
    switch (lua_type(g_LuaState, -1)) {
    case LUA_TSTRING: return ElementType::String;
    case LUA_TBOOLEAN: return ElementType::Boolean;
    case LUA_TTABLE: return ElementType::Table;
    case LUA_TLIGHTUSERDATA: return ElementType::Userdata;
    default: return ElementType::Other;
    }
}

// Unlike getBool, takes no numbers: 1 gives the fallback.
bool ConfigTable::getElementAsBool(int index, bool fallback) const {
    const LuaStackGuard guard(g_LuaState);
    pushElement(index);
    return lua_isboolean(g_LuaState, -1) ? lua_toboolean(g_LuaState, -1) : fallback;
}

float ConfigTable::getElementAsFloat(int index, float fallback) const {
    const LuaStackGuard guard(g_LuaState);
    pushElement(index);
    return topAsFloat(fallback);
}

const char* ConfigTable::getElementAsString(int index, const char* fallback) const {
    const LuaStackGuard guard(g_LuaState);
    pushElement(index);
    return topAsString(fallback);
}

void ConfigTable::setFloat(const char* key, float value) {
    const LuaStackGuard guard(g_LuaState);
    push();
    lua_pushnumber(g_LuaState, value);
    lua_setfield(g_LuaState, -2, key);
}

void ConfigTable::setUserdata(const char* key, void* pointer) {
    const LuaStackGuard guard(g_LuaState);
    push();
    lua_pushlightuserdata(g_LuaState, pointer);
    lua_setfield(g_LuaState, -2, key);
}

void ConfigTable::push() const {
    lua_rawgeti(g_LuaState, LUA_REGISTRYINDEX, reference);
}

bool ConfigTable::descend(std::string_view name) {
    const LuaStackGuard guard(g_LuaState);
    push();
    // The name is a slice of the path with no terminator of its own, so its length must be passed.
    lua_pushlstring(g_LuaState, name.data(), name.size());
    lua_gettable(g_LuaState, -2);
    if (!lua_istable(g_LuaState, -1))
        return false;
    // The child is already on the stack when the parent's reference is released. On failure the
    // old reference is kept.
    adoptTop(g_LuaState);
    return true;
}

// Leaves the table and the value on the stack, so the caller needs a guard. This lookup honours
// metatables; the raw one in pushElement does not.
void ConfigTable::pushField(const char* key) const {
    push();
    lua_pushstring(g_LuaState, key);
    lua_gettable(g_LuaState, -2);
}

void ConfigTable::pushElement(int index) const {
    push();
    // Callers count from 0 and Lua from 1, so index 0 reads element 1.
    lua_pushnumber(g_LuaState, index + 1.0);
    lua_rawget(g_LuaState, -2);
}

// Takes the top value off the stack and owns it from then on.
void ConfigTable::adoptTop(lua_State* state) {
    release();
    reference = luaL_ref(state, LUA_REGISTRYINDEX);
    stateSerial = luaStateSerial();
}

void ConfigTable::release() {
    // In a new state the same number may stand for something else, so an outdated reference is
    // only forgotten.
    if (reference != kNoLuaRef && stateSerial == luaStateSerial())
        luaL_unref(g_LuaState, LUA_REGISTRYINDEX, reference);
    reference = kNoLuaRef;
}

}  // namespace vorn
