/*
 * Runs the title as a small game level with a front end drawn over it. load() builds the world,
 * start() adds the camera and the front end, and from then on a tick goes either to the open menu
 * or to the front end. The front end's result is turned into a resumed save, a chosen level or a
 * new game, which ends in a request for a level switch unless a save was picked for the extras
 * page. The globals are filled before that request, as the next level starts from them.
 */
#include "main/levels/MenuLevel.h"

#include "elem/gorel/Device.h"
#include "elem/kesh/util/Debug.h"
#include "elem/records/LevelResource.h"
#include "elem/vorn/audio/AudioBus.h"
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/scene/CellPortalGraph.h"
#include "elem/vorn/scene/Renderer.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/ui/Screen.h"
#include "elem/vorn/world/Map.h"
#include "elem/vorn/world/Sim.h"
#include "main/camera/PlayerCamera.h"
#include "main/camera/WendleCamStack.h"
#include "main/critter/SleepHandler.h"
#include "main/framework/Game.h"
#include "main/framework/GameLoop.h"
#include "main/framework/Globals.h"
#include "main/frontend/FrontEnd.h"
#include "main/frontend/TitleOptions.h"
#include "main/levels/LevelType.h"
#include "main/menus/MenuTask.h"
#include "main/player/SquadController.h"
#include "main/save/SaveGame.h"

#include <utility>

