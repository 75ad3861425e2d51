/*
 * Runs Lua coroutines that yield on the result of play_sound and checks when they resume. A test
 * starts one waiter, advances speakers and world together, then reads the Lua global "finished"
 * and the count of pending script tasks. The wait may end because the sound ran out, because the
 * system stopped it, or not at all once the script is aborted.
 */
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/script/LuaTask.h"
#include "main/script/ScriptBindings.h"
#include "support/Speakers.h"
#include "support/TestDisc.h"
#include "support/World.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Being a base listed ahead of World, the disc is constructed before the world and destroyed after
// it.
struct SoundDisc {
    support::TestDisc disc;
};

/// Scripts that wait for sounds, in a world with the sound system running.
class ScriptWaitTest : public testing::Test, public SoundDisc, public support::World {
protected:
    void SetUp() override {
        initLuaScriptBindings();
        disc.load(R"(file:sound{name = "short", seconds = 0.1}
                     file:sound{name = "long", seconds = 3})");
        lua.run(R"(function waiter(sound)
                       finished = false
                       coroutine.yield(play_sound(sound))
                       finished = true
                   end)");
    }

    // Scripts go first, then the tasks they may still be waiting on; the level unloading test uses
    // the same order.
    void TearDown() override {
        vorn::LuaTask::abortAll();
        deletePendingScriptTasks();
    }

    // The name travels through the global "pending" because start() is given just a function name.
    // It is pasted between single quotes, so it must not contain one.
    void startWaiter(const char* sound) {
        lua.run(std::string("pending = '") + sound + "'");
        lua.run("function run_waiter() waiter(pending) end");
        ASSERT_TRUE(vorn::LuaTask::start(&gameScheduler, 0, "run_waiter"));
    }

    void play(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            speakers.tick();
            tick();
        }
    }

    support::Speakers speakers;
};

TEST_F(ScriptWaitTest, AScriptWaitsForItsSoundToEnd) {
    startWaiter("short");
    play(2);
    EXPECT_EQ(lua.eval("finished"), "false");
    EXPECT_EQ(pendingScriptTaskCount(), 1);
    play(10);
    EXPECT_EQ(lua.eval("finished"), "true");
    EXPECT_EQ(pendingScriptTaskCount(), 0);
}

TEST_F(ScriptWaitTest, ASoundTakenBackByTheSystemEndsTheWait) {
    startWaiter("long");
    play(3);
    EXPECT_EQ(pendingScriptTaskCount(), 1);
    vorn::stopAllSounds(true);
    play(3);
    EXPECT_EQ(lua.eval("finished"), "true");
    EXPECT_EQ(pendingScriptTaskCount(), 0);
}

TEST_F(ScriptWaitTest, UnloadingALevelAbortsTheScriptBeforeItsSoundTaskGoes) {
    startWaiter("long");
    play(3);
    vorn::LuaTask::abortAll();
    deletePendingScriptTasks();
    EXPECT_EQ(pendingScriptTaskCount(), 0);
    // Extra ticks would expose a late resume: an aborted coroutine must never reach "finished =
    // true".
    play(3);
    EXPECT_EQ(lua.eval("finished"), "false");
}

}  // namespace
}  // namespace game
