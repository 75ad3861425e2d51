/*
 * Builds a playable world from a level's resource, runs its per-tick chores and takes it down
 * again. `load` reads the saved state in the order in which `save` wrote it, then sets up
 * renderer, node graph, collision and navigation, and `unload` releases them. In between,
 * `updateTask` steps small countdowns for mini-games and saves and opens the pause menu. Those
 * countdowns also feed `wantControllerPaused`, which keeps the pad idle while one of them is
 * running.
 */
#include "main/levels/GameLevel.h"

#include "elem/kesh/gamecube/RumbleHandle.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/BitPacker.h"
#include "elem/kesh/util/Debug.h"
#include "elem/records/LevelResource.h"
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/scene/CellPortalGraph.h"
#include "elem/vorn/scene/Renderer.h"
#include "elem/vorn/world/AICookie.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Fader.h"
#include "elem/vorn/world/Map.h"
#include "elem/vorn/world/Sim.h"
#include "main/camera/BlendCamera.h"
#include "main/camera/LerpCamera.h"
#include "main/camera/PlayerCamera.h"
#include "main/critter/Critter.h"
#include "main/critter/SleepHandler.h"
#include "main/framework/GameController.h"
#include "main/framework/Globals.h"
#include "main/frontend/TitleOptions.h"
#include "main/hud/InGameHUD.h"
#include "main/hud/LetterBox.h"
#include "main/levels/GameLevelStates.h"
#include "main/levels/LevelType.h"
#include "main/menus/MenuInventionMiniGame.h"
#include "main/menus/MenuPause.h"
#include "main/menus/MenuPickup.h"
#include "main/nav/CamNavigationSystem.h"
#include "main/nav/Mesh.h"
#include "main/nav/NavigationSystem.h"
#include "main/nav/PimNavigationSystem.h"
#include "main/objects/CritterGeneratorNode.h"
#include "main/player/Targeter.h"
#include "main/save/SaveGame.h"
#include "main/save/SaveGameMenu.h"

#include <algorithm>
#include <utility>

