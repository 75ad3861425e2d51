/*
 * Checks script tasks: Lua functions that run as coroutines on a scheduler and yield what they
 * wait for, be it a number, references or the name of another scheduler. A test starts a script,
 * drives it by ticking frames and by resuming or aborting references from C++, and reads its
 * progress from the global `steps`. A table of threads with weak keys shows whether a task is
 * still alive once garbage has been collected.
 */
#include "elem/vorn/script/LuaTask.h"

#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/script/Lua.h"
#include "support/Fatal.h"
#include "support/World.h"

namespace vorn {
namespace {

constexpr int kPriority = 2;

class LuaTaskTest : public support::WorldTest {
protected:
    LuaTaskTest() { lua.run("yield = coroutine.yield; threads = setmetatable({}, {__mode = 'k'})"); }

    /// Starts a task with the stack as its arguments, and runs it up to its first yield.
    void start(const std::string& body) {
        lua.run("steps = 0; function script(...) threads[coroutine.running()] = true; " + body + " end");
        // Pushed above any arguments and popped again by luaL_ref, so the stack holds just the
        // arguments when the task starts.
        lua_getglobal(g_LuaState, "script");
        ASSERT_TRUE(LuaTask::startRef(&gameScheduler, kPriority, luaL_ref(g_LuaState, LUA_REGISTRYINDEX)));
        tick(2);
    }

    // The global keeps the userdata from being collected, so the returned pointer can be used
    // while the script leaves that global alone.
    LuaTaskRef* makeReference(const char* global) {
        LuaTaskRef* reference = LuaTaskRef::make(g_LuaState);
        lua_setglobal(g_LuaState, global);
        return reference;
    }

    int steps() { return ConfigTable().getInt("steps", -1); }

    bool anyTaskIsAlive() {
        lua.run("collectgarbage()");
        return lua.eval("next(threads)") != "nil";
    }

