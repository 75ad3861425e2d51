/*
 * Runs the world from tick to tick and carries it from one level to the next. `update` advances
 * the fader and menus, takes a pending level switch and then runs the level's scheduler, while
 * `renderFrame` separately picks between the level and the two error screens. A switch goes
 * through `switchLevel`, which unloads the old level, saving its state unless the party died, and
 * then has `startPlaying` load files and scripts, create the level and start it. The file's
 * statics hold the switch that waits for a fade and remember which interruption silenced the
 * sound.
 */
#include "main/framework/GameLoop.h"

#include "elem/gorel/Device.h"
#include "elem/gorel/TextureCache.h"
#include "elem/kesh/math/Color.h"
#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/util/StringUtil.h"
#include "elem/records/IndexResource.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/audio/BinkWrapper.h"
#include "elem/vorn/audio/DynamicMusic.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/particles/ParticlePool.h"
#include "elem/vorn/resource/ResourceCaches.h"
#include "elem/vorn/resource/SynchronousLoad.h"
#include "elem/vorn/scene/Renderer.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/script/LuaHost.h"
#include "elem/vorn/script/LuaTask.h"
#include "elem/vorn/ui/Screen.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Fader.h"
#include "elem/vorn/world/HelpTextManager.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingCleaner.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/camera/LerpCamera.h"
#include "main/camera/WendleCamStack.h"
#include "main/critter/Species.h"
#include "main/framework/DiscError.h"
#include "main/framework/Game.h"
#include "main/framework/GameController.h"
#include "main/framework/Globals.h"
#include "main/framework/LoadingScreen.h"
#include "main/framework/Localization.h"
#include "main/framework/PlayerResources.h"
#include "main/framework/Reset.h"
#include "main/framework/Taunt.h"
#include "main/hud/LetterBox.h"
#include "main/hud/TextManager.h"
#include "main/levels/BaseLevel.h"
#include "main/levels/LevelType.h"
#include "main/save/SaveGame.h"
#include "main/script/ScriptBindings.h"

#include <lua.hpp>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace game {
namespace {

constexpr const char* kDefaultStartLevel = "loc/levels/english/splash_screen";
constexpr const char* kDefaultLocator = "startspot";
constexpr float kLevelFadeInSeconds = 0.5f;
// The argument of the Lua collector's step in `updateTask`: a larger number does more collecting
// per tick. The full collection is left to `unloadLevel`.
constexpr int kGarbageStepsPerTick = 8;

// Static because `update` hands the world a pointer to it, and that pointer may wait through
// several ticks while the controller message holds the game up.
vorn::LevelSwitchRequest s_levelSwitchOnFade;
bool s_doLevelSwitchOnFade = false;
bool s_soundsPausedFromDiscError = false;
bool s_musicPausedFromControllerPull = false;

/// The level's file with the language's ending, "levels/hall" giving "levels/hall_german.res".
std::string localisedFile(const char* file) {
    return kesh::stringprintf("%s_%s.res", file, Localization::getLocalization().getLanguageString());
}

// A global that is missing or is not a function is skipped without an error, so a script may leave
// these hooks out. A null `argument` calls the function with no arguments at all, not with nil.
void callLuaGlobal(const char* name, const char* argument) {
    lua_State* state = vorn::g_LuaState;
    lua_getglobal(state, name);
    if (!lua_isfunction(state, -1)) {
        lua_pop(state, 1);
        return;
    }
    int arguments = 0;
    if (argument) {
        lua_pushstring(state, argument);
        arguments = 1;
    }
    if (vorn::lua_checked_call(state, arguments, 0) != 0)
        vorn::lua_report_error(state, name);
}

/// The folder part of a record's name: "fx/hall/torch" gives "fx/hall". None when the name has no "/".
std::string_view folderOf(std::string_view name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : name.substr(0, slash);
}

// Needs the level file to be loaded already, because the script folders are found through the
// file's index. A node graph named "fx/hall/torch" has "fx/hall" imported; a second graph in that
// folder asks for the same import again.
void setupLuaThingsForLevel(const char* levelName) {
    lua_State* state = vorn::g_LuaState;
    vorn::lua_doresource(state, "lua/reloadedscripts");
    callLuaGlobal("importSpecificDir", levelName);
    const std::string file = localisedFile(GameLoop::levelFileName(levelName).c_str());
    // Levels without a file of their own have no index to walk.
    if (const plim::IndexResource* index = wendle::getResourceFileIndex(file.c_str())) {
        for (const plim::IndexResource::Entry& entry : index->entries()) {
            const std::string_view folder = folderOf(entry.name.get());
            // Graphs at the top level have no folder and are passed over. The folder is a view
            // into a longer name with no terminator of its own, hence the copy for the call.
            if (entry.type.get() == plim::NodeGraphResource::kTypeCode && !folder.empty())
                callLuaGlobal("importSpecificDir", std::string(folder).c_str());
        }
    }
    lua_pushnil(state);
    lua_setglobal(state, "reloadedScriptList");
}

const char* defaultStartLevel() {
    vorn::ConfigTable levels;
    if (!levels.findTable("levels"))
        return kDefaultStartLevel;
    return levels.getString("startLevel", kDefaultStartLevel);
}

// The entry is looked for first, so a level that the tables do not know simply gets no loading
// screen.
bool showsLoadingScreen(const char* levelName) {
    if (!findLevelEntry(levelName))
        return false;
    return LevelType::ofLevel(levelName).loading == LevelType::Loading::BehindScreen;
}

void gameLoopUpdateBars(int /*priority*/) {}

}  // namespace