namespace game {

bool gSaveInNextLevel = false;
int sLastActivePlayer = kSlotMaren;

namespace gamelevel {

// Made on the first call and never deleted, so static objects in other files can use it whatever
// the order of initialisation or shutdown.
LevelGameStates& gameStates() {
    static auto& s_states = *new LevelGameStates;
    return s_states;
}

LevelDebugOptions& debugOptions() {
    static auto& s_options = *new LevelDebugOptions;
    return s_options;
}

}  // namespace gamelevel

namespace {

using gamelevel::debugOptions;
using gamelevel::gameStates;

const LevelType s_type("GameLevel", GameLevel::factory);

constexpr std::uint32_t kSaveMarker = 0x01020304;
constexpr float kMiniGameDelaySeconds = 1.0f;
constexpr float kTargeterRange = 5.0f;

// Makes the debug options exist from static initialisation on, rather than from the first tick
// that asks for them.
const gamelevel::LevelDebugOptions& s_debugOptionsAtStart = debugOptions();

}  // namespace

std::unique_ptr<BaseLevel> GameLevel::factory(const char* name) {
    return std::make_unique<GameLevel>(name);
}

GameLevel::GameLevel(const char* name) : BaseLevel(name) {
    // Called for its side effect: the state variables exist before anything in the level reads
    // them.
    gameStates();
    squadController = new SquadController;
    make_Hud();
}

GameLevel::~GameLevel() {
    // The slot must be read before the controller goes; the next level's party choice starts from
    // it.
    if (squadController)
        sLastActivePlayer = squadController->getActiveSlot();
    delete std::exchange(squadController, nullptr);
    delete_Hud();
}

// Falls back to the global tick length while the level is not on a scheduler.
float GameLevel::tickSeconds() const {
    const kesh::Scheduler* scheduler = getScheduler();
    return scheduler ? scheduler->getFrameTime() : vorn::g_secondsPerUpdateTick;
}

// A record under the level's own name wins over "levelFile", through which several levels can
// share one record.
const plim::LevelResource* GameLevel::findLevelResource() const {
    if (const auto* found = vorn::findResource<plim::LevelResource>(name.c_str()))
        return found;
    const char* file = getEntry().getString("levelFile", nullptr);
    return file ? vorn::findResource<plim::LevelResource>(file) : nullptr;
}

void GameLevel::load(kesh::BitUnpacker* state) {
    BaseLevel::load(state);
    if (state) {
        std::uint8_t marker[4] = {};
        // The marker is read to move past it: flags and node graph follow it in the stream, so
        // these reads must mirror the writes in `save`.
        state->readBytes(marker, sizeof marker);
        state->readBytes(collectibleFlags, sizeof collectibleFlags);
    }
    vorn::g_sim->setLevelName(name.c_str());
    // Has to come before `loadWorld`, which takes the size of the renderer's pool from one of
    // these variables.
    initGameStates();
    resetPuzzlePieceCount();

    levelResource = findLevelResource();
    if (!levelResource)
        kesh::die("Level \"%s\" has no \"levl\" record, under its own name or its \"levelFile\".", name.c_str());
    loadWorld(state);
}

void GameLevel::loadWorld(kesh::BitUnpacker* state) {
    vorn::Sim& sim = *vorn::g_sim;
    const int poolSize = kesh::truncateTo<int>(gameStates().s_cellEntries.get());
    sim.renderer->initializeRenderer(levelResource, poolSize);
    sim.sleepHandler = SleepHandler::make();
    sim.cookieJar = vorn::AICookieJar::make();

    sim.levelGraph = new vorn::NodeGraph(sim.gameScheduler, kLevelGraphPriority);
    // `state` now stands just behind the collectible flags, where `save` put the graph's own data.
    // Null starts the graph afresh.
    if (!sim.levelGraph->init(levelResource->nodeGraph.get(), state, {}, nullptr, sim.highPriAllocator))
        kesh::die("The node graph of level \"%s\" does not start.", name.c_str());
    nav::Mesh::setup(&levelResource->navigation);

    if (vorn::CellPortalGraph* cells = sim.getCellGraph()) {
        // `unload` sets both cells to null, so each world makes its own; a cell already present is
        // kept.
        if (!globals.menuCell)
            globals.menuCell = sim.getCell(cells->createSpecialCell());
        if (!globals.hudCell)
            globals.hudCell = sim.getCell(cells->createSpecialCell());
    }
    sim.renderer->initializeGraph(levelResource);
    vorn::mapCreate(levelResource->collision.get());

    {
        // The navigation maps are built with the system heap current, and `unload` resets them
        // under the same heap.
        const kesh::ScopedHeap systemHeap(kesh::kSystemHeap);
        gNavSystem.buildMap();
        gPimNavSystem.buildMap();
    }
    sim.levelGraph->updateNodegraph();
    for (vorn::EffectGraph* effect : sim.effectGraphs)
        effect->updateNodegraph();
    Targeter::getGlobalTargeter()->init(sim.gameScheduler, kTargeterRange);
}

// Arms a countdown that `updatePendingMiniGame` finishes. The variable named after the mini-game
// is cleared now, before the menu opens.
void GameLevel::activateInventionMinigame(const char* miniGame) {
    if (!miniGame || !*miniGame)
        return;
    pendingMiniGame = miniGame;
    miniGameDelay = kMiniGameDelaySeconds;
    vorn::GameStateVar::set(miniGame, 0.0f);
    setActivePlayerInvulnerable(true);
}

void GameLevel::setActivePlayerInvulnerable(bool safe) {
    Critter* child = squadController ? squadController->getActivePlayer() : nullptr;
    if (!child)
        return;
    child->invulnerable = safe;
    // Off in both directions: ending the protection does not turn flashing back on.
    child->flashEnabled = false;
    child->targetable = !safe;
}

void GameLevel::activatePickupMenu(const char* item, const char* text) {
    if (!item || !*item)
        return;
    pushNewMenu(std::make_unique<MenuPickup>(item, text));
}

// A level without a letter box counts as retracted, so pausing and saving are not blocked there.
bool GameLevel::letterBoxRetracted() const {
    return !letterBox || letterBox->getAmount() == 0.0f;
}

bool GameLevel::wantControllerPaused() {
    const bool fading = vorn::g_sim->fader && !vorn::g_sim->fader->fadeComplete();
    // Returning early leaves `controllerPauseTicks` as it is; its countdown goes on only when none
    // of these reasons holds the pad.
    if (miniGameDelay != 0.0f || gSaveInNextLevel || saveDelay > 0 || fading)
        return true;
    return BaseLevel::wantControllerPaused();
}

void GameLevel::updateTask() {
    BaseLevel::updateTask();
    updateDebugDisplays();
    // Runs ahead of `updatePause`, so a mini-game menu pushed on this tick keeps the pause menu
    // from opening over it.
    updatePendingMiniGame();
    updatePlayerSwitch();
    updatePause();
    updateRequestedSave();
    vorn::g_sim->signals.tickFlag = false;
    updateRumble();
}

void GameLevel::updateDebugDisplays() {
    if (debugOptions().showPimPaths)
        gPimNavSystem.debugRender();
    if (debugOptions().showNavMesh) {
        if (const vorn::Camera* camera = vorn::activeCamera())
            nav::Mesh::debugDisplay(camera->getEyePos(), nearClip, farClip);
    }
}

// `pendingMiniGame` is the state: empty is idle, a name is counting down, and the marker means
// that the menu has been pushed. With ticks of 0.25 s the delay goes 0.75, 0.5, 0.25, 0, and the
// menu comes on the fourth call; the fifth ends the protection.
void GameLevel::updatePendingMiniGame() {
    if (pendingMiniGame.empty())
        return;
    if (pendingMiniGame == kClearInvulnerableMarker) {
        setActivePlayerInvulnerable(false);
        pendingMiniGame.clear();
        return;
    }
    miniGameDelay -= tickSeconds();
    if (miniGameDelay > 0.0f)
        return;
    pushNewMenu(createInventionMiniGame(pendingMiniGame.c_str()));
    pendingMiniGame = kClearInvulnerableMarker;
    // The subtraction can end below zero, and `wantControllerPaused` compares with exactly 0, so a
    // remainder would go on holding the pad.
    miniGameDelay = 0.0f;
}

void GameLevel::updatePause() {
    kesh::ControllerState& pad = getGameController();
    // Leaves the press unacknowledged, so a button still held when the fade or letter box ends
    // opens the menu then.
    if (isMenuPresent() || !letterBoxRetracted() || !vorn::g_sim->fader->fadeComplete())
        return;
    if (pad.buttons[BUTTON_PAUSE] <= 0.0f || pad.acknowledged[BUTTON_PAUSE] || pad.buttons[BUTTON_CHEAT] > 0.0f)
        return;
    // Without this the same press, still held, would open the menu again after it closes.
    pad.acknowledged[BUTTON_PAUSE] = true;
    pushNewMenu(std::make_unique<MenuPause>(false));
}

void GameLevel::updateRequestedSave() {
    // The request waits until the fade is over and no menu is open, and only then becomes a
    // countdown.
    if (gSaveInNextLevel && vorn::g_sim->fader->fadeComplete() && menuStack.empty()) {
        saveDelay = kSaveDelayTicks;
        gSaveInNextLevel = false;
    }
    if (saveDelay <= 0)
        return;
    // The tick that sets the delay already counts: 30 becomes 29 at once, and 0 is reached on the
    // 30th call. At 0 or below the countdown is idle.
    if (--saveDelay == 0 && letterBoxRetracted())
        saveData(false, nullptr);
}

void GameLevel::updateRumble() {
    vorn::Camera* camera = vorn::activeCamera();
    kesh::Vec3f listener = kesh::Vec3f::zero;
    kesh::Quat4f orientation{0, 0, 0, 1};
    if (camera)
        camera->getListenerPosition(&listener, &orientation);
    const bool rumble = g_TitleOptions.rumbleEnable;
    // The handles are told the setting and updated even when rumble is off; only the write to the
    // pad below is skipped.
    kesh::RumbleHandle::setRumbleState(rumble, true);
    kesh::RumbleHandle::updateRumbleHandles(listener);
    if (!rumble)
        return;
    const kesh::RumbleHandle::ControllerRumble motors = kesh::RumbleHandle::getControllerRumble();
    // The pad takes a single strength, so the stronger motor wins: 0.3 and 0.7 give 0.7.
    getGameController().rumble = std::max(motors.big, motors.little);
}

void GameLevel::save(kesh::BitPacker* state) {
    if (!state)
        return;
    state->reset();
    const std::uint8_t marker[4] = {kSaveMarker >> 24, (kSaveMarker >> 16) & 0xFF, (kSaveMarker >> 8) & 0xFF,
                                    kSaveMarker & 0xFF};
    state->writeBytes(marker, sizeof marker);
    state->writeBytes(collectibleFlags, sizeof collectibleFlags);
    if (vorn::g_sim->levelGraph)
        vorn::g_sim->levelGraph->save(*state);
    // The puzzle counts go to the save slot and not into the level's stream, so `load` does not
    // read them back.
    SaveGameStruct& slot = *getSaveStruct(-1);
    for (int kind = 0; kind < Globals::kPuzzleKinds; ++kind)
        slot.puzzlePieces[kind] = static_cast<std::uint8_t>(globals.puzzlePieceCounts[kind] & 0xFF);
}

// The camera goes before the base class unloads, and the renderer is shut down near the end. The
// party controller is only uninitialised here, because the destructor still asks it for the active
// slot.
void GameLevel::unload() {
    globals.menuCell = nullptr;
    globals.hudCell = nullptr;
    delete_Hud();
    delete std::exchange(playerCamera, nullptr);
    BaseLevel::unload();
    {
        const kesh::ScopedHeap systemHeap(kesh::kSystemHeap);
        gNavSystem.reset();
        gPimNavSystem.reset();
        gCamNavSystem.reset();
    }
    if (squadController)
        squadController->uninit();
    BlendCamera::destroyAll();
    LerpCamera::destroyAll();
    vorn::Sim& sim = *vorn::g_sim;
    SleepHandler::destroy(std::exchange(sim.sleepHandler, nullptr));
    vorn::AICookieJar::destroy(std::exchange(sim.cookieJar, nullptr));
    if (sim.renderer)
        sim.renderer->uninitializeRenderer();
    // Only the pointer is dropped; the level does not own the record.
    levelResource = nullptr;
}

}  // namespace game
