/*
 * Drives luaScript nodes through small graphs and reads the outcome back from the Lua state. The
 * fixture makes the table `hall` and the function that finds it by name. A test then loads a
 * script, calls `restart()` or `start()`, ticks, and evaluates globals to see what ran and where
 * it wrote.
 */
#include "elem/records/LogicNodeData.h"
#include "elem/records/LuaScriptResource.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/script/Lua.h"
#include "support/Fatal.h"
#include "support/GraphTest.h"

namespace vorn {
namespace {

class LuaScriptNodeTest : public support::GraphTest {
protected:
    LuaScriptNodeTest() {
        // Reads that miss in `hall` fall through to `_G`, so scripts still find `tostring`, while
        // plain assignments land in `hall`.
        lua.run(R"(hall = setmetatable({starts = 0}, {__index = _G})
                   function import_parent(name) return _G[name] end)");
    }

    plim::LuaScriptNodeData& loadScript(const std::string& text) {
        // The text goes between `[[` and `]]`, so it must not contain `]]` itself.
        const auto& graph = load(R"(sourceName = "hall", {"luaScript", "s", run = true, script = [[)" + text + "]]}");
        return static_cast<plim::LuaScriptNodeData&>(*graph.nodes[0]);
    }
};

TEST_F(LuaScriptNodeTest, EachRiseStartsOneTaskInTheGraphsEnvironment) {
    loadScript("return function(self, word) starts = starts + 1; given = tostring(self) .. word end");
    restart();
    // 2 and the first 1 each begin a nonzero stretch, which makes two starts. The last 1 follows a
    // 1 and adds none.
    for (const float run : {2, 0, 1, 1}) {
        set("s.run", run);
        tick(2);
    }
    EXPECT_EQ(lua.eval("hall.starts"), "2");
    EXPECT_EQ(lua.eval("hall.given"), "sbob_the_nodegraph");
    EXPECT_EQ(lua.eval("starts"), "nil");
}

TEST_F(LuaScriptNodeTest, AnEnvironmentThatIsNoTableLeavesTheGlobals) {
    lua.run("function import_parent(name) return 'no environment for ' .. name end");
    loadScript("return function() seen = (seen or 0) + 1 end");
    restart();
    tick(2);
    EXPECT_EQ(lua.eval("seen"), "1");
    // `rawget` is needed because a plain read would find the global through `__index`.
    EXPECT_EQ(lua.eval("rawget(hall, 'seen')"), "nil");
}

TEST_F(LuaScriptNodeTest, AReferenceReadsAndWritesUntilItsGraphIsGone) {
    start(R"({"luaScript", "s", run = true, custom = {count = 3, label = "door"},
              script = "return function(self) ref = self end"})");
    tick();
    // count becomes 3 + 1 = 4, while a number for the text `label` and an unknown name are
    // ignored.
    lua.run("ref.count = ref.count + ref.run; ref.label = 5; ref.unknown = 1; getGraph = getmetatable(ref).getGraph");
    EXPECT_EQ(get("s.count"), 4);
    EXPECT_EQ(lua.eval("ref.label"), "door");
    EXPECT_EQ(lua.eval("ref.unknown or ref[{}] or getGraph({}) or getGraph(newproxy(true))"), "nil");
    const auto graphOfReference = [] {
        const LuaStackGuard guard(g_LuaState);
        luaL_loadstring(g_LuaState, "return getGraph(ref)");
        lua_call(g_LuaState, 0, 1);
        return lua_touserdata(g_LuaState, -1);
    };
    EXPECT_EQ(graphOfReference(), sim.levelGraph);

    unloadLevel();
    lua.run("ref.count = 1");
    EXPECT_EQ(lua.eval("ref.count"), "nil");
    EXPECT_EQ(lua.eval("ref"), "<deleted node>");
    EXPECT_EQ(graphOfReference(), nullptr);
}

TEST_F(LuaScriptNodeTest, WithoutAFunctionNothingStartsAndTheStackIsKept) {
    plim::LuaScriptNodeData& record = loadScript("return 5");
    // This number marks the stack: both restarts must leave a height of 1.
    lua_pushnumber(g_LuaState, 1);
    restart();
    record.script.set(nullptr);
    restart();
    EXPECT_EQ(lua_gettop(g_LuaState), 1);
}

TEST_F(LuaScriptNodeTest, ErrorsWhilePreparingAreFatal) {
    plim::LuaScriptNodeData& record = loadScript("assert(not failing, 'bad chunk') return print");
    lua.run("import_parent = function() error('bad import') end");
    EXPECT_DIES(restart(), "bad import");
    // `import_parent` still raises here, so seeing "bad chunk" shows that the chunk runs first.
    lua.run("failing = true");
    EXPECT_DIES(restart(), "bad chunk");
    record.script->data[0] = '?';
    EXPECT_DIES(restart(), "   ... error: ");
}

}  // namespace
}  // namespace vorn
