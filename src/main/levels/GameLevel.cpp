#include "main/levels/GameLevel.h"

#include "elem/gorel/DebugLines.h"
#include "elem/gorel/Device.h"
#include "elem/gorel/Transforms.h"
#include "elem/kesh/gamecube/RumbleHandle.h"
#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Random.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/memory/Heaps.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/BitPacker.h"
#include "elem/kesh/util/Debug.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/records/LevelResource.h"
#include "elem/vorn/audio/SoundSystem.h"
#include "elem/vorn/debug/DebugText.h"
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/nodes/MarkerNodes.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/scene/CellPortalGraph.h"
#include "elem/vorn/scene/GameShader.h"
#include "elem/vorn/scene/Renderer.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/ui/Screen.h"
#include "elem/vorn/world/AICookie.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Fader.h"
#include "elem/vorn/world/Map.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/camera/BlendCamera.h"
#include "main/camera/LerpCamera.h"
#include "main/camera/PlayerCamera.h"
#include "main/camera/WendleCamStack.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterControl.h"
#include "main/critter/SleepHandler.h"
#include "main/framework/GameController.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/Globals.h"
#include "main/frontend/TitleOptions.h"
#include "main/hud/InGameHUD.h"
#include "main/hud/LetterBox.h"
#include "main/levels/LevelType.h"
#include "main/menus/MenuInventionMiniGame.h"
#include "main/menus/MenuPause.h"
#include "main/menus/MenuPickup.h"
#include "main/nav/CamNavigationSystem.h"
#include "main/nav/Mesh.h"
#include "main/nav/NavigationSystem.h"
#include "main/nav/PimNavigationSystem.h"
#include "main/objects/CritterGeneratorNode.h"
#include "main/player/SquadController.h"
#include "main/player/Targeter.h"
#include "main/save/SaveGame.h"
#include "main/save/SaveGameMenu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace game {

bool gSaveInNextLevel = false;
int sLastActivePlayer = kSlotMaren;

namespace {

const LevelType s_type("GameLevel", GameLevel::factory);

constexpr std::uint32_t kSaveMarker = 0x01020304;
constexpr int kLevelGraphPriority = 4;
constexpr float kDefaultFovRadians = 1.0471976f;
constexpr float kMiniGameDelaySeconds = 1.0f;
constexpr float kTargeterRange = 5.0f;
constexpr unsigned kAllChildren = slotBit(kSlotPim) | slotBit(kSlotTobrek) | slotBit(kSlotMaren);
/// The switch needs ground within this of the active child's feet, and tests what lies between the two with the mask.
constexpr float kSwitchGroundReach = 0.25f;
constexpr std::uint32_t kSwitchMask = 0x2010;
/// Cameras look along +Y; the view looks along -Z.
constexpr kesh::Quat4f kCameraToView{0.70710677f, 0.0f, 0.0f, 0.70710677f};

/// Scripts force a child by writing it.
class SwitchTriggerGameState : public vorn::GameStateVar {
public:
    SwitchTriggerGameState() { init("*triggerPlayerSwitch", static_cast<float>(kSlotMaren)); }

    void sharedValueChanged() override {
        SquadController* party = SquadController::getController();
        const float value = get();
        if (!party || !(value >= 0.0f && value < static_cast<float>(kSlotCount)))
            return;
        const int slot = static_cast<int>(value);
        if (slot != party->getActiveSlot())
            party->switchToPlayer(slot, false);
    }
};

/// What `applyFog` hands to the renderer.
struct FogValues {
    vorn::GameStateVar start;
    vorn::GameStateVar end;
    vorn::GameStateVar red;
    vorn::GameStateVar green;
    vorn::GameStateVar blue;
};

struct LevelGameStates {
    vorn::GameStateVar s_cellEntries;
    FogValues s_fogValues;
    vorn::GameStateVar sPlayersCanSwitch;
    vorn::GameStateVar allowFirstPersonCamera;
    SwitchTriggerGameState triggerPlayerSwitch;

