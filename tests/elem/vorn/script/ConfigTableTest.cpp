/*
 * Checks how C++ reads and writes Lua tables through ConfigTable, against a real Lua state that
 * each test gets afresh. A test builds its tables in Lua, opens them by global name, dotted path
 * or as a script's argument, and compares typed reads with a fallback. Reads by field name follow
 * __index, while reads by element do not.
 */
#include "elem/vorn/script/ConfigTable.h"

#include "elem/vorn/script/Lua.h"
#include "support/LuaState.h"

#include <gtest/gtest.h>

#include <optional>

namespace vorn {
namespace {

class ConfigTableTest : public testing::Test {
protected:
    // Runs while `lua` still lives, since gtest destroys the fixture's members after it; a value
    // that a read or a walk left on the stack fails the test here.
    void TearDown() override { EXPECT_EQ(lua_gettop(g_LuaState), 0); }

    support::LuaState lua;
};

TEST_F(ConfigTableTest, FieldsConvertOrFallBack) {
    lua.run("t = setmetatable({text = '2.5', word = 'x', tenth = 0.1, zero = 0, no = false, low = -2.9,"
            "                  nearly = 2.99999999999, third = 1 / 3}, {__index = {inherited = 7}})");
    const ConfigTable table("t");

    EXPECT_EQ(table.getFloat("text", 1), 2.5f);
    EXPECT_EQ(table.getFloat("word", 1), 1);
    EXPECT_EQ(table.getFloat("no", 1), 1);
    EXPECT_EQ(table.getFloat("inherited", 1), 7);

    EXPECT_TRUE(table.getBool("text", false));
    EXPECT_FALSE(table.getBool("zero", true));
    EXPECT_FALSE(table.getBool("no", true));
    EXPECT_TRUE(table.getBool("word", true));
    EXPECT_FALSE(table.getBool("word", false));

    EXPECT_EQ(table.getInt("low", 0), -2);
    EXPECT_EQ(table.getInt("nearly", 0), 3) << "numbers are floats before they are truncated";
    EXPECT_EQ(table.getInt("missing", 9), 9);

    EXPECT_STREQ(table.getString("tenth", ""), "0.1");
    // At eight digits, 1/3 passed through a float would read 0.33333334, so this text comes from
    // the number as Lua holds it.
    EXPECT_STREQ(table.getString("third", ""), "0.33333333");
    EXPECT_STREQ(table.getString("no", "fallback"), "fallback");
}

TEST_F(ConfigTableTest, AWalkStopsOnTheLastTableItReached) {
    lua.run("depth = 0; a = {depth = 1, n = 3, b = {depth = 2}, {depth = 9}}");
    // A trailing dot is ignored, but an empty name in the middle stops the walk at a. The path a.1
    // fails because {depth = 9} sits under the number 1, not the string '1'.
    const struct {
        const char* path;
        bool found;
        float depth;
    } cases[] = {
        {"", true, 0},          {"a.b", true, 2},   {"a.b.", true, 2}, {"a.n", false, 1},
        {"a.none.b", false, 1}, {"a..b", false, 1}, {"a.1", false, 1}, {"none", false, 0},
    };
    ConfigTable table;
    for (const auto& [path, found, depth] : cases) {
        EXPECT_EQ(table.findTable(path), found) << path;
        EXPECT_EQ(table.getFloat("depth", -1), depth) << path;
    }
    EXPECT_EQ(ConfigTable(ConfigTable("a"), "b").getFloat("depth", -1), 2);
    EXPECT_EQ(ConfigTable(ConfigTable("a"), nullptr).getFloat("depth", -1), 1);
}

TEST_F(ConfigTableTest, ElementsAreReadRawFromZero) {
    using enum ConfigTable::ElementType;
    lua.run("t = setmetatable({1, '2', 'x', true, {}, print, named = 1}, {__index = function() return 5 end})");
    const ConfigTable table("t");

    // Six values at 1 to 6 and the named one make 7. Index 6 is Lua's slot 7, which is nil;
    // through __index it would be the number 5.
    EXPECT_EQ(table.getElementCount(), 7);
    int index = 0;
    for (const auto type : {Number, Number, String, Boolean, Table, Other, Other})
        EXPECT_EQ(table.getElementType(index++), type) << index;
    EXPECT_FALSE(table.getElementAsBool(0, false));
    EXPECT_TRUE(table.getElementAsBool(3, false));
    EXPECT_EQ(table.getElementAsFloat(1, 0), 2);
    EXPECT_EQ(table.getElementAsFloat(6, -1), -1);
    EXPECT_STREQ(table.getElementAsString(0, ""), "1");
}

TEST_F(ConfigTableTest, WritesGoToANewGlobal) {
    int target = 0;
    ConfigTable table;
    table.makeTable("made");
    table.setFloat("speed", 4);
    table.setUserdata("pointer", &target);
    // newproxy makes a full userdata, which reads as the fallback, unlike the plain pointer stored
    // above.
    lua.run("made.full = newproxy()");

    EXPECT_EQ(lua.eval("made.speed"), "4");
    EXPECT_EQ(table.getUserdata("pointer", nullptr), &target);
    EXPECT_EQ(table.getUserdata("full", nullptr), nullptr);
}

TEST_F(ConfigTableTest, CopiesAndNumberTextsSurviveCollection) {
    lua.run("t = {n = 12345.5}");
    std::optional<ConfigTable> original(std::in_place, "t");
    const char* text = original->getString("n", "");
    const ConfigTable copy = *original;
    original.reset();
    // Takes a reference right after one was freed. Had the copy merely shared the original's, it
    // could now read this object's table, the globals, where n is missing.
    const ConfigTable reusesTheReference;
    lua.run("t = nil; collectgarbage()");

    EXPECT_EQ(copy.getFloat("n", 0), 12345.5f);
    EXPECT_STREQ(text, "12345.5");
}

TEST_F(ConfigTableTest, TakesAScriptsArgumentOnlyWhenLocked) {
    lua_register(g_LuaState, "speedOf", [](lua_State* state) {
        const bool lock = lua_toboolean(state, 1);
        lua_pushnumber(state, ConfigTable(state, lock).getFloat("speed", -1));
        return 1;
    });
    EXPECT_EQ(lua.eval("speedOf(true, {speed = 3})"), "3");
    // A nil in place of the table raises no error: the read gives the fallback.
    EXPECT_EQ(lua.eval("speedOf(true, nil)"), "-1");
    EXPECT_TRUE(lua.errorOf("speedOf(false, {})").ends_with("unlocked references are obsolete"));
}

}  // namespace
}  // namespace vorn
