// The script functions that command a character and may wait for it: tell_critter, move_critter, navigate_critter,
// orient_critter and talk_critter. A script knows a character by its unique id.
#include "main/script/CritterCommands.h"
#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/world/Coords.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/AudioPuppetMission.h"
#include "main/ai/MovementMissions.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/Species.h"
#include "main/items/Invention.h"
#include "main/nav/Cell.h"
#include "main/nav/Mesh.h"
#include "main/script/ScriptBindings.h"
#include "main/script/ScriptFunctions.h"

#include <lua.hpp>

#include <cstdlib>
#include <string>
#include <string_view>

namespace game {
namespace {

/// Added to a character's navigation attributes, it opens the cells that are otherwise closed to it.

/// The species' capsule with its sizes halved and lowered to stay on the ground.
Popsicle crawlPopsicle(const Popsicle& standing) {
    Popsicle crawl = standing;
    crawl.size = standing.size * 0.5f;
    crawl.stickLength = standing.stickLength * 0.5f;
    // Uses the halved sizes: a size.z of 0.4 and a stickLength of 1 become 0.2 and 0.5, and the
    // centre drops by 0.1 + 0.5 = 0.6.
    crawl.centre.z -= crawl.size.z * 0.5f + crawl.stickLength;
    return crawl;
}

}  // namespace

Critter* critterOfId(lua_State* state, int index) {
    return Critter::findCritter(static_cast<std::uint32_t>(luaToInt(state, index)));
}

const char* speciesNameOf(const Critter* critter) {
    return critter ? critter->getSpecies().name.c_str() : "unknown";
}

int tellCritter(lua_State* state) {
    if (!lua_isnumber(state, 1))
        return luaL_error(state, "tellCritter: first arg must be critter id");
    if (!lua_isstring(state, 2))
        return luaL_error(state, "tellCritter: second arg must be string");
    std::string missions = lua_tostring(state, 2);
    if (missions.empty())
        return luaL_error(state, "tellCritter: you need to tell the critter to do *something*!");
    Critter* critter = critterOfId(state, 1);
    AIDispatch* dispatch = critter ? dispatchOf(*critter) : nullptr;
    if (!dispatch) {
        luaScriptPrintf("tellCritter(%d,'%s') - critter does not exist\n", luaToInt(state, 1), missions.c_str());
        return 0;
    }
    CritterCommand command(*dispatch);
    for (int index = 3; index <= lua_gettop(state); ++index) {
        // This comparison ignores case and appends the word in lower case, so that the exact test
        // below finds it: "idle" followed by the argument "WAIT" becomes "idle wait".
        if (lua_type(state, index) == LUA_TSTRING && strcasecmp(lua_tostring(state, index), "wait") == 0)
            missions += " wait";
    }
    bool wait = false;
    // Keeps an earlier hit while the remaining words go by. The match is exact, so "Wait" inside
    // the second argument does not make the script wait.
    forEachWord(missions, [&](std::string_view word) { wait = wait || word == "wait"; });
    // The words "wait" stay in the string that the missions receive.
    return command.finish(state, wait, [&](AIDispatch& controller) { controller.spawnMissions(missions.c_str()); });
}

AIDispatch* dispatchOf(Critter& critter) {
    // A null controller also gives null here, because dynamic_cast passes null through.
    return dynamic_cast<AIDispatch*>(critter.getControl());
}

CritterCommand::CritterCommand(AIDispatch& dispatch) : dispatch(dispatch), spawn(&dispatch.getDispatcher()) {
    // The suspension is not undone when this object goes out of scope: it outlasts the script
    // call, until the command's missions have popped.
    dispatch.getDispatcher().suspendAllThreads();
}

ResumeLuaTaskMission* CritterCommand::pushResume() {
    // Goes on the dispatch before the command's own missions and so lies beneath them: the script
    // is resumed after they have run. The pointer is also returned, because finish() needs it for
    // the task reference once the missions are pushed.
    auto* resume = new ResumeLuaTaskMission;
    dispatch.push(resume);
    return resume;
}

CritterWaitFn::CritterWaitFn(const char* name) : name(name) {}

bool CritterWaitFn::isCritterValid() {
    // The controller's type counts as well as the character's existence, since execute()
    // dereferences the result of dispatchOf() right after this check.
    if (critter && dispatchOf(*critter))
        return true;
    printProblem("...", "Critter does not exist", nullptr);
    return false;
}

void CritterWaitFn::printProblem(const char* what, const char* problem, const Critter* about) const {
    luaScriptPrintf("%s(%d (%s), %s) - %s\n", name, id, speciesNameOf(about), what, problem);
}

bool CritterWaitFn::processParameters(lua_State* state) {
    // Starts at 2 because argument 1 is the character id, which execute() has read already.
    for (int index = 2; index <= lua_gettop(state); ++index) {
        const int type = lua_type(state, index);
        if (type == LUA_TNUMBER) {
            handleNumber(static_cast<float>(lua_tonumber(state, index)));
        } else if (type == LUA_TSTRING) {
            const std::string text = lua_tostring(state, index);
            if (text == "wait") {
                wait = true;
                continue;
            }
            forEachWord(text, [&](std::string_view text) {
                std::string word(text);
                // Keywords are tried first, so handleWord() sees what no keyword has claimed. For
                // a move command, a locator called "walk" would therefore be read as the keyword.
                if (!handleKeyword(word))
                    handleWord(word);
            });
        } else if (!graph) {
            // Reached by values that are neither numbers nor strings, until one of them has given
            // a graph.
            graph = extractLocalGraphFromStack(state, index);
        }
    }
    return true;
}

bool CritterWaitFn::handleKeyword(std::string& word) {
    if (word == "wait") {
        wait = true;
        return true;
    }
    // A word with an "=" counts as handled even if handleParameter() does not know its key, so it
    // cannot end up as a locator or dialog name.
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos)
        return false;
    const std::size_t end = word.find('=', equals + 1);
    // A second "=" ends the value: "anim=run=2" gives the key "anim" and the value "run". Without
    // one the value is the rest of the word.
    handleParameter(word.substr(0, equals), word.substr(equals + 1, end == std::string::npos ? end : end - equals - 1));
    return true;
}

