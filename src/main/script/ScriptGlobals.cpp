// The script functions for sounds, nodes, the camera, the HUD, fades, time and the game's state.
#include "elem/kesh/math/Color.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/records/LuaScriptResource.h"
#include "elem/records/MixingChannel.h"
#include "elem/records/SoundDataResource.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/graph/Node.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/graph/NodeReference.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/world/Fader.h"
#include "elem/vorn/world/Sim.h"
#include "main/camera/PlayerCamera.h"
#include "main/camera/WendleCamStack.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterInit.h"
#include "main/critter/Species.h"
#include "main/framework/Game.h"
#include "main/framework/Globals.h"
#include "main/hud/InGameHUD.h"
#include "main/items/Inventory.h"
#include "main/levels/BaseLevel.h"
#include "main/save/SaveGameMenu.h"
#include "main/script/ScriptBindings.h"
#include "main/script/ScriptFunctions.h"

#include <lua.hpp>

#include <string>
#include <string_view>

namespace game {
namespace {

/// The channel words of play_sound and play_dialog.
bool channelOfWord(std::string_view word, plim::MixingChannel& channel) {
    // An unknown word leaves `channel` untouched, which lets `playASound` keep its default and
    // treat that word as a possible sound name.
    if (word == "sfx")
        channel = plim::EffectsChannel;
    else if (word == "dialog")
        channel = plim::DialogChannel;
    else if (word == "music")
        channel = plim::MusicChannel;
    else if (word == "background")
        channel = plim::BackgroundChannel;
    else
        return false;
    return true;
}

// Shared body of the two sound commands. Words may come in any order, in one string or several:
// "music wait boom" selects the music channel, waits, and plays `boom`. On success the script gets
// a task reference, on failure the number 0.
int playASound(lua_State* state, const char* luaName, plim::MixingChannel channel) {
    bool wait = false;
    std::string soundName;
    const plim::SoundDataResource* data = nullptr;
    for (int index = 1; index <= lua_gettop(state); ++index) {
        // Numbers pass this test too, as Lua converts them to strings; tables, booleans and
        // userdata are skipped.
        if (!lua_isstring(state, index))
            continue;
        forEachWord(lua_tostring(state, index), [&](std::string_view word) {
            if (word == "wait") {
                wait = true;
            } else if (!channelOfWord(word, channel) && !data) {
                // Names are tried until one resolves, and later ones are then ignored. If none
                // does, `soundName` holds the last one tried, for the warning. Channel words are
                // still obeyed after a match, and the last of them wins.
                soundName = word;
                data = vorn::findResource<plim::SoundDataResource>(soundName.c_str());
            }
        });
    }
    if (soundName.empty()) {
        luaScriptPrintf("Warning: %s() needs a valid string\n", luaName);
        lua_pushnumber(state, 0);
        return 1;
    }
    if (!data) {
        luaScriptPrintf("Warning: %s(%s) couldn't find resource\n", luaName, soundName.c_str());
        lua_pushnumber(state, 0);
        return 1;
    }
    vorn::Sound* sound = vorn::Sound::play(data, channel, nullptr, {0, 0, 0});
    kesh::Scheduler* scheduler = sound ? getSchedulerForThread(state) : nullptr;
    // Covers both a sound that did not start and a missing scheduler. In the second case no task
    // will own the handle, so it is released here.
    if (!scheduler) {
        if (sound)
            sound->release();
        luaScriptPrintf("Warning: %s(%s) failed to play for some reason\n", luaName, soundName.c_str());
        lua_pushnumber(state, 0);
        return 1;
    }
    auto* task = new PlaySoundTask(scheduler, sound);
    // The reference must exist before the wait is handed over, because `finishWait` looks the
    // object up by this registry key. From here on the task owns the sound and deletes itself.
    const int taskRef = task->makeTaskRef(state);
    task->scheduleIn(1);
    return finishWait(state, taskRef, wait);
}

// Takes the first string as the name and the first script object that yields a graph, in either
// order. The graph is searched first, then the world, so a local node hides a world node of the
// same name.
int findANode(lua_State* state, const char* luaName, bool shape) {
    const char* nodeName = nullptr;
    vorn::NodeGraph* graph = nullptr;
    for (int index = 1; index <= lua_gettop(state); ++index) {
        if (lua_isstring(state, index)) {
            if (!nodeName)
                nodeName = lua_tostring(state, index);
        } else if (!graph) {
            graph = extractLocalGraphFromStack(state, index);
        }
    }
    if (!nodeName)
        return luaL_error(state, "%s: No node name supplied!", luaName);
    vorn::Node* node = nullptr;
    if (graph)
        node = shape ? graph->getShapeNodeByName(nodeName) : graph->getNodeByName(nodeName);
    if (!node && vorn::g_sim)
        node = shape ? vorn::g_sim->getShapeNodeByName(nodeName) : vorn::g_sim->getNodeByName(nodeName);
    if (!node) {
        luaScriptPrintf("Warning: %s(%s) couldn't find your node\n", luaName, nodeName);
        lua_pushnil(state);
        return 1;
    }
    vorn::NodeReference::make(state, node);
    return 1;
}

// The level holds a plain flag, not a count: after two begins, a single end clears it. The message
// is printed even when no level is active.
void setCutscene(bool on) {
    luaScriptPrintf(on ? "Beginning a cutscene...\n" : "Ending a cutscene...\n");
    if (BaseLevel* level = BaseLevel::activeLevel())
        level->inCutscene = on;
}

// Starts the fade and returns its length in scheduler frames without waiting: 1.5 seconds at a
// frame rate of 30 gives 45. The script decides whether to wait that long.
int fade(lua_State* state, bool in) {
    // The type check is strict, so a numeric string such as "2" counts as no argument and gives
    // the default of one second.
    const float seconds = lua_type(state, 1) == LUA_TNUMBER ? static_cast<float>(lua_tonumber(state, 1)) : 1.0f;
    if (vorn::Fader* fader = vorn::g_sim ? vorn::g_sim->fader : nullptr) {
        if (in)
            fader->fadeIn(seconds, kesh::Color4f::BLACK);
        else
            fader->fadeOut(seconds, kesh::Color4f::BLACK);
    }
    const kesh::Scheduler* scheduler = getSchedulerForThread(state);
    // Without a scheduler there is no frame rate to convert with, so the answer is 0. The number
    // is returned even when there was no fader to start.
    lua_pushnumber(state, scheduler ? seconds * scheduler->getFrameRate() : 0.0f);
    return 1;
}

}  // namespace

int playSound(lua_State* state) {
    return playASound(state, "play_sound", plim::EffectsChannel);
}

int playDialog(lua_State* state) {
    return playASound(state, "play_dialog", plim::DialogChannel);
}

int notifyInventionFlyOn(lua_State* /*state*/) {
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
        hud->flyInInvention();
    return 0;
}

int notifyInventionFlyOff(lua_State* /*state*/) {
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
        hud->flyOffInvention();
    return 0;
}

// Looks only for Lua script resources, so the name of an existing sound gives false. A missing or
// non-string argument also gives false instead of an error.
int doesResourceExist(lua_State* state) {
    const bool exists =
        lua_isstring(state, 1) && vorn::findResource<plim::LuaScriptResource>(lua_tostring(state, 1)) != nullptr;
    lua_pushboolean(state, exists);
    return 1;
}

// Stays bound so that a script still calling it stops with a message naming the replacement, not
// with Lua's error for calling a nil value.
int switchStreamingMusic(lua_State* state) {
    return luaL_error(state,
                      "switchStreamingMusic: this function is no longer supported.  Please use play_music_theme");
}

int resetLevel(lua_State* /*state*/) {
    resetLevelOnDeath();
    return 0;
}

int findNode(lua_State* state) {
    return findANode(state, "find_node", false);
}

int findShapeNode(lua_State* state) {
    return findANode(state, "find_shapenode", true);
}

int acquireInventoryItem(lua_State* state) {
    // An item name that is not a string is given back as it came, and changes nothing.
    // A number is named through a copy, so that it goes back as a number.
    if (lua_isstring(state, 1)) {
        lua_pushvalue(state, 1);
        Inventory::getGlobalInventory()->acquireItem(lua_tostring(state, -1));
        lua_pop(state, 1);
    }
    // Slot 1 still holds the caller's own value, since only the copy was converted.
    lua_pushvalue(state, 1);
    return 1;
}

int beginCutscene(lua_State* /*state*/) {
    setCutscene(true);
    return 0;
}

int endCutscene(lua_State* /*state*/) {
    setCutscene(false);
    return 0;
}

// The type of the first argument picks the action: nil ends the lock, a number is a critter id, a
// string names a locator, optionally with a script object second whose graph is searched before
// the world.
int setLockOnThing(lua_State* state) {
    const auto* stack = vorn::g_sim ? dynamic_cast<const WendleCamStack*>(vorn::g_sim->cameraStack) : nullptr;
    // Both casts can fail, and the null is passed along, so a missing world, another kind of stack
    // or another default camera all end in the same error.
    auto* camera = stack ? dynamic_cast<PlayerCamera*>(stack->getDefaultCamera()) : nullptr;
    if (!camera)
        return luaL_error(state, "set_lock_on_thing: current camera is not a playercamera");
    // `lua_type` tells numbers from strings where `lua_isstring` would not, so "12" is looked up
    // as a locator name and 12 as an id.
    switch (lua_type(state, 1)) {
    case LUA_TNIL: camera->endLockOn(); return 0;
    case LUA_TNUMBER:
        // An id that names nobody clears the target and still locks on.
        camera->lockOnThing(Critter::findCritter(static_cast<std::uint32_t>(luaToInt(state, 1))));
        return 0;
    case LUA_TSTRING: {
        vorn::NodeGraph* graph = lua_isuserdata(state, 2) ? extractLocalGraphFromStack(state, 2) : nullptr;
        vorn::LocatorNode* locator = findLocatorNode(graph, lua_tostring(state, 1));
        if (!locator)
            return luaL_error(state, "set_lock_on_thing: you didn't pass a valid locator node!");
        camera->lockOnLocator(locator);
        return 0;
    }
    // Calling with no argument at all lands here, since an absent value has its own type and is
    // not nil.
    default: return luaL_error(state, "set_lock_on_thing: arg must be a player locator or critter id");
    }
}

int luaSideSaveGame(lua_State* /*state*/) {
    saveData(false, nullptr);
    return 0;
}

int luaTicksPerSecond(lua_State* state) {
    const kesh::Scheduler* scheduler = getSchedulerForThread(state);
    if (!scheduler) {
        luaScriptPrintf("ticks_per_second (): No scheduler available");
        return 0;
    }
    lua_pushnumber(state, scheduler->getFrameRate());
    return 1;
}

// Yields a frame count to whatever resumes the script: 0.5 seconds at a frame rate of 60 yields
// 30. Each failed check prints a line and returns without yielding, so the script carries on at
// once.
int luaYieldSeconds(lua_State* state) {
    if (lua_gettop(state) == 0) {
        luaScriptPrintf("yield_seconds (): No parameter supplied");
        return 0;
    }
    if (lua_type(state, 1) != LUA_TNUMBER) {
        luaScriptPrintf("yield_seconds (): Parameter must be a number");
        return 0;
    }
    const double seconds = lua_tonumber(state, 1);
    const kesh::Scheduler* scheduler = getSchedulerForThread(state);
    if (!scheduler) {
        luaScriptPrintf("yield_seconds (%f): No scheduler available to determine refresh rate", seconds);
        return 0;
    }
    lua_pushnumber(state, seconds * scheduler->getFrameRate());
    // The yield passes the one value just pushed, and must be returned directly for Lua to suspend
    // the script.
    return lua_yield(state, 1);
}

int preloadSpecies(lua_State* state) {
    if (lua_gettop(state) == 0)
        return 0;
    const char* name = lua_isstring(state, 1) ? lua_tostring(state, 1) : nullptr;
    if (!name || !*name) {
        luaScriptPrintf("preload_species (): No name supplied");
        return 0;
    }
    // The lookup is the only work done; its result is merely tested, and an unknown species gives
    // a warning, not an error.
    if (!findSpecies(name))
        luaScriptPrintf("preload_species (%s): Species not found!", name);
    return 0;
}

int luaTriggerFadeIn(lua_State* state) {
    return fade(state, true);
}

int luaTriggerFadeOut(lua_State* state) {
    return fade(state, false);
}

int initHUDEffect(lua_State* state) {
    if (lua_type(state, 1) != LUA_TSTRING) {
        luaScriptPrintf("init_hud_effect: no pathname parameter!");
        return 0;
    }
    plim::CellSet cells;
    // Without a world or a HUD cell set in `globals`, the effect is started with the cell set as
    // it was default-constructed.
    if (vorn::g_sim && globals.hudCell) {
        const plim::CellID hud = vorn::g_sim->getCellID(globals.hudCell);
        cells = plim::CellSet::of(hud);
    }
    vorn::EffectHandle handle;
    handle.init(lua_tostring(state, 1), cells, {}, nullptr, nullptr, vorn::EffectHandle::kDefaultPriority);
    // The effect runs on by itself once the handle lets go.
    handle.uninit();
    return 0;
}

}  // namespace game
