/*
 * Starts, runs and ends a game session around a single `GameLoop`, and moves persistent state
 * between the running game and a save slot. `gameInit` sets up the virtual memory heap, the node
 * types, the loop, the startup files and Lua in that order, then the remaining game data;
 * `gameStartPlaying` calls it on demand. After that `gameUpdate` and `gameRenderFrame` pass
 * straight to the loop until `gameShutdown` deletes it. The save functions pack and unpack shared
 * values, checkpoint and puzzle piece counts, and the player resource functions find character
 * files through a species table in the configuration.
 */
#include "main/framework/Game.h"

#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/memory/MallocHeap.h"
#include "elem/kesh/util/BitPacker.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/kesh/util/StringUtil.h"
#include "elem/vorn/audio/DynamicMusic.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/gamecube/MemCard.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/particles/ParticlePool.h"
#include "elem/vorn/particles/PolyTrailThing.h"
#include "elem/vorn/resource/ResourceCaches.h"
#include "elem/vorn/resource/SynchronousLoad.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/script/LuaHost.h"
#include "elem/vorn/script/SharedValue.h"
#include "elem/vorn/world/Fader.h"
#include "elem/vorn/world/Sim.h"
#include "main/camera/PlayerCamera.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/FootFallData.h"
#include "main/critter/Species.h"
#include "main/framework/DiscError.h"
#include "main/framework/GameController.h"
#include "main/framework/GameLoop.h"
#include "main/framework/Globals.h"
#include "main/framework/LoadingScreen.h"
#include "main/framework/Localization.h"
#include "main/framework/PlayerResources.h"
#include "main/framework/StartLevel.h"
#include "main/framework/Taunt.h"
#include "main/hud/HudMissions.h"
#include "main/hud/LetterBox.h"
#include "main/items/Inhalable.h"
#include "main/items/InventionData.h"
#include "main/items/Inventory.h"
#include "main/items/ProjectileData.h"
#include "main/levels/BaseLevel.h"
#include "main/levels/LevelType.h"
#include "main/menus/MenuPause.h"
#include "main/objects/Breakable.h"
#include "main/objects/CritterGeneratorNode.h"
#include "main/objects/WendleNodes.h"
#include "main/player/FollowPlayerMission.h"
#include "main/save/SaveGame.h"
#include "main/script/ScriptBindings.h"

#include <lua.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace game {
namespace {

/// The console's 5 MB of virtual memory, scaled for the wider pointers of this host.
constexpr std::size_t kVMHeapSize = std::size_t{0x500000} * sizeof(void*) / 4;

constexpr std::array kPlayerKeys{"tobrek", "maren", "pimpack", "pim"};
constexpr const char* kYoungestChild = "pim";

// None of these is destroyed at exit: a reset ends the program from wherever it stands, and the heaps outlive
// everything that allocates from them.
GameLoop* s_gameloop = nullptr;  ///< owned; deleted by `gameShutdown`
kesh::MallocHeap* s_vmHeap = nullptr;
kesh::MallocHeap* s_gameHeap = nullptr;

kesh::DebugOption& bookKids() {
    static kesh::DebugOption s_option("book kids", 0, 0, 2);
    return s_option;
}

kesh::MallocHeap* makeHeap(std::size_t size) {
    return new kesh::MallocHeap(size, new std::byte[size]);
}

// The heap is made once but registered on each call, so a `gameInit` that follows a shutdown
// reuses the same memory. With 8-byte pointers its size is 0x500000 * 8 / 4 = 10,485,760 bytes.
void makeVirtualMemoryHeap() {
    if (!s_vmHeap)
        s_vmHeap = makeHeap(kVMHeapSize);
    kesh::registerHeap(kesh::kVirtualMemoryHeap, s_vmHeap);
}

/// Made only when the Lua global `GAME_HEAP_SIZE` asks for one.
void makeGameHeap() {
    // A missing global yields -1, which counts as not asking, and so does 0. A heap from an
    // earlier `gameInit` is kept, whatever size is asked for now.
    const int size = vorn::ConfigTable().getInt("GAME_HEAP_SIZE", -1);
    if (size <= 0 || s_gameHeap)
        return;
    s_gameHeap = makeHeap(static_cast<std::size_t>(size));
    kesh::registerHeap(kesh::kGameHeap, s_gameHeap);
}

void loadStartupFiles() {
    const std::string language = Localization::getLocalization().getLanguageString();
    {
        // The scope ends before the next load, so that the system heap is current for
        // `startup.res` but not for the two files that go to the virtual memory cache.
        const kesh::ScopedHeap systemHeap(kesh::kSystemHeap);
        wendle::loadResFile("startup.res", wendle::Cache::Startup);
    }
    wendle::loadResFile("lua_reloaded.res", wendle::Cache::VirtualMemory);
    wendle::loadResFile(Localization::getLocalization().getLocalizedLuaResourceFile(), wendle::Cache::VirtualMemory);
    const kesh::ScopedHeap systemHeap(kesh::kSystemHeap);
    wendle::loadResFile(kesh::stringprintf("chatter/%s.res", language.c_str()).c_str(), wendle::Cache::Startup);
}

void startLua() {
    vorn::initLua();
    initLuaScriptBindings();
    defineLuaButtons();
    defineLuaLevelFactories();
    lua_State* state = vorn::g_LuaState;
    // Set before `lua/init` runs, so that the script can already read `localLanguage`.
    // `lua_setglobal` pops the string, which leaves the stack as it was.
    lua_pushstring(state, Localization::getLocalization().getLuaLanguageString());
    lua_setglobal(state, "localLanguage");
    vorn::lua_doresource(state, "lua/init");
}

// A child without a species gives a path with an empty name, such as `characters/_anims.res`,
// because a string must not be built from a null pointer.
std::string characterFile(const char* child, const char* suffix) {
    const char* species = getSpeciesFromString(child);
    return std::string("characters/") + (species ? species : "") + suffix;
}

}  // namespace