int CritterWaitFn::execute(lua_State* state) {
    if (!lua_isnumber(state, 1))
        return luaL_error(state, "%s: first arg must be critter id", name);
    id = luaToInt(state, 1);
    critter = Critter::findCritter(static_cast<std::uint32_t>(id));
    // Must come before the CritterCommand is made, whose constructor suspends the character's
    // threads: a character that fails here keeps doing what it did.
    if (!isCritterValid()) {
        lua_pushnumber(state, 0);
        return 1;
    }
    CritterCommand command(*dispatchOf(*critter));
    // Without its words the command pushes nothing: the suspension resumes the other threads on the next update.
    if (!processParameters(state)) {
        lua_pushnumber(state, 0);
        return 1;
    }
    return command.finish(state, wait, [this](AIDispatch& controller) { executeMissions(controller); });
}

bool CritterLocatorFn::processParameters(lua_State* state) {
    // Runs first because it fills `locatorName` and `graph`. The base version returns true on
    // every path, so its result is not looked at.
    CritterWaitFn::processParameters(state);
    if (locatorName.empty()) {
        printProblem("...", "No locator supplied", critter);
        return false;
    }
    // Looked up after all arguments have been read, since the script object may stand behind the
    // locator's name in the call.
    locator = findLocatorNode(graph, locatorName.c_str());
    if (!locator) {
        printProblem(locatorName.c_str(), "Locator could not be found", critter);
        return false;
    }
    return true;
}

void CritterLocatorFn::handleWord(std::string& word) {
    if (locatorName.empty())
        locatorName = word;
}

bool MoveCritterFn::isCritterValid() {
    if (!CritterWaitFn::isCritterValid())
        return false;
    // A straight move needs no navigation data; the two checks below are for navigate_critter,
    // which needs both a path object and a current navigation cell.
    if (!navigate)
        return true;
    if (!critter->getNavPath()) {
        printProblem("...", "Navigation not available for this critter", critter);
        return false;
    }
    if (!critter->navCell) {
        printProblem("...", "Navigation not available in this level", critter);
        return false;
    }
    return true;
}