    LevelGameStates() {
        s_cellEntries.init("* CellEntry pool size", 2000.0f);
        s_fogValues.start.init("FogStartDistance", 0.0f);
        s_fogValues.end.init("FogEndDistance", 0.0f);
        s_fogValues.red.init("FogColorR", 1.0f);
        s_fogValues.green.init("FogColorG", 1.0f);
        s_fogValues.blue.init("FogColorB", 1.0f);
        sPlayersCanSwitch.init("playersCanSwitch", 1.0f);
        allowFirstPersonCamera.init("AllowFirstPersonCamera", 1.0f);
    }
};

/// Made on first use, and never destroyed: the shared values may go first at exit.
LevelGameStates& gameStates() {
    static auto& s_states = *new LevelGameStates;
    return s_states;
}

struct LevelDebugOptions {
    kesh::DebugOption s3dHUDToggle{" Turn Hud ON: ", 1, 0, 2};
    kesh::DebugOption cameraFocusFollower{"navigation/camera focus follower", 0, 0, 2,
                                          GameLevel::cbCameraFocusFollower};
    kesh::DebugOption showNavMesh{"navigation/show navigation mesh", 0, 0, 2};
    kesh::DebugOption showPimPaths{"navigation/show pim paths", 0, 0, 2};
    kesh::DebugOption s_switchCamera{"navigation/camera switches", 1, 0, 2};
    kesh::DebugOption orthoBroken{"orthographic projections broken", 0, 0, 2};
};

LevelDebugOptions& debugOptions() {
    static auto& s_options = *new LevelDebugOptions;
    return s_options;
}

const kesh::DebugOption& g_animatedTextures() {
    static auto& s_option = *new kesh::DebugOption("enable animated textures", 1, 0, 2);
    return s_option;
}

const LevelDebugOptions& s_debugOptionsAtStart = debugOptions();

void addChild(unsigned& mask, std::string_view token) {
    if (token == "maren")
        mask |= slotBit(kSlotMaren);
    else if (token == "tobrek")
        mask |= slotBit(kSlotTobrek);
    else if (token == "pim")
        mask |= slotBit(kSlotPim);
    else if (token == "pimslider")
        mask |= slotBit(kSlotPimSlider);
}

unsigned childrenOfLocator(std::string_view locator) {
    const std::size_t underscore = locator.find('_');
    if (underscore == std::string_view::npos)
        return kAllChildren;
    unsigned mask = 0;
    std::string_view rest = locator.substr(underscore + 1);
    while (true) {
        const std::size_t next = rest.find('_');
        addChild(mask, rest.substr(0, next));
        if (next == std::string_view::npos)
            return mask;
        rest.remove_prefix(next + 1);
    }
}

bool inMask(unsigned mask, int slot) {
    return slot >= 0 && slot < std::numeric_limits<unsigned>::digits && (mask & slotBit(slot)) != 0;
}

/// An angle about `axis`; the identity when the rotation is too small to normalise.
kesh::Quat4f shakeRotation(const kesh::Vec3f& axis, float angle) {
    const float lengthSquared = dot(axis, axis);
    if (lengthSquared * std::abs(angle) < std::numeric_limits<float>::min())
        return {0, 0, 0, 1};
    const float s = std::sin(angle / 2.0f) / std::sqrt(lengthSquared);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2.0f)};
}

kesh::Quat4f shake(kesh::Quat4f orientation) {
    const kesh::RumbleHandle::CameraShake amount = kesh::RumbleHandle::getCameraShake();
    if (amount.vertical == 0.0f && amount.horizontal == 0.0f)
        return orientation;
    orientation =
        orientation * shakeRotation(orientation.transformXAxis(), kesh::rrand(-amount.vertical, amount.vertical));
    orientation =
        orientation * shakeRotation(orientation.transformZAxis(), kesh::rrand(-amount.horizontal, amount.horizontal));
    return orientation;
}