void gameInit() {
    makeVirtualMemoryHeap();
    vorn::PolyTrailThing::allocateBuffers();
    vorn::initNodesModule();
    initPigNodesModule();
    initWendleNodes();
    vorn::registerSynchronousErrorCallback(callDisplayDiscCoverErrorMessage);
    vorn::registerSynchronousErrorRecoveredCallback(recoverFromDisplayDiscCoverErrorMessage);
    s_gameloop = new GameLoop;
    // Installed for the loads of this function only; the last line takes it out again.
    vorn::registerSynchronousLoadingCallback(loadingLevelProgressTextOnly);
    loadStartupFiles();
    startLua();
    // The scripts know every level now; a start level that nothing knows is refused before the long loads.
    if (const char* level = globals.startLevel; level && *level && !isKnownLevel(level))
        refuseStartLevel(level);
    vorn::DynamicMusic::loadThemes("dynamic_wendle");
    MenuPause::loadStrings();
    makeGameHeap();
    loadPlayerAnimResources();
    readLuaControlConfig();
    Inventory::getGlobalInventory()->init();
    globals.init();
    hudstate::init();
    FootFallData::init();
    critteranim::setupDefaultInfo();
    Species::init();
    InventionData::init();
    ProjectileData::init();
    Inhalable::init();
    Breakable::init();
    initPlayerCameraAttributes();
    FollowPlayerMission::initFollowControlAttributes();
    vorn::updateParticlePool(0);
    createLetterBox();
    vorn::registerSynchronousLoadingCallback(nullptr);
}

// The first call, or one after `gameShutdown`, initialises everything. The game heap is made
// current only afterwards, because `gameInit` may be what registers it.
void gameStartPlaying(const char* levelName, const char* locator) {
    if (!s_gameloop)
        gameInit();
    const kesh::ScopedHeap gameHeap(kesh::kGameHeap);
    s_gameloop->startPlaying(levelName, locator, false);
}

void gameStartLevelPreload(const char* levelName) {
    // An empty name names no level, so there is nothing to load ahead.
    if (!levelName || !*levelName)
        return;
    // The loop must exist here, so `gameInit` or `gameStartPlaying` has to come first; the same
    // holds for `gameUpdate` and `gameRenderFrame`.
    s_gameloop->loadLevelData(GameLoop::levelFileName(levelName), false);
}

void gameUpdate(int ticks) {
    s_gameloop->update(ticks);
}

std::int64_t gameRenderFrame(float dt) {
    return s_gameloop->renderFrame(dt);
}

void gameShutdown() {
    if (!s_gameloop)
        return;
    // A card write that is under way finishes first, so that the card keeps a whole save file.
    vorn::mc::getResultBlocking();
    // The level is unloaded while the loop and the inhalable, breakable and footfall data still
    // exist.
    s_gameloop->unloadLevel(true);
    Inhalable::uninit();
    Breakable::uninit();
    FootFallData::uninit();
    // The pointer is null before the destructor runs. A second `gameShutdown` then returns early,
    // and a later `gameStartPlaying` initialises again.
    delete std::exchange(s_gameloop, nullptr);
    destroyLoadingEye();
}

// Returns false when the shared values or the checkpoint overflow their buffers, or when the
// level's node graph is not saved. In each case the slot's shared values, checkpoint and puzzle
// piece counts keep their old contents, since they are written only after the last check. Without
// an active level the node graph step is skipped and the save still succeeds.
bool saveGame(SaveGameStruct& save) {
    // Packed aside first, so that what does not fit leaves the slot as it was.
    std::array<std::uint8_t, sizeof save.sharedValues> sharedValues{};
    kesh::BitPacker sharedPacker(sharedValues.data(), sharedValues.size());
    vorn::SharedValue::saveTable(&sharedPacker);
    std::array<std::uint8_t, sizeof save.checkpoint> checkpoint{};
    kesh::BitPacker checkpointPacker(checkpoint.data(), checkpoint.size());
    globals.checkPoint.write(&checkpointPacker);
    if (sharedPacker.overflow() != 0 || checkpointPacker.overflow() != 0)
        return false;
    const BaseLevel* level = BaseLevel::activeLevel();
    if (level && !save.saveNodegraphData(level->getName()))
        return false;
    std::ranges::copy(sharedValues, save.sharedValues);
    std::ranges::copy(checkpoint, save.checkpoint);
    // Each count is narrowed to one byte, so values from 0 to 255 survive the round trip through
    // `loadSavedGame`.
    std::ranges::transform(globals.puzzlePieceCounts, save.puzzlePieces,
                           [](int count) { return static_cast<std::uint8_t>(count); });
    const vorn::SharedValue* progress = vorn::SharedValue::find("mission_objective");
    setSaveGameName(progress ? progress->value : 0.0f);
    return true;
}