bool MoveCritterFn::handleKeyword(std::string& word) {
    // The base takes "wait" and key=value words first. A word that neither version knows returns
    // false and reaches handleWord(), which keeps the first one as the locator's name.
    if (CritterWaitFn::handleKeyword(word))
        return true;
    if (word == "orient")
        orient = true;
    else if (word == "walk")
        walk = true;
    else if (word == "crawl_in")
        crawlIn = true;
    else if (word == "crawl_out")
        crawlOut = true;
    else
        return false;
    return true;
}

void MoveCritterFn::handleParameter(const std::string& key, const std::string& value) {
    // strtof() gives 0 for text that is no number, and speeds() ignores values that are not above
    // 0, so "speed=fast" leaves the species' speed in force.
    if (key == "speed")
        speed = std::strtof(value.c_str(), nullptr);
    else if (key == "anim_speed")
        animSpeed = std::strtof(value.c_str(), nullptr);
    else if (key == "anim")
        anim = critteranim::findOrAdd(value.c_str(), -1);
}

int MoveCritterFn::moveAnim() const {
    // An animation given by name wins over both the "walk" keyword and a held weapon; -1 means
    // that none was given.
    if (anim >= 0)
        return anim;
    Invention* held = critter->getHeldThing();
    if (held && held->isWeapon())
        return walk ? critteranim::WalkHolding : critteranim::RunHolding;
    return walk ? critteranim::Walk : critteranim::Run;
}

MoveCritterFn::Speeds MoveCritterFn::speeds(int moveAnimation) const {
    const Species& species = critter->getSpecies();
    // An animation outside the walk and run families keeps 1 and 1, unless the character crawls or
    // the script gives its own speeds.
    Speeds chosen{1.0f, 1.0f};
    if (moveAnimation == critteranim::Walk || moveAnimation == critteranim::WalkHolding)
        chosen = {species.walkSpeed, species.walkAnimSpeed};
    else if (moveAnimation == critteranim::Run || moveAnimation == critteranim::RunHolding)
        chosen = {species.runSpeed, species.runAnimSpeed};
    // Replaces whatever the animation chose. A species without crawl entries in its table crawls
    // at its walking speeds.
    if (crawlIn || crawlOut)
        chosen = {species.configTable.getFloat("crawlSpeed", species.walkSpeed),
                  species.configTable.getFloat("crawlAnimSpeed", species.walkAnimSpeed)};
    // The script's values come last and so win over species and crawl, each on its own: "speed=2"
    // alone changes the speed and leaves the animation speed as chosen above.
    if (speed > 0.0f)
        chosen.speed = speed;
    if (animSpeed > 0.0f)
        chosen.animSpeed = animSpeed;
    return chosen;
}

void MoveCritterFn::pushMove(AIDispatch& dispatch, const Speeds& chosen) const {
    constexpr float kArrival = 0.01f;
    constexpr float kSpeciesTurnRate = -1.0f;
    const kesh::Vec3f target = locator->getWorldPosition();
    const float heading = vorn::coords::heading(locator->getWorldOrientation());
    if (!navigate) {
        if (orient)
            walkToPointAndOrientMission(
                &dispatch, target, chosen.speed, chosen.animSpeed, kArrival, heading,
                {.stopIfStuck = true, .ignoreCritters = true, .turnRate = kSpeciesTurnRate, .orientAtEnd = true});
        else
            walkToPointMission(&dispatch, target, chosen.speed, chosen.animSpeed, kArrival,
                               {.stopIfStuck = true, .ignoreCritters = true, .turnRate = kSpeciesTurnRate});
        return;
    }
    // The Unsafe bit is added to the character's own attributes for this search, so the goal may
    // lie in a cell of that type.
    nav::Cell* goal =
        nav::Mesh::findNearestCell(target, critter->getNavAttributes() | nav::maskOf(nav::CellType::Unsafe));
    if (orient)
        navigateToPointAndOrientMission(&dispatch, target, goal, chosen.speed, chosen.animSpeed, kArrival, heading,
                                        {.ignoreCritters = true, .turnRate = kSpeciesTurnRate});
    else
        navigateToPointMission(&dispatch, target, goal, chosen.speed, chosen.animSpeed, kArrival,
                               {.ignoreCritters = true, .turnRate = kSpeciesTurnRate});
}

