#include "main/script/ScriptMissions.h"

#include "elem/vorn/script/LuaTask.h"
#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/script/ScriptBindings.h"

#include <lua.hpp>

namespace game {

ResumeLuaTaskMission::~ResumeLuaTaskMission() {
    releaseTaskRef(taskRef, done);
}

int ResumeLuaTaskMission::makeTaskRef(lua_State* state) {
    taskRef = game::makeTaskRef(state);
    return taskRef;
}

kesh::FrameResult ResumeLuaTaskMission::update() {
    done = true;
    if (vorn::LuaTaskRef* ref = vorn::LuaTaskRef::getFromRef(vorn::g_LuaState, taskRef))
        ref->resumeScript();
    return kesh::FrameResult::Pop;
}

NavUnsafeMission::NavUnsafeMission(Critter& critter) : counted(&critter) {
    ++critter.navUnsafe;
}

NavUnsafeMission::~NavUnsafeMission() {
    clear();
}

void NavUnsafeMission::clear() {
    if (Critter* critter = counted.get())
        --critter->navUnsafe;
    counted = nullptr;
}

kesh::FrameResult NavUnsafeMission::update() {
    clear();
    return kesh::FrameResult::Pop;
}

}  // namespace game