namespace game {
namespace {

const LevelType s_type("MenuLevel", MenuLevel::factory);

// Twice the 2000 that the game level's shared pool value starts with.
constexpr int kCellEntryPool = 4000;
constexpr float kNewGameHealth = 90.0f;
constexpr int kHighestPartySlot = kSlotPimSlider;

/// Shared by name with the front end's graphs and menus; 0 until they write them.
struct MenuLevelGameStates {
    vorn::GameStateVar joystickX{"joystickX"};
    vorn::GameStateVar rotateSpeed{"rotateSpeed"};
    vorn::GameStateVar acceptButton{"acceptButton"};
    vorn::GameStateVar cancelButton{"cancelButton"};
};

/// Made on first use, before any graph of the title loads, and never destroyed: the shared values may go first.
void makeGameStates() {
    [[maybe_unused]] static auto& s_states = *new MenuLevelGameStates;
}

}  // namespace

std::unique_ptr<BaseLevel> MenuLevel::factory(const char* name) {
    return std::make_unique<MenuLevel>(name);
}

MenuLevel::MenuLevel(const char* name) : GameLevel(name) {
    makeGameStates();
    vorn::setMasterVolume(0.0f);
    // Each option is set to the value it already has: the player's choice stays as it is, and the
    // call is made to apply it.
    g_TitleOptions.setSoundEffectsVolume(g_TitleOptions.soundEffectsVolume);
    g_TitleOptions.setMusicVolume(g_TitleOptions.musicVolume);
}

// The front end goes first, while the camera and the party are still there. The exchanges set each
// member to null before its object is deleted, so nothing that runs during the deletion finds a
// half-destroyed object through it.
MenuLevel::~MenuLevel() {
    frontEnd.reset();
    delete std::exchange(menuCamera, nullptr);  // it leaves the world's camera stack as it goes
    // Gone before the game level's destructor, which then records no active child.
    delete std::exchange(squadController, nullptr);
}

// Calls BaseLevel::load() and not the game level's, so the parts of the world that the title needs
// are set up here. A missing record or a graph that does not start is fatal.
void MenuLevel::load(kesh::BitUnpacker* state) {
    BaseLevel::load(state);
    vorn::Sim& sim = *vorn::g_sim;
    const auto* record = vorn::findResource<plim::LevelResource>(name.c_str());
    if (!record)
        kesh::die("Menu level \"%s\" has no \"levl\" record under its own name.", name.c_str());
    sim.renderer->initializeRenderer(record, kCellEntryPool);
    sim.sleepHandler = SleepHandler::make();

    sim.levelGraph = new vorn::NodeGraph(sim.gameScheduler, kLevelGraphPriority);
    if (!sim.levelGraph->init(record->nodeGraph.get(), state, {}, nullptr, sim.highPriAllocator))
        kesh::die("The node graph of menu level \"%s\" does not start.", name.c_str());
    // Made only while there is none; unload() clears the pointer, so the next load makes a new
    // cell in its own graph.
    if (vorn::CellPortalGraph* cells = sim.getCellGraph(); cells && !globals.menuCell)
        globals.menuCell = sim.getCell(cells->createSpecialCell());
    sim.renderer->initializeGraph(record);
    vorn::mapCreate(record->collision.get());

    // Runs the level graph and then the effect graphs once, so that they have been evaluated
    // before the first frame.
    sim.levelGraph->updateNodegraph();
    for (vorn::EffectGraph* effect : sim.effectGraphs)
        effect->updateNodegraph();
}

// Ignores both arguments and uses the locator "startspot". A second call replaces the camera and
// the front end.
void MenuLevel::start(const char*, bool) {
    vorn::Sim& sim = *vorn::g_sim;
    delete menuCamera;
    menuCamera = new PlayerCamera;
    if (auto* stack = dynamic_cast<WendleCamStack*>(sim.cameraStack))
        stack->setDefaultCamera(menuCamera);
    // A camera that is already active, such as one the level graph has chosen, keeps the view.
    if (sim.cameraStack && !sim.cameraStack->getActiveCamera())
        menuCamera->activate();
    frontEnd = std::make_unique<FrontEnd>();
    teleportToLocator("startspot");
}

void MenuLevel::updateTask() {
    // Booked first because an open menu returns early below; without it the level would stop
    // ticking once a menu opened.
    scheduleIn(1);
    if (MenuTask* menu = getActiveMenu()) {
        menu->updateTask();
        return;
    }
    if (frontEnd)
        actOnFrontEnd(frontEnd->update());
}

// Any other result leaves the front end running for another tick.
void MenuLevel::actOnFrontEnd(int result) {
    switch (static_cast<FrontEndExit>(result)) {
    case FrontEndExit::ResumeSlot: resumeSavedGame(); return;
    case FrontEndExit::SwitchLevel: signalLevelSwitch(frontEnd->getNextLevel(), nullptr); return;
    case FrontEndExit::NewGame: startNewGame(); return;
    default: return;
    }
}

// A negative slot means that none was chosen, and nothing happens.
void MenuLevel::resumeSavedGame() {
    const int slot = FrontEnd::getSaveGameSlot();
    if (slot < 0)
        return;
    SaveGameStruct& save = *getSaveStruct(slot);
    // Loaded before the checkpoint is read below, so that the active child is the one from the
    // save.
    loadSavedGame(save);
    // From the extras the save is loaded for its contents alone, with no level switch.
    if (frontEnd->isExtrasOpen()) {
        frontEnd->gotoExtraMenuPage(kFromExtrasPage);
        return;
    }
    // A stored child beyond the party's slots is as good as none: the level starts at the saved locator.
    const int active = globals.checkPoint.activePlayer;
    // Forces the checkpoint only for a child that exists in the party.
    if (active != Globals::PlayerPosnRecord::kNoPlayer && active <= kHighestPartySlot)
        g_forceCheckpoint = true;
    signalLevelSwitch(save.levelPath, save.startLocator);
}

void MenuLevel::startNewGame() {
    clearAllPersistentData();
    clearGameStates();
    resetActivePlayer();
    globals.init();
    // After globals.init(), so that the reset cannot undo it.
    globals.setGroupHealth(kNewGameHealth);
    // Without a "nextLevel" the title itself is started again. The locator comes from the entry of
    // the level being entered, not from this one.
    const kesh::PathString next = getEntry().getString("nextLevel", name.c_str());
    const kesh::PathString locator = getLevelEntry(next.c_str()).getString("defaultPlayerLocator", "startspot");
    signalLevelSwitch(next.c_str(), locator.c_str());
}

void MenuLevel::render(float dt) {
    gorel::beginScene();
    if (gorel::appShouldQuit())
        return;
    setupViewport();
    onFirstRender();
    cameraUpdate(dt);
    if (vorn::g_sim->renderer)
        vorn::g_sim->renderer->renderFrame();
    // Replaces the scene's fog before the front end is drawn over it.
    gorel::setFog(0.0f, -1.0f, {0, 0, 0, 0});
    onFinalRender();
    vorn::ui::setupTransform();
    vorn::ui::setOrigin(vorn::ui::Anchor::Center, {1, 1});
    if (frontEnd)
        frontEnd->render();
    gorel::endScene(true);
}

void MenuLevel::unload() {
    // Cleared before the world that owns the cell is unloaded, so that the global does not outlive
    // it.
    globals.menuCell = nullptr;
    BaseLevel::unload();
    vorn::Sim& sim = *vorn::g_sim;
    SleepHandler::destroy(std::exchange(sim.sleepHandler, nullptr));
    if (sim.renderer)
        sim.renderer->uninitializeRenderer();
}

}  // namespace game
