/*
 * Turns Lua values into C++ objects. Booleans, numbers and strings are copied out at once, while
 * tables and functions stay in Lua, held by a registry reference in a shared Anchor. Reading a
 * child pushes its table, fetches the child and hands it to the private constructor, which takes
 * it off the stack. Each child's Place points to its parent's Anchor, and from that chain path()
 * builds the name used in refusals.
 */
#include "mkdisc/Value.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>

namespace mkdisc {

/// Keeps a Lua value from the collector, and gives the values inside it their place.
struct Value::Anchor {
    Anchor(lua_State* lua, int reference, Place place) : lua(lua), reference(reference), place(std::move(place)) {}
    Anchor(const Anchor&) = delete;
    ~Anchor() {
        if (lua)
            luaL_unref(lua, LUA_REGISTRYINDEX, reference);
    }

    lua_State* lua;
    int reference;
    Place place;
};

// Climbs to the root, whose key is the name it was given: "mesh", then ".faces", then "[3]". An
// empty key without a position stands for the result of a call, written "()".
std::string Value::Place::path() const {
    if (!parent)
        return key;
    if (position != 0)
        return parent->place.path() + "[" + std::to_string(position) + "]";
    return parent->place.path() + (key.empty() ? "()" : "." + key);
}

Value::Value(lua_State* lua, int stackIndex, std::string name) {
    lua_pushvalue(lua, stackIndex);
    *this = Value(lua, Place{nullptr, std::move(name)});
}

// Each way out removes exactly one value from the stack. luaL_ref pops the table or function
// itself, hence the early return past lua_pop.
Value::Value(lua_State* lua, Place where) : place(std::move(where)) {
    switch (lua_type(lua, -1)) {
    case LUA_TNIL: break;
    case LUA_TBOOLEAN:
        kind = Kind::Boolean;
        scalar = lua_toboolean(lua, -1);
        break;
    case LUA_TNUMBER:
        kind = Kind::Number;
        scalar = lua_tonumber(lua, -1);
        break;
    case LUA_TSTRING:
        kind = Kind::String;
        string.assign(lua_tostring(lua, -1), lua_objlen(lua, -1));
        break;
    case LUA_TTABLE:
    case LUA_TFUNCTION:
        kind = lua_istable(lua, -1) ? Kind::Table : Kind::Function;
        anchor = std::make_shared<Anchor>(lua, luaL_ref(lua, LUA_REGISTRYINDEX), place);
        return;
    default: kind = Kind::Other;
    }
    lua_pop(lua, 1);
}

std::string Value::path() const {
    return place.path();
}

void Value::expect(Kind wanted) const {
    // In the order of Kind, whose values index it.
    static constexpr const char* kKindNames[] = {"nothing", "a boolean",  "a number", "a string",
                                                 "a table", "a function", "an object"};
    if (kind != wanted)
        fail("expected ", kKindNames[static_cast<int>(wanted)], ", found ", kKindNames[static_cast<int>(kind)]);
}

// Only for tables and functions, as others have no anchor. The caller has to take the pushed value
// off again.
lua_State* Value::push() const {
    lua_rawgeti(anchor->lua, LUA_REGISTRYINDEX, anchor->reference);
    return anchor->lua;
}

// A nil child still needs its path, so that a missing required field can be named even below a
// missing table. The Anchor made here has no Lua state; it only carries the parent's place.
Value Value::absentChild(std::string key, std::size_t position) const {
    Value child;
    child.place = {std::make_shared<Anchor>(nullptr, LUA_NOREF, place), std::move(key), position};
    return child;
}

Value Value::operator[](std::string_view key) const {
    if (!exists())
        return absentChild(std::string(key), 0);
    expect(Kind::Table);
    lua_State* lua = push();
    lua_pushlstring(lua, key.data(), key.size());
    lua_gettable(lua, -2);
    // Drops the table from beneath the field, so that the stack is back at its old height once the
    // constructor has popped the field.
    lua_remove(lua, -2);
    return Value(lua, Place{anchor, std::string(key)});
}

Value Value::at(std::size_t position) const {
    if (!exists())
        return absentChild({}, position);
    expect(Kind::Table);
    lua_State* lua = push();
    lua_rawgeti(lua, -1, static_cast<int>(position));
    lua_remove(lua, -2);
    return Value(lua, Place{anchor, {}, position});
}

std::size_t Value::size() const {
    if (!exists())
        return 0;
    expect(Kind::Table);
    lua_State* lua = push();
    const std::size_t length = lua_objlen(lua, -1);
    lua_pop(lua, 1);
    return length;
}

std::vector<Value> Value::items() const {
    std::vector<Value> elements(size());
    for (std::size_t i = 0; i < elements.size(); ++i)
        elements[i] = at(i + 1);
    return elements;
}

std::vector<std::pair<std::string, Value>> Value::fields() const {
    if (!exists())
        return {};
    expect(Kind::Table);
    std::vector<std::pair<std::string, Value>> found;
    lua_State* lua = push();
    for (lua_pushnil(lua); lua_next(lua, -2);) {
        // Tested before lua_tostring, which would turn a number key into a string in place and so
        // confuse lua_next. Value's constructor pops the field and leaves the key for the next
        // step; the other branch has to pop by itself.
        if (lua_type(lua, -2) == LUA_TSTRING) {
            const std::string key = lua_tostring(lua, -2);
            found.emplace_back(key, Value(lua, Place{anchor, key}));
        } else {
            lua_pop(lua, 1);
        }
    }
    lua_pop(lua, 1);
    // Lua's own order is unspecified; sorting makes expectKeys report the same field each time.
    std::ranges::sort(found, {}, &std::pair<std::string, Value>::first);
    return found;
}

void Value::expectKeys(std::initializer_list<std::string_view> known) const {
    for (const auto& [key, field] : fields()) {
        if (std::ranges::find(known, key) != known.end())
            continue;
        std::string names;
        for (const std::string_view name : known)
            names.append(names.empty() ? "" : ", ").append(name);
        field.fail("unknown field; known are: ", names);
    }
}

Value Value::call(std::initializer_list<double> arguments) const {
    expect(Kind::Function);
    // Taken before the function is pushed. The call replaces function and arguments with the
    // results, so whatever lies above `base` afterwards is a result.
    const int base = lua_gettop(anchor->lua);
    lua_State* lua = push();
    for (const double argument : arguments)
        lua_pushnumber(lua, argument);
    lua_call(lua, static_cast<int>(arguments.size()), LUA_MULTRET);

    const int resultCount = lua_gettop(lua) - base;
    luaL_checkstack(lua, 2, "too many results");
    if (resultCount == 0) {
        lua_pushnil(lua);
    } else if (resultCount > 1) {
        lua_createtable(lua, resultCount, 0);
        // The list goes beneath the results. Each lua_rawseti then pops the topmost, so the count
        // runs down: for r, g, b it stores b at 3 first, and in the end only the list remains.
        lua_insert(lua, base + 1);
        for (int position = resultCount; position > 0; --position)
            lua_rawseti(lua, base + 1, position);
    }
    return Value(lua, Place{anchor, {}});
}

bool Value::boolean() const {
    expect(Kind::Boolean);
    return scalar != 0;
}

double Value::number() const {
    expect(Kind::Number);
    // Written as a negation so that NaN, for which every such comparison is false, is refused as
    // well. The limit is that of float, because many readers narrow the result.
    if (!(std::abs(scalar) <= std::numeric_limits<float>::max()))
        fail("expected a finite number, found ", scalar);
    return scalar;
}

std::int64_t Value::integer(std::int64_t lowest, std::int64_t highest) const {
    const double value = number();
    if (value != std::floor(value) || value < static_cast<double>(lowest) || value > static_cast<double>(highest))
        fail("expected a whole number from ", lowest, " to ", highest, ", found ", value);
    return static_cast<std::int64_t>(value);
}

const std::string& Value::text() const {
    expect(Kind::String);
    return string;
}

void Value::numbers(std::span<float> out, std::size_t required) const {
    expect(Kind::Table);
    const std::size_t count = size();
    // Names the limit that was missed: with 3 required and room for 4, two numbers report 3 and
    // five report 4.
    if (count < required || count > out.size())
        fail("expected a list of ", count < required ? required : out.size(), " numbers, found ", count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = at(i + 1).as<float>();
}

}  // namespace mkdisc
