/*
 * Checks the Lua host: which libraries and globals scripts see, how script resources load and run,
 * how errors surface, where printed text goes and how the state uses its heap. Tests put scripts
 * on a test disc and run them by name, from C++ or from another script. A faulty resource is
 * fatal, while faulty strings and checked calls return an error code. The memory tests use a small
 * heap of their own instead of the disc.
 */
#include "elem/vorn/script/LuaHost.h"

#include "elem/kesh/memory/MallocHeap.h"
#include "elem/records/LuaScriptResource.h"
#include "elem/vorn/script/Lua.h"
#include "elem/vorn/script/LuaMemory.h"
#include "elem/vorn/script/LuaPrint.h"
#include "mkdisc/ScriptWriter.h"
#include "support/Fatal.h"
#include "support/LuaState.h"
#include "support/TestDisc.h"

#include <gmock/gmock.h>

#include <cstring>

namespace vorn {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;

class LuaHostTest : public testing::Test {
protected:
    // Each call loads a file holding this one script; those loaded earlier stay available, so one
    // script can run another.
    void addScript(const char* name, std::string_view text, mkdisc::ScriptForm form = mkdisc::ScriptForm::Plain) {
        mkdisc::ResourceWriter file;
        mkdisc::addScript(file, name, text, form);
        disc.load(file);
    }