void loadSavedGame(SaveGameStruct& save) {
    kesh::BitUnpacker sharedValues(save.sharedValues, sizeof save.sharedValues);
    vorn::SharedValue::loadTable(&sharedValues);
    vorn::GameStateVar finalSave("final_save");
    // Clearing the flag as it is used makes the redirection happen once per setting of it. The new
    // locator goes into the caller's struct, so read `startLocator` only after this function has
    // returned.
    if (finalSave.get() != 0.0f) {
        finalSave = 0.0f;
        std::snprintf(save.startLocator, sizeof save.startLocator, "%s", "plFromCin15e");
    }
    kesh::BitUnpacker checkpoint(save.checkpoint, sizeof save.checkpoint);
    globals.checkPoint.read(&checkpoint);
    std::ranges::copy(save.puzzlePieces, globals.puzzlePieceCounts.begin());
    // Runs last, so that the inventory is updated after the shared values have been restored.
    Inventory::getGlobalInventory()->updateFromGameStates();
}

void saveLevelState() {
    // Slot -1 is the one that `clearAllPersistentData` resets. Only the node graph is stored here;
    // the shared values and the checkpoint are left to `saveGame`.
    if (const BaseLevel* level = BaseLevel::activeLevel())
        getSaveStruct(-1)->saveNodegraphData(level->getName());
}

void clearAllPersistentData() {
    *getSaveStruct(-1) = SaveGameStruct();
    Inventory::getGlobalInventory()->reset();
}

// Sends the player back to the current locator of the level that is already running. One duration,
// 0.4 unless the state variable says otherwise, is given to both the fade to black and the taunt,
// so the two stay matched.
void resetLevelOnDeath() {
    static vorn::GameStateVar s_deathFadeDuration;
    s_deathFadeDuration.init("* death fade duration", 0.4f);
    const float seconds = s_deathFadeDuration.get();
    globals.setGroupHealth(0);
    vorn::g_sim->fader->fadeOut(seconds, kesh::Color4f::BLACK);
    if (!Taunt::isPlaying()) {
        // Silencing comes before the taunt starts, as the other order would stop the taunt too.
        // When a taunt is already playing, nothing is stopped and no second one begins.
        vorn::stopAllSounds(true);
        Taunt::play(seconds);
    }
    switchLevelOnFade(vorn::g_sim->levelName.c_str(), globals.currentLocator.c_str());
}

kesh::MallocHeap* getVMHeap() {
    return s_vmHeap;
}

void clearGameStates() {
    vorn::SharedValue::resetTable();
    BaseLevel::clearDynamicGamestates();
}

// Null when the species table is missing or has no entry for the child, so a caller has to check.
// A nonzero `book kids` option selects the other table, which changes the character files that
// both player resource functions load.
const char* getSpeciesFromString(const char* child) {
    vorn::ConfigTable table;
    if (!table.findTable(bookKids() ? "bookspecies" : "playerspecies"))
        return nullptr;
    return table.getString(child, nullptr);
}

// Unloading empties the whole player cache and ignores `levelFile`. Loading picks one of two
// groups: a level file whose name contains `pim` gets that child alone, while any other name, or
// null, gets `tobrek`, `maren` and `pimpack`.
void managePlayerResources(PlayerResourceAction action, const char* levelFile) {
    const kesh::ScopedHeap systemHeap(kesh::kSystemHeap);
    if (action == PlayerResourceAction::Unload) {
        wendle::unloadCache(wendle::Cache::Player);
        return;
    }
    const bool youngestAlone = levelFile && std::strstr(levelFile, kYoungestChild);
    for (const char* child : kPlayerKeys) {
        // Compares whole names, because a prefix test would take `pimpack` for `pim`. A child
        // loads when being the youngest and `youngestAlone` agree: for a null level file, `maren`
        // gives false == false and loads, `pim` gives true == false and is skipped.
        if ((std::strcmp(child, kYoungestChild) == 0) == youngestAlone)
            wendle::loadResFile(characterFile(child, ".res").c_str(), wendle::Cache::Player);
    }
}

// Takes all four children whatever the level, unlike `managePlayerResources`. The species lookup
// reads the configuration, so `gameInit` calls this after `startLua`.
void loadPlayerAnimResources() {
    for (const char* child : kPlayerKeys)
        wendle::loadResFile(characterFile(child, "_anims.res").c_str(), wendle::Cache::VirtualMemory);
}

}  // namespace game
