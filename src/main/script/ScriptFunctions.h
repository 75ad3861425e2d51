// The native functions behind the Lua globals of level scripts. Each takes its arguments from the Lua stack.
#pragma once

struct lua_State;

namespace game {

// Characters (CritterCommands.cpp).
int findTobrek(lua_State* state);
int findPim(lua_State* state);
int findPimPack(lua_State* state);
int findMaren(lua_State* state);
int findCritter(lua_State* state);
int findPlayer(lua_State* state);
int makeCritter(lua_State* state);
int deleteCritter(lua_State* state);
int warpCritter(lua_State* state);
int tellCritter(lua_State* state);
int moveCritter(lua_State* state);
int navigateCritter(lua_State* state);
int attachToCritter(lua_State* state);
int orientCritter(lua_State* state);
int talkCritter(lua_State* state);
int critterLookAt(lua_State* state);
int activateInvention(lua_State* state);
int deactivateInvention(lua_State* state);
int setSolid(lua_State* state);
int killAll(lua_State* state);
int isCritterLive(lua_State* state);
int resetNavigation(lua_State* state);
int disableTarget(lua_State* state);
int enableTarget(lua_State* state);

// Sound, nodes, the camera, the screen and the game's state (ScriptGlobals.cpp).
int playSound(lua_State* state);
int playDialog(lua_State* state);
int notifyInventionFlyOn(lua_State* state);
int notifyInventionFlyOff(lua_State* state);
int doesResourceExist(lua_State* state);
int switchStreamingMusic(lua_State* state);
int resetLevel(lua_State* state);
int findNode(lua_State* state);
int findShapeNode(lua_State* state);
int acquireInventoryItem(lua_State* state);
int beginCutscene(lua_State* state);
int endCutscene(lua_State* state);
int setLockOnThing(lua_State* state);
int luaSideSaveGame(lua_State* state);
int luaTicksPerSecond(lua_State* state);
int luaYieldSeconds(lua_State* state);
int preloadSpecies(lua_State* state);
int luaTriggerFadeIn(lua_State* state);
int luaTriggerFadeOut(lua_State* state);
int initHUDEffect(lua_State* state);

// Scripted pad input (FakeInput.cpp).
int fakeButtonPress(lua_State* state);
int fakeStickPress(lua_State* state);

}  // namespace game