void placeListener(const vorn::Camera* camera) {
    kesh::Vec3f position = kesh::Vec3f::zero;
    kesh::Quat4f orientation{0, 0, 0, 1};
    if (camera)
        camera->getListenerPosition(&position, &orientation);
    vorn::set3dListener(position, orientation, kesh::Vec3f::zero);
}

}  // namespace

PartySelection chooseParty(const char* locator, const vorn::ConfigTable& entry, int lastActive, int checkpointActive) {
    PartySelection party;
    party.mask = childrenOfLocator(locator ? locator : "");
    if (!entry.getBool("pimActive", true))
        party.mask &= ~(slotBit(kSlotPim));
    if (!entry.getBool("tobrekActive", true))
        party.mask &= ~(slotBit(kSlotTobrek));
    if (!entry.getBool("marenActive", true))
        party.mask &= ~(slotBit(kSlotMaren));

    if (inMask(party.mask, lastActive)) {
        party.activeSlot = lastActive == kSlotPim && inMask(party.mask, kSlotMaren) ? kSlotMaren : lastActive;
    } else {
        for (int slot = kSlotPimSlider; slot >= kSlotPim; --slot) {
            if (inMask(party.mask, slot)) {
                party.activeSlot = slot;
                break;
            }
        }
    }
    // A saved slot outside the party's range is no slot.
    if (checkpointActive >= kSlotPim && checkpointActive <= kSlotPimSlider) {
        party.activeSlot = checkpointActive;
        if (checkpointActive == kSlotPim)
            party.mask = slotBit(kSlotPim);
    }
    return party;
}

std::unique_ptr<BaseLevel> GameLevel::factory(const char* name) {
    return std::make_unique<GameLevel>(name);
}

GameLevel::GameLevel(const char* name) : BaseLevel(name) {
    gameStates();
    squadController = new SquadController;
    make_Hud();
}

GameLevel::~GameLevel() {
    if (squadController)
        sLastActivePlayer = squadController->getActiveSlot();
    delete std::exchange(squadController, nullptr);
    delete_Hud();
}

float GameLevel::tickSeconds() const {
    const kesh::Scheduler* scheduler = getScheduler();
    return scheduler ? scheduler->getFrameTime() : vorn::g_secondsPerUpdateTick;
}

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
        state->readBytes(marker, sizeof marker);
        state->readBytes(collectibleFlags, sizeof collectibleFlags);
    }
    vorn::g_sim->setLevelName(name.c_str());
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
    if (!sim.levelGraph->init(levelResource->nodeGraph.get(), state, {}, nullptr, sim.highPriAllocator))
        kesh::die("The node graph of level \"%s\" does not start.", name.c_str());
    nav::Mesh::setup(&levelResource->navigation);

    if (vorn::CellPortalGraph* cells = sim.getCellGraph()) {
        if (!globals.menuCell)
            globals.menuCell = sim.getCell(cells->createSpecialCell());
        if (!globals.hudCell)
            globals.hudCell = sim.getCell(cells->createSpecialCell());
    }
    sim.renderer->initializeGraph(levelResource);
    vorn::mapCreate(levelResource->collision.get());

    {
        const kesh::ScopedHeap systemHeap(kesh::kSystemHeap);
        gNavSystem.buildMap();
        gPimNavSystem.buildMap();
    }
    sim.levelGraph->updateNodegraph();
    for (vorn::EffectGraph* effect : sim.effectGraphs)
        effect->updateNodegraph();
    Targeter::getGlobalTargeter()->init(sim.gameScheduler, kTargeterRange);
}

void GameLevel::start(const char* locator, bool keep) {
    keep = keep && !globals.checkPoint.name.empty();
    if (keep)
        locator = globals.checkPoint.name.c_str();
    else if (!locator)
        locator = "startspot";

    initSquadController(locator);
    updateActiveCritterGameState();
    startPlayerCamera();
    init_Hud();
    teleportToStart(locator, keep);
    markSavePoints();
}