    LuaTaskRef* a = makeReference("a");
    LuaTaskRef* b = makeReference("b");
};

TEST_F(LuaTaskTest, ANumberWaitsFiveSixthsOfItsTicks) {
    // 60 * 5 / 6 is 50. A wait that comes out below one tick, even a negative one, takes one. In
    // the pair 60, 6 it is the 6 that decides, giving 5 ticks.
    const std::pair<std::string, int> cases[] = {
        {"60", 50}, {"120", 100}, {"7.9", 6}, {"'12'", 10}, {"1", 1}, {"0.9", 1}, {"-5", 1}, {"60, 6", 5}, {"{}", 1},
    };
    for (const auto& [yielded, ticks] : cases) {
        start("yield(" + yielded + "); steps = 1");
        tick(ticks - 1);
        EXPECT_EQ(steps(), 0) << yielded;
        tick();
        EXPECT_EQ(steps(), 1) << yielded;
    }
}

TEST_F(LuaTaskTest, TheStackGivesTheArgumentsOfTheFirstRunOnly) {
    lua_pushnumber(g_LuaState, 4);
    lua_pushstring(g_LuaState, "x");
    start("got = table.concat({...}); steps = select('#', yield(1, 1)) + 10");
    EXPECT_EQ(lua_gettop(g_LuaState), 0);
    tick();
    EXPECT_EQ(lua.eval("got"), "4x");
    EXPECT_EQ(steps(), 10);

    EXPECT_FALSE(LuaTask::startRef(&gameScheduler, kPriority, kNoLuaRef));
    EXPECT_FALSE(LuaTask::start(&gameScheduler, kPriority, "unheard_of"));
    EXPECT_EQ(lua_gettop(g_LuaState), 0);
}

TEST_F(LuaTaskTest, ATaskEndsWhenItReturnsOrYieldsNothing) {
    for (const char* body : {"", "return 1, a", "yield(); steps = 1"}) {
        start(body);
        tick(3);
        EXPECT_FALSE(anyTaskIsAlive()) << body;
        EXPECT_EQ(steps(), 0) << body;
    }
}

TEST_F(LuaTaskTest, SeveralReferencesAreAllAwaitedInEitherOrder) {
    for (const char* yielded : {"a, b", "b, a", "a, b, a"}) {
        // Each case needs fresh references, because those of the case before are finished and
        // would not be waited for. In 'a, b, a' the repeated a needs no second resume.
        a = makeReference("a");
        b = makeReference("b");
        start(std::string("yield(") + yielded + "); steps = 1");
        a->resumeScript();
        tick(3);
        EXPECT_EQ(steps(), 0) << yielded;
        b->resumeScript();
        tick();
        EXPECT_EQ(steps(), 1) << yielded;
    }
}

TEST_F(LuaTaskTest, UntilFirstEndsTheWaitForTheOthers) {
    start("yield('until_first', a, b); steps = 1; yield(600); steps = 2");
    a->resumeScript();
    tick();
    EXPECT_EQ(steps(), 1);
    b->resumeScript();
    tick(3);
    EXPECT_EQ(steps(), 1);
}

TEST_F(LuaTaskTest, AnUnfinishedReferenceStartsAFreshWaitAndAFinishedOneIsSkipped) {
    LuaTaskRef* c = makeReference("c");
    // The finished a does not hold up the second yield, so steps reaches 1 within two ticks of its
    // resume.
    start("yield('until_first', a, b); yield(a); steps = 1; yield(b, c); steps = 2");
    a->resumeScript();
    tick(2);
    EXPECT_EQ(steps(), 1);
    b->resumeScript();
    tick(3);
    EXPECT_EQ(steps(), 1) << "b no longer wakes the task alone";
    c->resumeScript();
    tick();
    EXPECT_EQ(steps(), 2);
}

TEST_F(LuaTaskTest, OfANumberAndAReferenceTheEarlierWakesTheTaskOnce) {
    start("yield(6, a); steps = 1; yield(b, 6); steps = 2; yield(600); steps = 3");
    a->resumeScript();
    tick();
    EXPECT_EQ(steps(), 1);
    // The abandoned wait of 6 would have ended five ticks after the start, within these four. That
    // steps stays 1 shows it was dropped and that the new wait runs its own five ticks.
    tick(4);
    EXPECT_EQ(steps(), 1);
    tick();
    EXPECT_EQ(steps(), 2);
    b->abortScript();
    tick(3);
    EXPECT_EQ(steps(), 2);
    EXPECT_TRUE(anyTaskIsAlive());
}

TEST_F(LuaTaskTest, AbortingTheLastReferenceEndsTheScript) {
    start("yield(a, b); steps = 1");
    b->abortScript();
    lua.run("b = nil");
    EXPECT_TRUE(anyTaskIsAlive());
    a->abortScript();
    tick(3);
    EXPECT_FALSE(anyTaskIsAlive());
    EXPECT_EQ(steps(), 0);
}

TEST_F(LuaTaskTest, AbortAllEndsWaitingTasksAndTheOneThatCallsIt) {
    lua_register(g_LuaState, "abortAll", [](lua_State*) {
        LuaTask::abortAll();
        return 0;
    });
    start("yield(a); steps = 1");
    // The collection runs while the aborted task is still executing, so its coroutine must survive
    // until it yields; it is not resumed after that.
    start("abortAll(); collectgarbage(); yield(1); steps = 2");
    a->resumeScript();
    tick(3);
    EXPECT_FALSE(anyTaskIsAlive());
    EXPECT_EQ(steps(), 0);
}

TEST_F(LuaTaskTest, AScriptMovesBetweenSchedulers) {
    const auto current = [] { return ConfigTable().getUserdata("__scheduler", nullptr); };
    // Naming a scheduler replaces the wait: one menu frame is enough to go on, despite the 600.
    start("yield(600, 'menu_scheduler'); steps = 1; yield('game_scheduler'); steps = 2");
    EXPECT_EQ(current(), &menuScheduler);
    gameScheduler.runFrame();
    EXPECT_EQ(steps(), 0);
    menuScheduler.runFrame();
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(current(), &gameScheduler);
    gameScheduler.runFrame();
    EXPECT_EQ(steps(), 2);
}

TEST_F(LuaTaskTest, OnlyItsOwnUserdataIsAReference) {
    // Next to the true reference come a userdata of another kind and a plain table wearing the
    // metatable of a, so a matching metatable alone must not be enough.
    lua.run("function values() return a, newproxy(true), setmetatable({}, getmetatable(a)) end");
    lua_getglobal(g_LuaState, "values");
    lua_call(g_LuaState, 0, 3);
    EXPECT_EQ(LuaTaskRef::getFromStack(g_LuaState, 2), nullptr);
    EXPECT_EQ(LuaTaskRef::getFromStack(g_LuaState, 3), nullptr);
    lua_settop(g_LuaState, 1);
    EXPECT_EQ(LuaTaskRef::getFromRef(g_LuaState, luaL_ref(g_LuaState, LUA_REGISTRYINDEX)), a);
    EXPECT_EQ(LuaTaskRef::getFromRef(g_LuaState, kNoLuaRef), nullptr);
}

TEST_F(LuaTaskTest, AnErrorIsFatal) {
    // Level 0 keeps Lua from putting a position in front of the message.
    EXPECT_DIES(start("error('broken', 0)"), "Error running lua task: broken");
}

}  // namespace
}  // namespace vorn
