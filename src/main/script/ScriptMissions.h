// The missions that script commands put on a character: the one that resumes the waiting script, the one that lets it
// into unsafe navigation cells while it moves, and the lip-synced dialog line.
#pragma once

#include "elem/vorn/script/LuaHost.h"
#include "main/ai/AIMission.h"

#include <memory>
#include <string>

struct lua_State;

namespace game {

class AudioPuppetTask;

/// Sits under a command's missions: when they have all popped, it resumes the script and pops. Destroyed unrun (the
/// character's missions were discarded), it aborts the script instead.
class ResumeLuaTaskMission : public AIMission {
public:
    ~ResumeLuaTaskMission() override;

    /// Pushes a new task reference for the running script and keeps it in the registry.
    int makeTaskRef(lua_State* state);
    kesh::FrameResult update() override;

    bool done = false;
    int taskRef = vorn::kNoLuaRef;
};

/// While it is on the character, the navigation mesh opens the cells that are otherwise closed to it.
class NavUnsafeMission : public AIMission {
public:
    explicit NavUnsafeMission(Critter& critter);
    ~NavUnsafeMission() override;

    /// Leaves the character's count.
    void clear();
    kesh::FrameResult update() override;

private:
    kesh::WeakPtr<Critter> counted;
};

/// Speaks a line with a moving jaw and, when `anim` is not -1, plays the animation (looping with `loopAnim`). It ends
/// with the line and, with `waitAnim` and an animation that does not loop, once that has finished too.
class AudioPuppetMission : public AIMission {
public:
    AudioPuppetMission(std::string dialog, int anim, bool loopAnim, bool waitAnim);
    ~AudioPuppetMission() override;

    kesh::FrameResult update() override;

private:
    bool animationDone() const;

    std::string dialog;
    int anim;
    bool loopAnim;
    bool waitAnim;
    std::unique_ptr<AudioPuppetTask> talk;
};

}  // namespace game
