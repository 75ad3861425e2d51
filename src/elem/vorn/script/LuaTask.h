// Script functions run as scheduler tasks, and the references through which they wait for the engine.
#pragma once

#include "elem/kesh/task/Task.h"
#include "elem/vorn/script/LuaHost.h"

namespace vorn {

class LuaTaskRef;

/// Runs a Lua function as a coroutine. What the function yields says when it goes on:
/// - a number n: after five sixths of n ticks, at least one;
/// - task references: when all have been resumed, or the first of those that follow "until_first";
/// - "menu_scheduler" or "game_scheduler": on that scheduler of the world;
/// - nothing: never; the task ends, as it does when the function returns.
///
/// Given both a number and references, the earlier event wakes it. A task owns itself; an error in it is fatal.
class LuaTask : public kesh::Task {
public:
    /// Starts the function that `functionRef` names in the registry, in the scheduler's next frame. Everything on the
    /// stack of `g_LuaState` is taken as its arguments. Without a function it answers false and leaves them there.
    static bool startRef(kesh::Scheduler* scheduler, int priority, int functionRef);
    /// The same for a global function, except that `__scheduler` is left alone.
    static bool start(kesh::Scheduler* scheduler, int priority, const char* functionName);
    /// Ends every task, oldest first.
    static void abortAll();

    LuaTask(kesh::Scheduler* scheduler, int priority);
    ~LuaTask() override;

    void updateTask() override;
    /// Deletes the task; if its script is what is running, as soon as that yields.
    void abortTask() override;

    /// Stores the task's scheduler in the global `__scheduler`, which all scripts share.
    void setSchedulerInLuaEnvironment();

private:
    friend class LuaTaskRef;
    struct Wait;

    static LuaTask* startFunctionOnTop(kesh::Scheduler* scheduler, int priority);
    void waitForYieldedValues();
    void noteYieldedValue(int index, Wait& wait);
    void endWait();

    lua_State* thread = nullptr;
    int argumentCount = 0;
    int threadRef = kNoLuaRef;
    LuaTaskRef* waitList = nullptr;  ///< newest first
    bool running = false;
    bool aborted = false;
};

/// Stands for an action that a script may wait for by yielding it. It lives in a Lua userdata, so the engine side keeps
/// it with a registry reference until it has called `resumeScript` or `abortScript`.
class LuaTaskRef {
public:
    /// Pushes a new reference.
    static LuaTaskRef* make(lua_State* state);
    /// Null when the value is something else.
    static LuaTaskRef* getFromStack(lua_State* state, int index);
    static LuaTaskRef* getFromRef(lua_State* state, int registryRef);

    LuaTaskRef() = default;
    LuaTaskRef(const LuaTaskRef&) = delete;
    LuaTaskRef& operator=(const LuaTaskRef&) = delete;
    ~LuaTaskRef() { breakConnections(); }

    /// The action has ended. Wakes the script if it waits for nothing else, or for the first of several.
    void resumeScript();
    /// The action will never end. Ends the script if it waits for nothing else.
    void abortScript();
    /// Wakes the waiting script whatever else it waits for, and ends that wait.
    void resumeTask();
    /// Leaves the wait it is part of.
    void breakConnections();

private:
    friend class LuaTask;

    void joinWait(LuaTask& waiter, bool wakesAlone);
    bool isAloneInWait() const { return !older && !newer; }

    LuaTask* task = nullptr;  ///< set exactly while the reference is in that task's wait list
    LuaTaskRef* older = nullptr;
    LuaTaskRef* newer = nullptr;
    bool untilFirst = false;
    bool finished = false;
};

}  // namespace vorn