void MoveCritterFn::pushCrawl(AIDispatch& dispatch) const {
    const Popsicle& standing = critter->getSpecies().popsicle;
    // Read this method from the bottom up. The character runs it as: shrink the capsule, play the
    // way into the crawl if asked, start the crawl loop, move, play the way out if asked, and
    // restore the standing capsule. This first push is thus the last step.
    resizePopsicleMission(&dispatch, standing, false);
    if (crawlOut)
        startAnimMission(&dispatch, "cutscenes/cs_crawltoidle");
    // The animation passed does not matter, because speeds() takes the crawl speeds whenever a
    // crawl keyword is set, and one of them is set whenever this method is called.
    pushMove(dispatch, speeds(critteranim::None));
    // Pushed after the move so that it starts before it. It must not wait for its end, since a
    // loop has none and the move beneath would not get its turn.
    startAnimMission(&dispatch, "cutscenes/cs_crawl", {.loop = true, .wait = false});
    if (crawlIn)
        startAnimMission(&dispatch, "cutscenes/cs_idletocrawl");
    // On top of the stack, so the capsule is small before the character starts to crawl.
    resizePopsicleMission(&dispatch, crawlPopsicle(standing), false);
}

void MoveCritterFn::executeMissions(AIDispatch& dispatch) {
    // Pushed first, it lies beneath the missions of the move and is still on the stack while they
    // run.
    dispatch.push(new NavUnsafeMission(*critter));
    if (crawlIn || crawlOut) {
        pushCrawl(dispatch);
        return;
    }
    constexpr unsigned kIdleGroup = 2;
    // Lies under the move, so the idle animation takes over from the looping one after the
    // character has arrived.
    startAnimMission(&dispatch, dispatch.pickAnim(kIdleGroup, critteranim::Idle, false, true), {.wait = false});
    const int moveAnimation = moveAnim();
    pushMove(dispatch, speeds(moveAnimation));
    // On top, so the loop is already playing when the move begins.
    startAnimMission(&dispatch, moveAnimation, {.loop = true, .wait = false});
}

void OrientCritterFn::executeMissions(AIDispatch& dispatch) {
    // Without a number in the call the rate is still -1, the value that pushMove() uses for the
    // species' own turn rate.
    turnToMission(&dispatch, locator->getWorldPosition(), turnRate);
}

void TalkCritterFn::handleWord(std::string& word) {
    // The two flags are tested before the name, so they may stand in front of it. The first other
    // word is the dialog, cut to kMaxDialogName characters, and later words are dropped.
    if (word == "loopAnim")
        loopAnim = true;
    else if (word == "waitAnim")
        waitAnim = true;
    else if (dialogName.empty())
        dialogName = word.substr(0, kMaxDialogName);
}

void TalkCritterFn::handleParameter(const std::string& key, const std::string& value) {
    if (key == "anim")
        animName = value;
}

void TalkCritterFn::executeMissions(AIDispatch& dispatch) {
    // The name is looked up in the character's own species, which is why it is kept as text until
    // the missions are pushed.
    const int anim = animName.empty() ? critteranim::None : critter->getSpecies().findAnim(animName.c_str());
    dispatch.push(new AudioPuppetMission(dialogName.c_str(), anim, loopAnim, waitAnim));
}

int moveCritter(lua_State* state) {
    // A new object for each call, so no keyword or locator carries over from an earlier command.
    MoveCritterFn command("move_critter", false);
    return command.execute(state);
}

int navigateCritter(lua_State* state) {
    MoveCritterFn command("navigate_critter", true);
    return command.execute(state);
}

int orientCritter(lua_State* state) {
    OrientCritterFn command;
    return command.execute(state);
}

int talkCritter(lua_State* state) {
    TalkCritterFn command;
    return command.execute(state);
}

}  // namespace game