void GameLevel::startPlayerCamera() {
    vorn::Sim& sim = *vorn::g_sim;
    delete playerCamera;
    playerCamera = new PlayerCamera;
    playerCamera->setFocus(squadController ? squadController->getActivePlayer() : nullptr);
    if (sim.cameraStack && !sim.cameraStack->getActiveCamera())
        playerCamera->activate();
    if (auto* stack = dynamic_cast<WendleCamStack*>(sim.cameraStack))
        stack->setDefaultCamera(playerCamera);
}

void GameLevel::teleportToStart(const char* locator, bool keep) {
    if (keep) {
        const auto& saved = globals.checkPoint;
        // The saved child goes back, and carried Pim with an older child.
        vorn::FeatureMask mode = feature::kPim;
        if (saved.activePlayer == kSlotTobrek)
            mode |= feature::kTobrek;
        else if (saved.activePlayer == kSlotMaren)
            mode |= feature::kMaren;
        squadController->signalTeleport(mode, saved.player, saved.activePlayer);
        if (saved.activePlayer != kSlotPim)
            squadController->signalTeleportFollower(saved.partner);
        return;
    }
    teleportToLocator(locator);
}

void GameLevel::markSavePoints() {
    vorn::Sim& sim = *vorn::g_sim;
    if (!sim.levelGraph)
        return;
    for (vorn::Node* node : sim.levelGraph->getNodes()) {
        vorn::GameSaveControlNode* savePoint = node->isGameSaveControlNode();
        if (!savePoint)
            continue;
        const bool current = sim.checkpointName == savePoint->getSavePointName();
        savePoint->setInputAttr(vorn::GameSaveControlNode::Active, current ? 1.0f : 0.0f);
        if (current)
            savePoint->setInputAttr(vorn::GameSaveControlNode::Restored, 1.0f);
    }
}

void GameLevel::initSquadController(const char* locator) {
    const int saved = globals.checkPoint.activePlayer;
    const PartySelection party = chooseParty(locator, getEntry(), sLastActivePlayer, saved);
    if (party.mask == 0)
        kesh::die("Level \"%s\" starts at \"%s\" with no child in the party.", name.c_str(), locator);
    squadController->init(this, party.activeSlot, party.mask);
}

void GameLevel::updateActiveCritterGameState() {
    const int active = squadController ? squadController->getActiveSlot() : sLastActivePlayer;
    vorn::GameStateVar::set("maren_active", active == kSlotMaren ? 1.0f : 0.0f);
    vorn::GameStateVar::set("tobrek_active", active == kSlotTobrek ? 1.0f : 0.0f);
    vorn::GameStateVar::set("pim_active", active == kSlotPim ? 1.0f : 0.0f);
}

void GameLevel::notifyPlayerSwitch() {
    updateActiveCritterGameState();
    if (playerCamera && squadController)
        playerCamera->setFocus(squadController->getActivePlayer());
}

void GameLevel::switchActiveCritter() {
    if (!squadController)
        return;
    const int active = squadController->getActiveSlot();
    if (active != kSlotTobrek && active != kSlotMaren)
        return;
    const int target = active == kSlotTobrek ? kSlotMaren : kSlotTobrek;
    Critter* previous = squadController->getActivePlayer();
    if (!previous || !squadController->isPlayerValid(target))
        return;
    // The child's own probe, not its control: the player's dispatch leaves the ground to the state machine inside.
    const kesh::Vec3f from = previous->getPosition();
    const kesh::Vec3f feet = from - kesh::Vec3f{0, 0, previous->bodyZRadius() + kSwitchGroundReach};
    vorn::SimCollisionResult ground;
    ground.asker = previous;
    if (!previous->zProbe(from, feet, kSwitchMask, &ground))
        return;
    squadController->switchToPlayer(target, true);

    const Critter* now = squadController->getActivePlayer();
    vorn::Camera* camera = vorn::activeCamera();
    if (!now || !camera)
        return;
    vorn::SimCollisionResult between;
    between.asker = previous;
    if (!vorn::g_sim->thingTree->collideSegment(previous, from, now->getPosition(), kSwitchMask, &between))
        return;
    // Something stands between the two: the camera cuts instead of swinging through it.
    static vorn::TeleportSignal cut;
    cut.orientation = camera->getOrient();
    cut.cell = plim::CellID::INVALID;
    vorn::g_sim->signals.pendingCameraReset = &cut;
}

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
    child->flashEnabled = false;
    child->targetable = !safe;
}

