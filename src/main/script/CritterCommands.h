// The parsers of the script commands that put missions on a character: its id, then numbers, words ("wait", keywords
// and key=value parameters) and a script object, in any order.
#pragma once

#include "main/ai/AIDispatch.h"
#include "main/script/ScriptBindings.h"
#include "main/script/ScriptMissions.h"

#include <string>

struct lua_State;

namespace vorn {
class LocatorNode;
class NodeGraph;
}  // namespace vorn

namespace game {

class Critter;

/// The character whose unique id is the argument at `index`; null when none lives.
Critter* critterOfId(lua_State* state, int index);
/// The character's species name for a script's messages: "unknown" for none.
const char* speciesNameOf(const Critter* critter);
/// The mission dispatch of a scripted character; null when its controller is of another kind.
AIDispatch* dispatchOf(Critter& critter);

/// Commanding a character: while it lives, the dispatch has a current thread and its other threads are suspended
/// (they resume when the command's missions have all popped).
class CritterCommand {
public:
    explicit CritterCommand(AIDispatch& dispatch);

    /// Pushes the mission that resumes the script, then the command's, and hands the script the task reference of
    /// their end: yielded when `wait` is set, else returned.
    template <typename PushMissions>
    int finish(lua_State* state, bool wait, PushMissions&& pushMissions) {
        ResumeLuaTaskMission* resume = pushResume();
        pushMissions(dispatch);
        return finishWait(state, resume->makeTaskRef(state), wait);
    }

private:
    ResumeLuaTaskMission* pushResume();

    AIDispatch& dispatch;
    kesh::Dispatcher::ScopedSpawn spawn;
};

/// One command, for the length of one call.
class CritterWaitFn {
public:
    explicit CritterWaitFn(const char* name);
    virtual ~CritterWaitFn() = default;

    /// The number 0 when the character or the locator is missing; otherwise the task reference, or a wait.
    int execute(lua_State* state);

protected:
    virtual bool isCritterValid();
    virtual bool processParameters(lua_State* state);
    /// "wait" and key=value; false for any other word.
    virtual bool handleKeyword(std::string& word);
    virtual void handleWord(std::string& /*word*/) {}
    virtual void handleParameter(const std::string& /*key*/, const std::string& /*value*/) {}
    virtual void handleNumber(float /*value*/) {}
    /// Pushes in the reverse of the order in which they run: the dispatcher runs the top one first.
    virtual void executeMissions(AIDispatch& dispatch) = 0;

    /// "NAME(ID (SPECIES), WHAT) - PROBLEM", with "unknown" for the species without a character.
    void printProblem(const char* what, const char* problem, const Critter* about) const;

    const char* const name;
    int id = -1;
    Critter* critter = nullptr;
    vorn::NodeGraph* graph = nullptr;
    bool wait = false;
};

/// Its first plain word names a locator, in the script object's graph or else in the world.
class CritterLocatorFn : public CritterWaitFn {
public:
    using CritterWaitFn::CritterWaitFn;

protected:
    bool processParameters(lua_State* state) override;
    void handleWord(std::string& word) override;

    std::string locatorName;
    vorn::LocatorNode* locator = nullptr;
};

/// move_critter and navigate_critter: keywords "orient", "walk", "crawl_in", "crawl_out"; parameters speed, anim_speed
/// and anim.
class MoveCritterFn : public CritterLocatorFn {
public:
    MoveCritterFn(const char* name, bool navigate) : CritterLocatorFn(name), navigate(navigate) {}

    struct Speeds {
        float speed;
        float animSpeed;
    };

    /// The animation that the move loops.
    int moveAnim() const;
    /// For that animation, as the species and the parameters give them.
    Speeds speeds(int moveAnimation) const;

protected:
    bool isCritterValid() override;
    bool handleKeyword(std::string& word) override;
    void handleParameter(const std::string& key, const std::string& value) override;
    void executeMissions(AIDispatch& dispatch) override;
    void pushMove(AIDispatch& dispatch, const Speeds& chosen) const;
    void pushCrawl(AIDispatch& dispatch) const;

    bool navigate;
    bool walk = false;
    bool crawlIn = false;
    bool crawlOut = false;
    bool orient = false;
    float speed = 0.0f;
    float animSpeed = 0.0f;
    int anim = -1;
};

/// orient_critter: the locator word, and the last number as the turn rate.
class OrientCritterFn : public CritterLocatorFn {
public:
    OrientCritterFn() : CritterLocatorFn("orient_critter") {}

protected:
    void handleNumber(float value) override { turnRate = value; }
    void executeMissions(AIDispatch& dispatch) override;

    float turnRate = -1.0f;
};

/// talk_critter: the dialog's name, "loopAnim", "waitAnim" and anim=NAME.
class TalkCritterFn : public CritterWaitFn {
public:
    static constexpr std::size_t kMaxDialogName = 39;

    TalkCritterFn() : CritterWaitFn("talk_critter") {}

protected:
    void handleWord(std::string& word) override;
    void handleParameter(const std::string& key, const std::string& value) override;
    void executeMissions(AIDispatch& dispatch) override;

    std::string dialogName;
    std::string animName;
    bool loopAnim = false;
    bool waitAnim = false;
};

}  // namespace game