bool g_forceCheckpoint = false;
bool controllerPulled = false;
bool gSquelchControllerMessage = false;

// The world is made first and published as `vorn::g_sim`; the parts made after it are lent to it
// as raw pointers while this object keeps the ownership. The task must be given its scheduler
// before the `scheduleIn` at the end puts it in the queue.
GameLoop::GameLoop() : kesh::Task(nullptr, kPriority) {
    sim = std::make_unique<vorn::Sim>();
    vorn::g_sim = sim.get();
    cleaner = std::make_unique<vorn::ThingCleaner>();
    sim->cleaner = cleaner.get();
    gameScheduler = std::make_unique<kesh::Scheduler>();
    gameScheduler->setPriorityHook(gameLoopUpdateBars);
    menuScheduler = std::make_unique<kesh::Scheduler>();
    sim->gameScheduler = gameScheduler.get();
    sim->menuScheduler = menuScheduler.get();
    setScheduler(gameScheduler.get());
    fadeScheduler = std::make_unique<kesh::Scheduler>();
    thingTree = std::make_unique<vorn::ThingTree>();
    sim->thingTree = thingTree.get();
    sim->playerFocus = nullptr;
    sim->activePlayer = nullptr;
    renderer = std::make_unique<vorn::Renderer>();
    sim->renderer = renderer.get();
    cameraStack = std::make_unique<WendleCamStack>();
    sim->cameraStack = cameraStack.get();
    fader = vorn::Fader::make(fadeScheduler.get());
    sim->fader = fader.get();
    TextManager::make(&kesh::getSystemScheduler());
    controllerPulledText = TextManager::makeControllerPulled(&kesh::getSystemScheduler());
    clearGameStates();
    scheduleIn(0);
}

// Takes the world's borrowed pointers away before deleting what they point to, so that nothing
// reached through the world dangles during the teardown. The task leaves its scheduler while that
// still exists, the fader goes before the scheduler it was made with, and the world itself goes
// last of the parts.
GameLoop::~GameLoop() {
    destroyLetterBox();
    LerpCamera::destroyAll();
    unschedule();
    sim->helpText.reset();
    sim->controllerRemovedText = nullptr;
    controllerPulledText.reset();
    sim->cleaner = nullptr;
    cleaner.reset();
    renderer->uninitializeRenderer();
    sim->renderer = nullptr;
    renderer.reset();
    sim->fader = nullptr;
    fader.reset();
    sim->cameraStack = nullptr;
    cameraStack.reset();
    sim->thingTree = nullptr;
    thingTree.reset();
    sim->gameScheduler = sim->menuScheduler = nullptr;
    gameScheduler.reset();
    menuScheduler.reset();
    fadeScheduler.reset();
    vorn::g_sim = nullptr;
    sim.reset();
    clearSavedData();
}

