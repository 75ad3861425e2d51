/*
 * Publishes native functions to Lua and holds the machinery that lets a script wait for one of
 * them. A waiting command makes a heap task, which joins a shared list and keeps a task reference
 * in the Lua registry; the same reference goes to the script as a yielded or returned value.
 * Deleting the task, whether its work finished or the pending list is being emptied, takes it off
 * the list, resumes the script and frees the registry slot. The argument helpers leave the Lua
 * stack at the height they found it, so commands can call them while still walking their
 * arguments.
 */
#include "main/script/ScriptBindings.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/graph/Node.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/script/LuaPrint.h"
#include "elem/vorn/script/LuaTask.h"
#include "elem/vorn/world/Sim.h"
#include "main/camera/LerpCamera.h"
#include "main/enemies/bosses/StageBattle.h"
#include "main/enemies/bosses/StagePropGuy.h"
#include "main/script/ScriptFunctions.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <list>

namespace game {
namespace {

constexpr std::size_t kErrorLineSize = 160;

struct Binding {
    const char* name;
    lua_CFunction function;
};

// Scripts see only the left-hand name, which need not resemble the function:
// `resetToLastCheckpoint` runs `resetLevel`. Changing a string here breaks the scripts that call
// it, while renaming a C++ function does not.
constexpr Binding kBindings[] = {
    {"find_tobrek", findTobrek},
    {"find_pim", findPim},
    {"find_pim_pack", findPimPack},
    {"find_maren", findMaren},
    {"find_critter", findCritter},
    {"find_player", findPlayer},
    {"make_critter", makeCritter},
    {"delete_critter", deleteCritter},
    {"warp_critter", warpCritter},
    {"tell_critter", tellCritter},
    {"move_critter", moveCritter},
    {"navigate_critter", navigateCritter},
    {"attach_to_critter", attachToCritter},
    {"orient_critter", orientCritter},
    {"talk_critter", talkCritter},
    {"play_sound", playSound},
    {"play_dialog", playDialog},
    {"notify_inventionflyon", notifyInventionFlyOn},
    {"notify_inventionflyoff", notifyInventionFlyOff},
    {"does_resource_exist", doesResourceExist},
    {"point_camera", pointCamera},
    {"disable_camera", disableCamera},
    {"critter_look_at", critterLookAt},
    {"switchStreamingMusic", switchStreamingMusic},
    {"resetToLastCheckpoint", resetLevel},
    {"activate_invention", activateInvention},
    {"deactivate_invention", deactivateInvention},
    {"set_solid", setSolid},
    {"kill_all", killAll},
    {"find_node", findNode},
    {"find_shapenode", findShapeNode},
    {"acquire_item", acquireInventoryItem},
    {"is_critter_live", isCritterLive},
    {"reset_navigation", resetNavigation},
    {"disable_target", disableTarget},
    {"enable_target", enableTarget},
    {"__c_begin_cutscene", beginCutscene},
    {"__c_end_cutscene", endCutscene},
    {"init_stage_battle", stageBattleInitFn},
    {"remove_stage_props", removeStageProps},
    {"set_lock_on_thing", setLockOnThing},
    {"fake_button_press", fakeButtonPress},
    {"fake_stick_press", fakeStickPress},
    {"save_game", luaSideSaveGame},
    {"init_grusk_hud", initGruskBossmeter},
    {"ticks_per_second", luaTicksPerSecond},
    {"yield_seconds", luaYieldSeconds},
    {"preload_species", preloadSpecies},
    {"fade_in", luaTriggerFadeIn},
    {"fade_out", luaTriggerFadeOut},
    {"init_hud_effect", initHUDEffect},
};

/// The tasks that scripts wait for, oldest first. Made on first use and never destroyed, so that a task deleted at
/// exit still finds it.
std::list<ResumeLuaScriptTask*>& s_resumeTasks() {
    static auto& s_tasks = *new std::list<ResumeLuaScriptTask*>;
    return s_tasks;
}

}  // namespace

void initLuaScriptBindings() {
    lua_State* state = vorn::g_LuaState;
    for (const Binding& binding : kBindings) {
        lua_pushcclosure(state, binding.function, 0);
        lua_setfield(state, LUA_GLOBALSINDEX, binding.name);
    }
}

void registerLuaBindings(lua_State* /*state*/) {}

void luaScriptPrintf(const char* format, ...) {
    char line[kErrorLineSize];
    std::va_list arguments;
    va_start(arguments, format);
    // The size passed is 159, so at most 158 characters and a terminator are written: a
    // 200-character message keeps its first 158.
    std::vsnprintf(line, kErrorLineSize - 1, format, arguments);
    va_end(arguments);
    line[kErrorLineSize - 1] = '\0';
    vorn::LuaDebugPrint(line);
}

kesh::Scheduler* getSchedulerForThread(lua_State* state) {
    lua_getglobal(state, "__scheduler");
    auto* scheduler =
        lua_islightuserdata(state, -1) ? static_cast<kesh::Scheduler*>(lua_touserdata(state, -1)) : nullptr;
    // The pointer is read before the pop, because popping gives up the stack slot it came from.
    lua_pop(state, 1);
    if (!scheduler && vorn::g_sim)
        scheduler = vorn::g_sim->gameScheduler;
    return scheduler;
}

vorn::NodeGraph* extractLocalGraphFromStack(lua_State* state, int index) {
    const int top = lua_gettop(state);
    // A negative index counts from the top and would shift with the pushes below, so it is made
    // absolute first: with three values, -1 becomes 3 + -1 + 1 = 3.
    if (index < 0)
        index = top + index + 1;
    vorn::NodeGraph* graph = nullptr;
    // Light userdata is excluded because all light userdata share one metatable, which says
    // nothing about a single value. `lua_getmetatable` comes last since it pushes only on success.
    if (lua_isuserdata(state, index) && !lua_islightuserdata(state, index) && lua_getmetatable(state, index)) {
        lua_getfield(state, -1, "getGraph");
        if (lua_iscfunction(state, -1)) {
            lua_pushvalue(state, index);
            // A protected call turns an error inside `getGraph` into a null result instead of
            // unwinding through the caller.
            if (lua_pcall(state, 1, 1, 0) == 0 && lua_islightuserdata(state, -1))
                graph = static_cast<vorn::NodeGraph*>(lua_touserdata(state, -1));
        }
    }
    // Drops whatever the steps above pushed, however far they got, so no branch needs its own
    // pops.
    lua_settop(state, top);
    return graph;
}

vorn::NodeGraph* findGraphArgument(lua_State* state, int first) {
    for (int index = first; index <= lua_gettop(state); ++index) {
        if (vorn::NodeGraph* graph = extractLocalGraphFromStack(state, index))
            return graph;
    }
    return nullptr;
}

vorn::LocatorNode* findLocatorNode(vorn::NodeGraph* graph, const char* name) {
    if (!name)
        return nullptr;
    // A node of that name in the graph that is not a locator does not end the search; the world is
    // still asked.
    if (vorn::Node* node = graph ? graph->getShapeNodeByName(name) : nullptr) {
        if (vorn::LocatorNode* locator = node->isLocatorNode())
            return locator;
    }
    vorn::Node* node = vorn::g_sim ? vorn::g_sim->getShapeNodeByName(name) : nullptr;
    return node ? node->isLocatorNode() : nullptr;
}

int luaToInt(lua_State* state, int index) {
    // Truncation is toward zero: 3.9 gives 3 and -3.9 gives -3. A value that Lua cannot convert
    // reads as 0.
    return kesh::truncateTo<int>(lua_tonumber(state, index));
}

ResumeLuaScriptTask::ResumeLuaScriptTask(kesh::Scheduler* scheduler, int priority) : kesh::Task(scheduler, priority) {
    s_resumeTasks().push_back(this);
}

// Runs after the derived destructor, so a `PlaySoundTask` has released its sound before the script
// is resumed. The task leaves the list first, so it no longer counts as pending by then.
ResumeLuaScriptTask::~ResumeLuaScriptTask() {
    s_resumeTasks().remove(this);
    releaseTaskRef(taskRef, true);
}

int ResumeLuaScriptTask::makeTaskRef(lua_State* state) {
    // The `game::` qualifier is needed: the unqualified name would find this member and call
    // itself without end.
    taskRef = game::makeTaskRef(state);
    return taskRef;
}

// Resumes the script without ending the task. The reference is kept, so the destructor still has
// it to release.
void ResumeLuaScriptTask::resumeLuaScript() {
    if (vorn::LuaTaskRef* ref =
            taskRef == vorn::kNoLuaRef ? nullptr : vorn::LuaTaskRef::getFromRef(vorn::g_LuaState, taskRef))
        ref->resumeScript();
}

// Only stores the handle; whoever creates the task must also schedule it, or the sound is never
// polled.
PlaySoundTask::PlaySoundTask(kesh::Scheduler* scheduler, vorn::Sound* sound)
    : ResumeLuaScriptTask(scheduler, 0), sound(sound) {}

PlaySoundTask::~PlaySoundTask() {
    // A force-released handle stays ours, silent, until this release.
    if (sound)
        sound->release();
}

// Polls the sound and reschedules itself while it plays. Otherwise it deletes itself, so it must
// live on the heap and nothing may touch a member after the `delete`.
void PlaySoundTask::updateTask() {
    if (sound->isPlaying()) {
        scheduleIn(1);
        return;
    }
    delete this;
}

int makeTaskRef(lua_State* state) {
    vorn::LuaTaskRef::make(state);
    // `luaL_ref` pops the new object and returns its registry key, which keeps the object from
    // being collected until `luaL_unref`.
    return luaL_ref(state, LUA_REGISTRYINDEX);
}

void releaseTaskRef(int& taskRef, bool resume) {
    lua_State* state = vorn::g_LuaState;
    if (taskRef == vorn::kNoLuaRef || !state)
        return;
    // The object must be fetched and told the outcome before its slot is freed, since Lua may hand
    // the freed key to another value.
    if (vorn::LuaTaskRef* ref = vorn::LuaTaskRef::getFromRef(state, taskRef)) {
        if (resume)
            ref->resumeScript();
        else
            ref->abortScript();
    }
    luaL_unref(state, LUA_REGISTRYINDEX, taskRef);
    // Clearing the caller's variable makes a second release do nothing.
    taskRef = vorn::kNoLuaRef;
}

void deletePendingScriptTasks() {
    // Each destructor removes its own entry, which would invalidate an iterator held here;
    // rereading the front avoids that and also reaches tasks added meanwhile.
    while (!s_resumeTasks().empty())
        delete s_resumeTasks().front();
}

int pendingScriptTaskCount() {
    return static_cast<int>(s_resumeTasks().size());
}

int finishWait(lua_State* state, int taskRef, bool wait) {
    lua_rawgeti(state, LUA_REGISTRYINDEX, taskRef);
    // `lua_yield` has to be the return expression of the native function, so commands return the
    // result of this function directly, as their last step.
    if (wait)
        return lua_yield(state, 1);
    return 1;
}

}  // namespace game
