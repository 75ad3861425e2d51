/*
 * Runs Lua functions as coroutines that the scheduler resumes and that decide by what they yield
 * when they go on. Each resume first ends the previous wait, and the values then yielded set a
 * tick delay, change the scheduler or link references into the task's wait list. The engine later
 * wakes or ends the task through those references. A task deletes itself, so its pointer must not
 * be used after a call that may end it.
 */
#include "elem/vorn/script/LuaTask.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/util/NeverDestroyed.h"
#include "elem/vorn/script/Lua.h"
#include "elem/vorn/world/Sim.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn {
namespace {

constexpr const char* kTaskRefMetatable = "vorn_LuaTaskRef";

/// Oldest first.
std::vector<LuaTask*>& taskList() {
    static kesh::NeverDestroyed<std::vector<LuaTask*>> s_taskList;
    return *s_taskList;
}

// Scripts are timed with this ratio, at every tick rate.
int ticksToWait(int yieldedNumber) {
    // The added half rounds to the nearest tick: 6 gives 5.5 and so 5, 2 gives about 2.17 and so
    // 2. A yielded 0 still waits one tick.
    return std::max(1, kesh::truncateTo<int>(static_cast<float>(yieldedNumber) * 5.0f / 6.0f + 0.5f));
}

}  // namespace

/// What the values of one yield have asked for so far.
struct LuaTask::Wait {
    int ticks = 0;
    bool untilFirst = false;
};

bool LuaTask::startRef(kesh::Scheduler* scheduler, int priority, int functionRef) {
    if (functionRef == kNoLuaRef)
        return false;
    lua_rawgeti(g_LuaState, LUA_REGISTRYINDEX, functionRef);
    LuaTask* task = startFunctionOnTop(scheduler, priority);
    if (task)
        task->setSchedulerInLuaEnvironment();
    return task != nullptr;
}

bool LuaTask::start(kesh::Scheduler* scheduler, int priority, const char* functionName) {
    lua_getglobal(g_LuaState, functionName);
    return startFunctionOnTop(scheduler, priority) != nullptr;
}

LuaTask* LuaTask::startFunctionOnTop(kesh::Scheduler* scheduler, int priority) {
    if (lua_isnil(g_LuaState, -1)) {
        lua_pop(g_LuaState, 1);
        return nullptr;
    }
    auto* task = new LuaTask(scheduler, priority);
    task->thread = lua_newthread(g_LuaState);
    // Takes the thread off the stack and anchors it in the registry, without which the collector
    // could free it while the task still uses it.
    task->threadRef = luaL_ref(g_LuaState, LUA_REGISTRYINDEX);

    // `lua_resume` expects the function below its arguments, so a stack of a, b, f becomes f, a,
    // b, and `argumentCount` is 2.
    lua_insert(g_LuaState, 1);
    const int valueCount = lua_gettop(g_LuaState);
    lua_checkstack(task->thread, valueCount);
    lua_xmove(g_LuaState, task->thread, valueCount);
    task->argumentCount = valueCount - 1;
    task->scheduleIn(1);
    return task;
}

void LuaTask::abortAll() {
    // `abortTask` takes the task off the list even when it can only mark a running one, so the
    // loop comes to an end.
    while (!taskList().empty())
        taskList().front()->abortTask();
}

LuaTask::LuaTask(kesh::Scheduler* scheduler, int priority) : Task(scheduler, priority) {
    taskList().push_back(this);
}

LuaTask::~LuaTask() {
    std::erase(taskList(), this);
    endWait();
    if (threadRef != kNoLuaRef)
        luaL_unref(g_LuaState, LUA_REGISTRYINDEX, threadRef);
}

void LuaTask::updateTask() {
    endWait();
    // The yielded values have stayed on the stack until now, which kept the references of the wait from the collector.
    if (lua_status(thread) == LUA_YIELD)
        lua_settop(thread, 0);

    running = true;
    // Only the first resume passes arguments; after that the count is 0, and a `yield` returns
    // nothing to the script.
    const int status = lua_resume(thread, std::exchange(argumentCount, 0));
    running = false;
    if (status != 0 && status != LUA_YIELD)
        lua_report_error(thread, "Error running lua task");

    if (aborted || status != LUA_YIELD || lua_gettop(thread) == 0)
        delete this;
    else
        waitForYieldedValues();
}