void GameLoop::update(int ticks) {
    if (level && vorn::GameStateVar("ignoreAllControl").get() != 0.0f)
        level->handleControllerPause();
    runFrameSchedulers(ticks);
    // Tested after the fade scheduler has run, so a fade that ends on this tick switches the level
    // on this tick.
    if (fader->fadeComplete() && s_doLevelSwitchOnFade) {
        s_doLevelSwitchOnFade = false;
        sim->signals.pendingLevelSwitch = &s_levelSwitchOnFade;
    }
    // While the message is up the tick ends here: the level stands still, and a pending switch
    // stays in its place until the message is dismissed.
    if (controllerPulled && levelWatchesController() && !dismissControllerMessage())
        return;
    // The pointer is cleared before the switch runs, so a request made while the new level starts
    // is kept for the next tick.
    if (const vorn::LevelSwitchRequest* request = std::exchange(sim->signals.pendingLevelSwitch, nullptr)) {
        switchLevel(*request);
        // Loading can take long, and the new level should not be made to catch up: if `ticks` was
        // 30, its first run still gets 1. `startPlaying` leaves `levelJustStarted` set, so the
        // next update is cut to 1 as well.
        ticks = 1;
    } else if (std::exchange(levelJustStarted, false)) {
        ticks = 1;
    }
    // The level is held still while a switch waits for the fade.
    if (level && !s_doLevelSwitchOnFade)
        level->runScheduler(ticks);
    watchController();
    unloadUnusedEffects();
    deletePendingThings();
}

/// The fader, the HUD and the menus run on every tick, paused or not. The menus' scheduler is the world's current one:
/// a pausable menu installs its own while the pause menu is open over it.
void GameLoop::runFrameSchedulers(int ticks) {
    // A long tick is one frame with a longer step, not several frames: with `ticks` at 2, the
    // frame gets twice the seconds and half the rate, and the scheduler still advances by one.
    const float scale = static_cast<float>(ticks);
    kesh::Scheduler* menus = sim->menuScheduler ? sim->menuScheduler : menuScheduler.get();
    for (kesh::Scheduler* scheduler : {fadeScheduler.get(), menus}) {
        scheduler->setFrameTiming(scale * vorn::g_secondsPerUpdateTick, vorn::g_updateTicksPerSecond / scale);
        scheduler->runTo(scheduler->getCurrentFrame() + 1, 1.0f);
    }
}

void GameLoop::switchLevel(const vorn::LevelSwitchRequest& request) {
    // The request may be a static that the level's unloading rewrites.
    const vorn::LevelSwitchRequest taken = request;
    // Both flags must be worked out before `unloadLevel`, which deletes the level whose name is
    // compared and refills the health that tells whether the party died. A forced checkpoint never
    // counts as a different level, so its checkpoint survives.
    const bool differs = level && !g_forceCheckpoint && std::strcmp(taken.level.c_str(), level->getName()) != 0;
    // After a death or with a forced checkpoint, the taunt and the sounds are left to play on
    // across the switch. Otherwise they are cut off here.
    const bool keep = globals.getGroupHealth() == 0.0f || g_forceCheckpoint;
    g_forceCheckpoint = false;
    if (!keep) {
        Taunt::kill();
        vorn::stopAllSounds(true);
    }
    unloadLevel(false);
    if (differs)
        globals.checkPoint.clear();
    startPlaying(taken.level.c_str(), taken.location.c_str(), keep);
}

