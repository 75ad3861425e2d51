/*
 * A character's AI runs these missions through `update`, which answers Yield to stay or Pop to
 * leave. The script's task reference and the critter's count are given back in destructors, so a
 * mission discarded before its turn still settles them.
 */
#include "main/script/ScriptMissions.h"

#include "elem/vorn/script/LuaTask.h"
#include "main/ai/AIDispatch.h"
#include "main/critter/AudioPuppetTask.h"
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
    // Set before the resume, because the destructor hands this flag to `releaseTaskRef` and must
    // report a finished task whatever the resumed script brings about.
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

// Forgetting the critter makes a second call do nothing, so `update` followed by the destructor
// lowers the count only once.
void NavUnsafeMission::clear() {
    if (Critter* critter = counted.get())
        --critter->navUnsafe;
    counted = nullptr;
}

kesh::FrameResult NavUnsafeMission::update() {
    clear();
    return kesh::FrameResult::Pop;
}

AudioPuppetMission::AudioPuppetMission(std::string dialog, int anim, bool loopAnim, bool waitAnim)
    : dialog(std::move(dialog)), anim(anim), loopAnim(loopAnim), waitAnim(waitAnim) {}

AudioPuppetMission::~AudioPuppetMission() = default;

bool AudioPuppetMission::animationDone() const {
    const Critter* speaker = critter();
    // A speaker that is gone, or has switched to another animation, counts as finished, so the
    // wait cannot hang on it.
    return !speaker || speaker->getAnimId() != anim || dispatch->animFinished();
}

kesh::FrameResult AudioPuppetMission::update() {
    Critter* speaker = critter();
    if (!speaker)
        return kesh::FrameResult::Pop;
    if (!talk) {
        talk = std::make_unique<AudioPuppetTask>(speaker, dialog.c_str());
        if (anim >= 0)
            speaker->setAnim(anim, loopAnim ? vorn::AnimFlag::Loop : vorn::AnimFlags{});
        return kesh::FrameResult::Yield;
    }
    if (!talk->isDone())
        return kesh::FrameResult::Yield;
    if (waitAnim && anim >= 0 && !loopAnim && !animationDone())
        return kesh::FrameResult::Yield;
    return kesh::FrameResult::Pop;
}

}  // namespace game