void LuaTask::abortTask() {
    if (!running) {
        delete this;
        return;
    }
    aborted = true;
    std::erase(taskList(), this);
}

void LuaTask::setSchedulerInLuaEnvironment() {
    lua_pushlightuserdata(g_LuaState, getScheduler());
    lua_setglobal(g_LuaState, "__scheduler");
}

void LuaTask::waitForYieldedValues() {
    const int valueCount = lua_gettop(thread);
    lua_checkstack(thread, LUA_MINSTACK);
    Wait wait;
    for (int index = 1; index <= valueCount; ++index)
        noteYieldedValue(index, wait);

    // A delay is scheduled even if references are waiting too. With neither, as when all yielded
    // references had already finished, the task goes on soon.
    if (wait.ticks > 0)
        scheduleIn(wait.ticks);
    else if (!waitList)
        scheduleSoon();
}

// Values are taken in order, so their order matters: 12 followed by "menu_scheduler" loses its
// delay, while "menu_scheduler" followed by 12 waits 10 ticks there. A string such as "12" counts
// as a number.
void LuaTask::noteYieldedValue(int index, Wait& wait) {
    if (lua_isnumber(thread, index)) {
        wait.ticks = ticksToWait(lua_toint(thread, index));
    } else if (LuaTaskRef* reference = LuaTaskRef::getFromStack(thread, index)) {
        if (!reference->finished)
            reference->joinWait(*this, wait.untilFirst);
    } else if (lua_isstring(thread, index)) {
        const std::string_view word = lua_tostring(thread, index);
        if (word == "until_first") {
            wait.untilFirst = true;
        } else if (word == "menu_scheduler" || word == "game_scheduler") {
            setScheduler(word == "menu_scheduler" ? g_sim->menuScheduler : g_sim->gameScheduler);
            setSchedulerInLuaEnvironment();
            wait.ticks = 0;
        }
    }
}

void LuaTask::endWait() {
    while (waitList)
        waitList->breakConnections();
}

LuaTaskRef* LuaTaskRef::make(lua_State* state) {
    auto* reference = ::new (lua_newuserdata(state, sizeof(LuaTaskRef))) LuaTaskRef;
    luaL_newmetatable(state, kTaskRefMetatable);
    lua_setmetatable(state, -2);
    return reference;
}

// Light userdata and userdata of other kinds are told apart by their metatable, so the cast
// happens only for objects that carry the one set in `make`.
LuaTaskRef* LuaTaskRef::getFromStack(lua_State* state, int index) {
    const LuaStackGuard guard(state);
    void* object = lua_touserdata(state, index);
    if (!object || !lua_getmetatable(state, index))
        return nullptr;
    luaL_getmetatable(state, kTaskRefMetatable);
    return lua_rawequal(state, -1, -2) ? static_cast<LuaTaskRef*>(object) : nullptr;
}

LuaTaskRef* LuaTaskRef::getFromRef(lua_State* state, int registryRef) {
    const LuaStackGuard guard(state);
    lua_rawgeti(state, LUA_REGISTRYINDEX, registryRef);
    return getFromStack(state, -1);
}

void LuaTaskRef::resumeScript() {
    finished = true;
    // Of three references that must all finish, the first two just leave the list; the third is
    // then alone and wakes the task.
    if (untilFirst || isAloneInWait())
        resumeTask();
    else
        breakConnections();
}

void LuaTaskRef::abortScript() {
    // Noted before `breakConnections` clears `task` and the links that show whether others are
    // still awaited.
    LuaTask* stranded = isAloneInWait() ? task : nullptr;
    breakConnections();
    finished = true;
    if (stranded)
        stranded->abortTask();
}

void LuaTaskRef::resumeTask() {
    if (!task)
        return;
    // Must precede `endWait`, which unlinks this reference as well and sets `task` to null.
    task->scheduleSoon();
    task->endWait();
}

void LuaTaskRef::breakConnections() {
    if (!task)
        return;
    if (older)
        older->newer = newer;
    (newer ? newer->older : task->waitList) = older;
    task = nullptr;
    older = newer = nullptr;
}

void LuaTaskRef::joinWait(LuaTask& waiter, bool wakesAlone) {
    // A reference can be in one wait at a time, so yielding it again moves it to the newest
    // waiter.
    breakConnections();
    task = &waiter;
    untilFirst = wakesAlone;
    older = std::exchange(waiter.waitList, this);
    if (older)
        older->newer = this;
}

}  // namespace vorn