bool GameLoop::levelWatchesController() const {
    return level && level->shouldCheckControllerState();
}

/// True once the pause button has taken the pulled-controller screen away.
bool GameLoop::dismissControllerMessage() {
    kesh::ControllerState& pad = getGameController();
    if (pad.buttons[BUTTON_PAUSE] > 0.0f) {
        // Marks this press as acknowledged, as it was spent on the message. If the pad is still
        // unplugged, `watchController` raises the message again later in the same tick.
        pad.acknowledged[BUTTON_PAUSE] = true;
        controllerPulled = false;
        pad.rumble = 0.0f;
    }
    if (controllerPulled)
        return false;
    vorn::resumeAllSounds();
    if (sim->controllerRemovedText)
        sim->controllerRemovedText->disable("pulled_controller");
    pulledMessageShown = false;
    return true;
}

void GameLoop::watchController() {
    kesh::ControllerState& pad = getGameController();
    if (pad.connected || !levelWatchesController())
        return;
    controllerPulled = true;
    vorn::pauseAllSounds();
    pad.rumble = 0.0f;
    // The flag lets the text be enabled once per showing; `dismissControllerMessage` clears it
    // when it disables the text under the same key.
    if (!std::exchange(pulledMessageShown, true) && sim->controllerRemovedText)
        sim->controllerRemovedText->enable("pulled_controller", -1);
}

void GameLoop::deletePendingThings() {
    const kesh::ScopedHeap systemHeap(kesh::kSystemHeap);
    sim->deletePendingThings();
}

// Queues itself again for the next frame at the end; without that it would run only once.
void GameLoop::updateTask() {
    lua_gc(vorn::g_LuaState, LUA_GCSTEP, kGarbageStepsPerTick);
    vorn::updateParticlePool(getScheduler()->getFrameTime());
    Taunt::update();
    checkReset();
    scheduleIn(1);
}

std::int64_t GameLoop::renderFrame(float dt) {
    if (isControllerMessageUp()) {
        // The exchange makes this a one-time step: the music is stopped on the first frame of the
        // message and not on those that follow.
        if (!std::exchange(s_musicPausedFromControllerPull, true)) {
            vorn::DynamicMusic::stopMusic(0);
            vorn::pauseAllSounds();
        }
        return renderControllerMessage();
    }
    if (!checkDiscCover()) {
        s_soundsPausedFromDiscError = true;
        vorn::pauseAllSounds();
        vorn::BinkWrapper::stopAny();
        return displayDiscCoverErrorMessage();
    }
    // Reached only when neither message stands. The first such frame after an interruption starts
    // the level's default music again and resumes the sounds.
    if (std::exchange(s_soundsPausedFromDiscError, false) || std::exchange(s_musicPausedFromControllerPull, false)) {
        if (level)
            level->playDefaultMusic();
        vorn::resumeAllSounds();
    }
    if (!level)
        return 0;
    level->render(dt);
    return 0;
}

