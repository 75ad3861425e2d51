// The game's native functions for level scripts, and what they share: error lines, the caller's scheduler, the graph
// of a script object, and the tasks through which a script waits for the world.
#pragma once

#include "elem/kesh/task/Task.h"
#include "elem/vorn/script/LuaHost.h"

#include <string_view>

struct lua_State;

namespace kesh {
class Scheduler;
}

namespace vorn {
class LocatorNode;
class NodeGraph;
class Sound;
}  // namespace vorn

namespace game {

/// Registers every native function as a Lua global of `vorn::g_LuaState`, replacing any of the same name. Once, at
/// start-up, before "lua/init" runs.
void initLuaScriptBindings();
/// Does nothing.
void registerLuaBindings(lua_State* state);

/// Formats a script error or trace line, cut to 158 characters, and prints it through the script host.
[[gnu::format(printf, 1, 2)]] void luaScriptPrintf(const char* format, ...);

/// The scheduler of the running script: the global `__scheduler`, else the world's game scheduler. Null without
/// either.
kesh::Scheduler* getSchedulerForThread(lua_State* state);
/// The graph of the script object at `index`; null for anything else. The stack is left as it was.
vorn::NodeGraph* extractLocalGraphFromStack(lua_State* state, int index);
/// The locator of that name in `graph`, else in the world; null when neither has one.
vorn::LocatorNode* findLocatorNode(vorn::NodeGraph* graph, const char* name);
/// The first script object among the arguments, from `first` on; null when there is none.
vorn::NodeGraph* findGraphArgument(lua_State* state, int first);

/// Calls `onWord` with each word of `text` split at single spaces, as the commands read their arguments. Two spaces in
/// a row give an empty word.
template <typename OnWord>
void forEachWord(std::string_view text, OnWord&& onWord) {
    while (true) {
        const std::size_t space = text.find(' ');
        onWord(text.substr(0, space));
        if (space == std::string_view::npos)
            return;
        text.remove_prefix(space + 1);
    }
}

/// A Lua number as an integer, truncated, with out-of-range values held to the ends and NaN giving 0.
int luaToInt(lua_State* state, int index);

/// A task whose end resumes the script that waits for it, whatever ends it. Those still pending when a level unloads
/// are deleted by `deletePendingScriptTasks`.
class ResumeLuaScriptTask : public kesh::Task {
public:
    ResumeLuaScriptTask(kesh::Scheduler* scheduler, int priority);
    ~ResumeLuaScriptTask() override;

    /// Pushes a new task reference for the running script and keeps it in the registry.
    int makeTaskRef(lua_State* state);
    void resumeLuaScript();

protected:
    int taskRef = vorn::kNoLuaRef;
};

/// Waits for a sound to stop, then releases it and ends.
class PlaySoundTask : public ResumeLuaScriptTask {
public:
    /// Takes over the handle.
    PlaySoundTask(kesh::Scheduler* scheduler, vorn::Sound* sound);
    ~PlaySoundTask() override;

    void updateTask() override;

private:
    vorn::Sound* sound;
};

/// Pushes a new task reference for the running script and keeps it in the registry; answers the registry reference.
int makeTaskRef(lua_State* state);
/// Marks the reference's action as ended (`resume`) or as never ending, and lets go of it. Ignores `kNoLuaRef`.
void releaseTaskRef(int& taskRef, bool resume);

/// Deletes the tasks that scripts still wait for.
void deletePendingScriptTasks();
/// The number of such tasks.
int pendingScriptTaskCount();

/// Hands the task reference of a wait to the script: yields it when `wait` is set, else returns it.
int finishWait(lua_State* state, int taskRef, bool wait);

}  // namespace game