    support::TestDisc disc;
    support::LuaState lua;
};

TEST_F(LuaHostTest, ScriptsGetTheSafeLibrariesAndTheEnginesGlobals) {
    EXPECT_EQ(lua.eval("io or os or package or require"), "nil");
    EXPECT_EQ(lua.eval("table.concat{('a'):upper(), math.floor(1.5)}"), "A1");
    EXPECT_EQ(lua.eval("_TRACEBACK == debug.traceback and registry == debug.getregistry()"), "true");
    EXPECT_EQ(lua.eval("platform"), "gamecube");
    EXPECT_EQ(lua.eval("select('#', dprint(1, 2))"), "0");
}

TEST_F(LuaHostTest, ScriptResourcesRunPlainOrCompressed) {
    addScript("plain", "ZLI = 1; doresource('packed'); return 5");
    // Counting up ZLI shows that this ran once, after plain had set it to 1; with the 3 from short
    // that gives 23. The two plain scripts begin with ZLI and ZLIB and must still run as text.
    addScript("packed", "ZLI = ZLI + 1 --" + std::string(10'000, '.'), mkdisc::ScriptForm::Compressed);
    addScript("short", "ZLIB=3");

    EXPECT_EQ(lua_doresource(g_LuaState, "plain"), 0);
    EXPECT_EQ(lua_gettop(g_LuaState), 0);
    lua.run("doresource('short')");
    EXPECT_EQ(lua.eval("ZLI .. ZLIB"), "23");
}

TEST_F(LuaHostTest, AMissingScriptIsNoErrorButAMissingNameIs) {
    EXPECT_EQ(lua_doresource(g_LuaState, "missing"), kScriptNotFound);
    EXPECT_EQ(lua.eval("select('#', doresource('missing'))"), "0");
    EXPECT_THAT(lua.errorOf("doresource()"), HasSubstr("doresource() requires a resource name"));
}

TEST_F(LuaHostTest, AFaultyScriptIsFatal) {
    addScript("raises", "error('broken')");
    addScript("garbled", "x = = 1");
    EXPECT_THAT(support::fatalMessage([] { lua_doresource(g_LuaState, "raises"); }).value_or(""),
                AllOf(StartsWith("   ... error: "), HasSubstr("broken\nstack traceback:")));
    EXPECT_DIES(lua_doresource(g_LuaState, "garbled"), "\"garbled\"]:1:");
}

TEST_F(LuaHostTest, AChunkPrecompiledForTheConsoleIsFatal) {
    // Lua 5.1's header for big-endian code with 4-byte sizes and numbers.
    const std::string chunk("\x1bLuaQ\0\0\4\4\4\4\0", 12);
    // The chunk's length is given as 12 because it holds zero bytes. Lua compares this header with
    // its own, so a difference in byte order or in a single size is enough to refuse it.
    mkdisc::RecordBuilder record;
    auto& script = record.add<plim::LuaScriptResource>();
    script.size = static_cast<std::uint32_t>(chunk.size());
    record.link(script.data, record.addBytes(mkdisc::bytesOf(chunk)));
    mkdisc::ResourceWriter file;
    file.add(script.kTypeCode, "console", record);
    disc.load(file);
    EXPECT_DIES(lua_doresource(g_LuaState, "console"), "bad header in precompiled chunk");
}

TEST_F(LuaHostTest, AScriptThatDoesNotInflateToItsLengthIsFatal) {
    addScript("packed", "x = 1", mkdisc::ScriptForm::Compressed);
    auto* script = findResource<plim::LuaScriptResource>("packed");
    // Refers into the loaded resource, so each change reaches the next run. This byte holds the
    // inflated length, 5 for `x = 1`: 4 is too short for the text and 6 too long.
    char& length = script->data[4];
    for (const char wrong : {4, 6}) {
        length = wrong;
        EXPECT_DIES(lua_doresource(g_LuaState, "packed"), "cannot inflate");
    }
    // The right length goes back first, so that the failure below comes from the missing last byte
    // alone.
    length = 5;
    script->size = script->size - 1;
    EXPECT_DIES(lua_doresource(g_LuaState, "packed"), "cannot inflate");
}

TEST_F(LuaHostTest, StringsAndCheckedCallsHandErrorsBack) {
    EXPECT_EQ(lua_dostring(g_LuaState, "x = = 1"), LUA_ERRSYNTAX);
    EXPECT_EQ(lua_dostring(g_LuaState, "error('broken')"), LUA_ERRRUN);
    EXPECT_EQ(lua_dostring(g_LuaState, "function twice(n) return n * 2 end return 1"), 0);
    EXPECT_EQ(lua_gettop(g_LuaState), 0);

    lua_getglobal(g_LuaState, "twice");
    lua_pushnumber(g_LuaState, 4);
    EXPECT_EQ(lua_checked_call(g_LuaState, 1, 1), 0);
    lua_getglobal(g_LuaState, "twice");
    EXPECT_EQ(lua_checked_call(g_LuaState, 0, 1), LUA_ERRRUN);
    // The result 8 lies below the error text of the second call, which failed because n was nil in
    // `n * 2`.
    ASSERT_EQ(lua_gettop(g_LuaState), 2);
    EXPECT_EQ(lua_toint(g_LuaState, 1), 8);
    EXPECT_THAT(lua_tostring(g_LuaState, 2), HasSubstr("stack traceback:"));
}

TEST_F(LuaHostTest, PrintSendsItsPiecesToTheSink) {
    static std::vector<std::string> s_pieces;
    s_pieces.clear();
    const ScriptTextSink previous = setScriptTextSink([](const char* text) { s_pieces.emplace_back(text); });
    lua.run("print(2 / 3, nil)");
    EXPECT_THAT(s_pieces, testing::ElementsAre("0.66666667", "\t", "nil", "\n"));
    EXPECT_THAT(lua.errorOf("print(setmetatable({}, {__tostring = function() end}))"),
                HasSubstr("`tostring' must return a string to `print'"));
    setScriptTextSink(previous);
}

class LuaMemoryTest : public testing::Test {
protected:
    LuaMemoryTest() { kesh::registerHeap(kesh::kVirtualMemoryHeap, &heap); }
    ~LuaMemoryTest() override { kesh::unregisterHeap(kesh::kVirtualMemoryHeap); }

    kesh::AllocatingMallocHeap heap{256 * 1024};
};

TEST_F(LuaMemoryTest, AFullHeapRefusesToGrowABlockButNotToShrinkIt) {
    // Two such blocks need 400 KB and the heap has 256, so a block of this size cannot grow by
    // being copied to a new one. Shrinking must work regardless, as Lua counts on it never
    // failing.
    constexpr std::size_t kMostOfTheHeap = 200 * 1024;
    void* block = luaAlloc(nullptr, nullptr, 0, 6);
    std::memcpy(block, "hello", 6);
    block = luaAlloc(nullptr, block, 6, kMostOfTheHeap);
    EXPECT_STREQ(static_cast<char*>(block), "hello");

    EXPECT_EQ(luaAlloc(nullptr, block, kMostOfTheHeap, kMostOfTheHeap + 1), nullptr);
    EXPECT_EQ(luaAlloc(nullptr, block, kMostOfTheHeap, kMostOfTheHeap - 1), block);
    EXPECT_EQ(luaAlloc(nullptr, block, kMostOfTheHeap - 1, 0), nullptr);
    EXPECT_TRUE(heap.getInfo().empty);
}

TEST_F(LuaMemoryTest, TheStateLivesInItsHeapAndGivesItAllBack) {
    initLua();
    // A million array slots need megabytes, so the heap runs out. That must come back as an error
    // code and leave a state that can still be closed.
    EXPECT_EQ(lua_dostring(g_LuaState, "local t = {} for i = 1, 1e6 do t[i] = i end"), LUA_ERRMEM);
    closeLua();
    EXPECT_TRUE(heap.getInfo().empty);
}

}  // namespace
}  // namespace vorn