std::int64_t GameLoop::renderControllerMessage() {
    gorel::beginScene();
    if (gorel::appShouldQuit())
        return 0;
    const kesh::Vec2f size = gorel::getRenderBufferSize();
    gorel::setViewport(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
    // The level is not drawn under the message, so the whole buffer is cleared to black here.
    gorel::firstClearViewport(kesh::Color4f::BLACK, gorel::ClearFlags::All);
    vorn::ui::setupTransform();
    vorn::ui::setOrigin(vorn::ui::Anchor::Center, {1, 1});
    TextManager* pulled = TextManager::getControllerPulled();
    TextManager* helpText = TextManager::get();
    if (pulled && pulled->isEnabled())
        pulled->render();
    else if (helpText)
        helpText->render();
    return gorel::endScene(true);
}

// The order matters: the file must be loaded before its index is walked for scripts, and the saved
// node states must be in place before `start`, when the level reads them.
void GameLoop::startPlaying(const char* levelName, const char* locator, bool keepState) {
    Species::unmapUnusedSpecies();
    if (kesh::getHeap(kesh::kGameHeap))
        kesh::verifyHeapEmpty(kesh::kGameHeap);
    if (!levelName)
        levelName = defaultStartLevel();
    // Catches an empty name from the caller as well as an empty `startLevel` from the script's
    // table.
    if (!*levelName)
        levelName = kDefaultStartLevel;
    const std::string name = levelName;
    const kesh::PathString file = levelFileName(name.c_str());
    // Going back into the level just left, with its file still to be found, does without the
    // loading screen.
    const bool revisit =
        previousLevelName == name.c_str() && wendle::findResourceFile(localisedFile(file.c_str()).c_str());
    if (showsLoadingScreen(name.c_str()) && !revisit)
        vorn::registerSynchronousLoadingCallback(loadingLevelProgress);

    loadLevelStrings(name.c_str());
    loadLevelData(file, true);
    setupLuaThingsForLevel(name.c_str());
    level = createLevel(name.c_str());
    if (!keepState)
        level->playDefaultMusic();
    SaveGameStruct& save = *getSaveStruct(-1);
    save.loadNodegraphData(name.c_str());
    // The slot's counts replace the running ones. After a death `unloadLevel` has not written
    // them, so the party falls back to the counts that the slot last held.
    std::copy(std::begin(save.puzzlePieces), std::end(save.puzzlePieces), globals.puzzlePieceCounts.begin());

    std::string startLocator = locator && *locator ? locator : "";
    // An empty locator goes to the level entry's `defaultPlayerLocator`, and to "startspot" if the
    // entry has none.
    if (startLocator.empty())
        startLocator = getLevelEntry(name.c_str()).getString("defaultPlayerLocator", kDefaultLocator);
    vorn::registerSynchronousLoadingCallback(nullptr);
    level->start(startLocator.c_str(), keepState);
    globals.currentLocator = startLocator.c_str();
    fader->fadeIn(kLevelFadeInSeconds, kesh::Color4f::BLACK);
    levelJustStarted = true;
}

void GameLoop::unloadLevel(bool forced) {
    if (!level)
        return;
    getGameController().rumble = 0.0f;
    // Refilling the health here lets the restarted level begin with a living party. The running
    // state is dropped instead of saved, so the slot keeps what it held before.
    if (globals.getGroupHealth() == 0.0f || forced) {
        globals.setGroupHealth(globals.maxGroupHealth);
    } else {
        SaveGameStruct& save = *getSaveStruct(-1);
        save.saveNodegraphData(level->getName());
        // Counts are narrowed to one byte, so 255 is the highest that comes back unchanged.
        std::ranges::transform(globals.puzzlePieceCounts, std::begin(save.puzzlePieces),
                               [](int count) { return static_cast<std::uint8_t>(count); });
    }
    // Copied while the level still exists; `startPlaying` compares it to recognise a revisit.
    previousLevelName = level->getName();
    level->unload();
    level.reset();
    vorn::LuaTask::abortAll();
    deletePendingScriptTasks();
    unloadLevelData(levelFileName(sim->levelName.c_str()));
    // Comes last, when the level, its script tasks and its imports have been let go, so that one
    // full collection can reclaim what they held.
    lua_gc(vorn::g_LuaState, LUA_GCCOLLECT, 0);
}

void GameLoop::loadLevelStrings(const char* levelName) {
    const std::string_view name = levelName;
    const std::size_t first = name.find('/');
    // The second test catches the bare name "levels", which passes the first because there is no
    // slash to cut at.
    if (name.substr(0, first) != "levels" || first == std::string_view::npos)
        return;
    const std::size_t second = name.find('/', first + 1);
    const std::size_t third = second == std::string_view::npos ? second : name.find('/', second + 1);
    // In "levels/act1/west_hallway/cin1a" the slashes are at 6, 11 and 24, so 17 characters from 7
    // on give "act1/west_hallway". With fewer slashes the rest of the name is taken: "levels/hall"
    // gives "hall".
    const std::string group(name.substr(first + 1, third == std::string_view::npos ? name.npos : third - first - 1));
    lua_State* state = vorn::g_LuaState;
    lua_getglobal(state, "helptext");
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        return;
    }
    lua_getfield(state, -1, "levelName");
    const char* current = lua_tostring(state, -1);
    // Compared before the pop, since the characters belong to a Lua string that the stack keeps
    // alive.
    const bool loaded = current && group == current;
    lua_pop(state, 1);
    lua_getfield(state, -1, "loadLevel");
    if (loaded || !lua_isfunction(state, -1)) {
        // Two values are on the stack here, `helptext` and its `loadLevel` field. After the call
        // below only `helptext` is left to pop, as the call uses up the function.
        lua_pop(state, 2);
        return;
    }
    lua_pushstring(state, group.c_str());
    if (vorn::lua_checked_call(state, 1, 0) != 0)
        vorn::lua_report_error(state, "helptext.loadLevel");
    lua_pop(state, 1);
}