void GameLevel::activatePickupMenu(const char* item, const char* text) {
    if (!item || !*item)
        return;
    pushNewMenu(std::make_unique<MenuPickup>(item, text));
}

void GameLevel::resetActivePlayer() {
    sLastActivePlayer = kSlotMaren;
}

void GameLevel::cbCameraFocusFollower(int value) {
    const vorn::Sim* sim = vorn::g_sim;
    const auto* stack = sim ? dynamic_cast<const WendleCamStack*>(sim->cameraStack) : nullptr;
    auto* camera = stack && stack->getActiveCamera() ? dynamic_cast<PlayerCamera*>(stack->getDefaultCamera()) : nullptr;
    const SquadController* party = SquadController::getController();
    if (!camera || !party)
        return;
    const int active = party->getActiveSlot();
    const int follower = active == kSlotMaren ? kSlotTobrek : kSlotMaren;
    camera->setFocus(value != 0 ? party->getPlayer(follower) : party->getActivePlayer());
}

bool GameLevel::letterBoxRetracted() const {
    return !letterBox || letterBox->getAmount() == 0.0f;
}

bool GameLevel::wantControllerPaused() {
    const bool fading = vorn::g_sim->fader && !vorn::g_sim->fader->fadeComplete();
    if (miniGameDelay != 0.0f || gSaveInNextLevel || saveDelay > 0 || fading)
        return true;
    return BaseLevel::wantControllerPaused();
}

void GameLevel::updateTask() {
    BaseLevel::updateTask();
    updateDebugDisplays();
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
    miniGameDelay = 0.0f;
}

void GameLevel::updatePlayerSwitch() {
    kesh::ControllerState& pad = getGameController();
    if (pad.buttons[BUTTON_SWITCH_PLAYERS] <= 0.0f || pad.acknowledged[BUTTON_SWITCH_PLAYERS])
        return;
    if (!squadController || !squadController->isSwitchAllowed() || gameStates().sPlayersCanSwitch.get() <= 0.0f ||
        globals.firstPersonCameraActive)
        return;
    pad.acknowledged[BUTTON_SWITCH_PLAYERS] = true;
    switchActiveCritter();
}

void GameLevel::updatePause() {
    kesh::ControllerState& pad = getGameController();
    if (isMenuPresent() || !letterBoxRetracted() || !vorn::g_sim->fader->fadeComplete())
        return;
    if (pad.buttons[BUTTON_PAUSE] <= 0.0f || pad.acknowledged[BUTTON_PAUSE] || pad.buttons[BUTTON_CHEAT] > 0.0f)
        return;
    pad.acknowledged[BUTTON_PAUSE] = true;
    pushNewMenu(std::make_unique<MenuPause>(false));
}

void GameLevel::updateRequestedSave() {
    if (gSaveInNextLevel && vorn::g_sim->fader->fadeComplete() && menuStack.empty()) {
        saveDelay = kSaveDelayTicks;
        gSaveInNextLevel = false;
    }
    if (saveDelay <= 0)
        return;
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
    kesh::RumbleHandle::setRumbleState(rumble, true);
    kesh::RumbleHandle::updateRumbleHandles(listener);
    if (!rumble)
        return;
    const kesh::RumbleHandle::ControllerRumble motors = kesh::RumbleHandle::getControllerRumble();
    getGameController().rumble = std::max(motors.big, motors.little);
}