void GameLoop::loadLevelData(const kesh::PathString& file, bool wait) {
    if (file.empty())
        return;
    managePlayerResources(PlayerResourceAction::Load, file.c_str());
    if (!wait)
        return;
    const std::string name = localisedFile(file.c_str());
    // A file that is loaded but not active goes through `loadResFile` too; only one that is both
    // is left alone.
    if (wendle::getResFileStatus(name.c_str()) != vorn::ResourceFile::Status::Loaded ||
        !wendle::isResFileActive(name.c_str()))
        wendle::loadResFile(name.c_str(), wendle::Cache::Level, vorn::LoadFlag::AudioFromTop);
}

void GameLoop::unloadLevelData(const kesh::PathString& file) {
    if (file.empty())
        return;
    // Done before the file is unloaded, so that the cache does not go on referring to textures
    // that went with it.
    gorel::invalidateTextureCache();
    // A taunt that is still playing spares the sounds, which lets it carry over from the death
    // into the restarted level.
    if (!Taunt::isPlaying())
        vorn::stopAllSounds(true);
    managePlayerResources(PlayerResourceAction::Unload, file.c_str());
    wendle::unloadResFile(localisedFile(file.c_str()).c_str());
    callLuaGlobal("unimport_level", nullptr);
}

kesh::PathString GameLoop::levelFileName(const char* levelName) {
    if (!levelName)
        return {};
    const auto entry = findLevelEntry(levelName);
    if (!entry)
        return levelName;
    if (LevelType::ofLevel(levelName).loading == LevelType::Loading::NoFile)
        return {};
    // An entry may name another file through `levelFile`, so several levels can share one. Without
    // that field the level's own name serves.
    return entry->getString("levelFile", levelName);
}

void GameLoop::clearSavedData() {
    *getSaveStruct(-1) = SaveGameStruct();
}

std::unique_ptr<BaseLevel> GameLoop::createLevel(const char* levelName) {
    std::unique_ptr<BaseLevel> created = LevelType::ofLevel(levelName).create(levelName);
    created->setScheduler(gameScheduler.get());
    // If the scheduler has not yet come to the level's priority in the current frame, the level
    // can still run in it; otherwise its first turn is in the next frame.
    const bool turnToCome = gameScheduler->isFuture(gameScheduler->getCurrentFrame(), created->getPriority());
    created->scheduleIn(turnToCome ? 0 : 1);
    return created;
}

void unloadUnusedEffects() {
    if (vorn::g_sim)
        vorn::g_sim->deleteEndedEffects();
}

// Only records the request; `update` acts on it. A second call before the fade ends replaces the
// first. Null becomes an empty string, for which `startPlaying` picks its defaults.
void switchLevelOnFade(const char* levelName, const char* locator) {
    s_levelSwitchOnFade.level = levelName ? levelName : "";
    s_levelSwitchOnFade.location = locator ? locator : "";
    s_doLevelSwitchOnFade = true;
}

}  // namespace game