void GameLevel::getFrustumTangents(float& tanX, float& tanY) const {
    const vorn::Camera* camera = vorn::activeCamera();
    const float fov = camera ? kesh::degToRad(camera->getFOV()) : kDefaultFovRadians;
    const kesh::Vec2f& size = gorel::getRenderBufferSize();
    const kesh::Vec2f& aspect = gorel::getRenderPixelAspect();
    tanX = std::tan(fov / 2.0f);
    tanY = tanX * (size.y / size.x) * (aspect.y / aspect.x);
}

void GameLevel::getLastFrameFrustumTangents(float& tanX, float& tanY) const {
    tanX = frustumTangentX;
    tanY = frustumTangentY;
}

void GameLevel::setProjection() {
    getFrustumTangents(frustumTangentX, frustumTangentY);
    gorel::setPerspProjectionAndFrustum(-frustumTangentX, frustumTangentX, -frustumTangentY, frustumTangentY, nearClip,
                                        farClip);
}

void GameLevel::applyFog(vorn::Sim* world) {
    if (!world || !world->renderer)
        return;
    FogValues& values = gameStates().s_fogValues;
    plim::FogInfo fog;
    fog.kind = 0;
    fog.start = values.start.get();
    fog.end = values.end.get();
    fog.color = {values.red.get(), values.green.get(), values.blue.get(), 1.0f};
    world->renderer->setFogInfo(fog);
}

void GameLevel::cameraUpdate(float dt) {
    vorn::Sim& sim = *vorn::g_sim;
    if (auto* stack = dynamic_cast<WendleCamStack*>(sim.cameraStack))
        stack->update();
    vorn::Camera* camera = freezeFrame ? nullptr : vorn::activeCamera();
    const bool paused = wantGamePaused();
    if (camera && !paused)
        camera->update(dt);
    setProjection();
    if (g_animatedTextures() && !paused)
        vorn::advanceTextureAnimClock(dt);

    if (camera && camera->getCell()) {
        const kesh::Quat4f orientation = menuStack.empty() ? shake(camera->getOrient()) : camera->getOrient();
        setupCameraView(camera->getEyePos(), orientation, camera->getCell());
    } else if (sim.renderer) {
        sim.renderer->setupFrame(nullptr);
    }
    placeListener(camera);
}

void GameLevel::setupCameraView(const kesh::Vec3f& eye, kesh::Quat4f orientation, vorn::Cell* cell) {
    vorn::Sim& sim = *vorn::g_sim;
    gorel::setViewMatrixFromCamera(orientation * kCameraToView, eye);
    sim.viewFrustum = gorel::getWorldFrustum();
    applyFog(&sim);
    if (sim.renderer)
        sim.renderer->setupFrame(cell);
}

void GameLevel::render(float dt) {
    vorn::Sim& sim = *vorn::g_sim;
    gorel::beginScene();
    if (gorel::appShouldQuit())
        return;
    setupViewport();
    onFirstRender();
    cameraUpdate(dt);
    if (!freezeFrame && sim.renderer)
        sim.renderer->renderFrame();
    gorel::drawQueuedDebugLines();
    vorn::renderDebugData();
    gorel::clearQueuedDebugLines();
    vorn::clearDebugData();
    gorel::setFog(0.0f, -1.0f, {0, 0, 0, 0});
    renderHud();
    onFinalRender();
    gorel::endScene(true);
}

/// Over the 3D scene, through the overlay camera, unless the letterbox is out or " Turn Hud ON: " is 0.
void GameLevel::renderHud() {
    static kesh::DebugOption s3dHUDToggle(" Turn Hud ON: ", 1, 0, 2);
    InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD();
    if (!hud || s3dHUDToggle.get() == 0 || !letterBoxRetracted())
        return;
    renderOverlayCell(globals.hudCell);
    hud->render();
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
    SaveGameStruct& slot = *getSaveStruct(-1);
    for (int kind = 0; kind < Globals::kPuzzleKinds; ++kind)
        slot.puzzlePieces[kind] = static_cast<std::uint8_t>(globals.puzzlePieceCounts[kind] & 0xFF);
}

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
    levelResource = nullptr;
}

}  // namespace game
