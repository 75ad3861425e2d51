/*
 * Runs what all levels share: input, pausing, menus, level switches, music, fades and the 2D layer
 * over the picture. `runScheduler` is the step of each update: it copies the controller, lets
 * cheats and pauses act on it, and then either advances the game scheduler or holds it.
 * `onFinalRender` draws the menus, texts and fade in a fixed order. Requests to switch level or
 * teleport are left as pointers in the sim's signals, so they point to static objects. Game-state
 * variables made from level entries live in a map outside the level object and so outlast it.
 */
#include "main/levels/BaseLevel.h"

#include "elem/gorel/DebugLines.h"
#include "elem/gorel/Device.h"
#include "elem/gorel/Drawing.h"
#include "elem/gorel/TextureCache.h"
#include "elem/gorel/Transforms.h"
#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Mat4f.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/audio/DynamicMusic.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/debug/DebugText.h"
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/resource/ResourceCaches.h"
#include "elem/vorn/scene/Renderer.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/script/SharedValue.h"
#include "elem/vorn/ui/Screen.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Fader.h"
#include "elem/vorn/world/HelpTextManager.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingCleaner.h"
#include "main/devtools/CheatHandler.h"
#include "main/enemies/bosses/StageBattle.h"
#include "main/framework/DiscError.h"
#include "main/framework/FrameClock.h"
#include "main/framework/Game.h"
#include "main/framework/GameController.h"
#include "main/framework/GameLoop.h"
#include "main/framework/Globals.h"
#include "main/framework/Reset.h"
#include "main/hud/LetterBox.h"
#include "main/hud/TextManager.h"
#include "main/hud/UIQuad.h"
#include "main/items/Projectile.h"
#include "main/levels/LevelType.h"
#include "main/menus/MenuTask.h"

#include <lua.hpp>

#include <cmath>
#include <string>
#include <unordered_map>

namespace game {
namespace {

void clearDebugQueues() {
    gorel::clearQueuedDebugLines();
    vorn::clearDebugData();
}

constexpr float kGoFaderSeconds = 1.0f;
constexpr float kMusicFadeSeconds = 1.0f;
constexpr float kSafeZoneShare = 0.4f;
constexpr float kIndicatorSize = 64.0f;

struct Options {
    kesh::DebugOption backgroundMusic{"background music", 1, 0, 2};
    kesh::DebugOption showDiskActivity{"show disk activity", 0, 0, 2};
    kesh::DebugOption flashOnDroppedFrame{"flash screen on dropped frame", 0, 0, 2};
    kesh::DebugOption detailedMemoryCheckpoint{"memory checkpoint detailed", 0, 0, 2};  ///< for scripts; not read
    kesh::DebugOption smallerViewport{"use smaller viewport", 1, 0, 2};
    kesh::DebugOption stepFrame{" step frame", 0, 0, 2};
    kesh::DebugOption safeZones{"render/ui/safe zones ", 0, 0, 2};
};

// Built on first use; the level constructor calls this so that the options exist from the first
// level on.
Options& options() {
    static Options s_options;
    return s_options;
}

/// The renderer's options that a level's shared values drive; 0 when the value does not exist.
void setOptionFromSharedValue(const char* option, const char* value) {
    const vorn::SharedValue* shared = vorn::SharedValue::find(value);
    // An option that is not registered is skipped without an error.
    if (kesh::DebugOptionShared* target = kesh::DebugOption::findShared(option))
        target->set(shared ? kesh::truncateTo<int>(shared->value) : 0);
}

/// The game-state variables that every level reads, with their defaults. A tuning file may have set them first.
void initLevelGameStates() {
    static constexpr std::pair<const char*, float> kDefaults[] = {
        {"JoystickX", 0},           {"JoystickY", 0},       {"ignoreController", 0},   {"goFader", 0},
        {"PuzzlePieceType", 0},     {"* viewport/left", 0}, {"* viewport/right", 640}, {"* viewport/top", 0},
        {"* viewport/bottom", 480},
    };
    for (const auto& [name, value] : kDefaults) {
        vorn::GameStateVar variable;
        variable.init(name, value);
    }
}

/// The game-state variables that levels make from their entries, by name. They live until `clearDynamicGamestates`.
std::unordered_map<std::string, std::unique_ptr<vorn::GameStateVar>>& gameStates() {
    // Allocated once and not deleted at exit, so the variables are not destroyed during static
    // destruction, when what they rely on might be gone already.
    static auto& s_gameStates = *new std::unordered_map<std::string, std::unique_ptr<vorn::GameStateVar>>;
    return s_gameStates;
}

float gameState(const char* name) {
    return vorn::GameStateVar(name).get();
}

// The origin is the centre of the screen, so a quad that covers the viewport starts at minus half
// its width and height.
void drawFlatQuad(const kesh::Color4f& color, float x, float y, float width, float height) {
    vorn::ui::setupTransform();
    vorn::ui::setOrigin(vorn::ui::Anchor::Center, {1, 1});
    gorel::drawing::setupShader(color, nullptr);
    gorel::drawing::drawQuad(x, y, width, height);
    gorel::drawing::flush();
}

std::unique_ptr<UIQuad> makeIndicator(float x, float y, const char* texture, vorn::ui::Anchor origin) {
    auto quad = std::make_unique<UIQuad>(x, y, kIndicatorSize, kIndicatorSize, texture, static_cast<int>(origin),
                                         kesh::Vec2f{1, 1});
    quad->hide();
    return quad;
}

/// The party's teleport request when the start locator names no node.
WendleTeleportSignal s_originTeleport;
}  // namespace

BaseLevel::BaseLevel(const char* name)
    : kesh::Task(nullptr, 0), cheatHandler(std::make_unique<CheatHandler>()), name(name ? name : ""),
      diskQuad(makeIndicator(-20, -20, "interface/disk.tif", vorn::ui::Anchor::Left | vorn::ui::Anchor::Bottom)),
      recordQuad(makeIndicator(0, 0, "interface/rec.tif", vorn::ui::Anchor::LeftEdge | vorn::ui::Anchor::BottomEdge)),
      playQuad(makeIndicator(0, 0, "interface/play.tif", vorn::ui::Anchor::LeftEdge | vorn::ui::Anchor::BottomEdge)) {
    s_activeLevel = this;
    options();
    initLevelGameStates();
}

BaseLevel::~BaseLevel() {
    // The pending request may still point to a switch that this level signalled, and it must not
    // carry over.
    if (vorn::g_sim)
        vorn::g_sim->signals.pendingLevelSwitch = nullptr;
    clearDebugQueues();
    // Popping from the back destroys the newest menu first, an order that `clear` would not
    // promise.
    while (!menuStack.empty())
        menuStack.pop_back();
    if (TextManager* helpText = TextManager::get())
        helpText->disableAll();
    // The next level's constructor may already have made itself the active one; in that case its
    // pointer must stay.
    if (s_activeLevel == this)
        s_activeLevel = nullptr;
}

// Takes ownership and ignores null. While the stack holds a menu, `wantGamePaused` returns true,
// so pushing one also halts the game scheduler.
void BaseLevel::pushNewMenu(std::unique_ptr<MenuTask> menu) {
    if (menu)
        menuStack.push_back(std::move(menu));
}

bool BaseLevel::isCheatMenuUp() const {
    return cheatHandler->cheatingActive();
}

vorn::ConfigTable BaseLevel::getEntry() const {
    return getLevelEntry(name.c_str());
}

int BaseLevel::puzzleType() const {
    return getEntry().getInt("puzzlepiecetype", 0);
}

void BaseLevel::load(kesh::BitUnpacker* /*state*/) {
    vorn::g_sim->setLevelName(name.c_str());
    vorn::GameStateVar::set("PuzzlePieceType", static_cast<float>(puzzleType()));
    vorn::g_sim->signals.pendingCameraLocation = nullptr;
    vorn::g_sim->signals.suppressGUI = false;
}

void BaseLevel::unload() {
    vorn::Sim& sim = *vorn::g_sim;
    // Projectiles and the stage battle are cleaned up while the effects and the level graph still
    // exist.
    Projectile::cleanup();
    cleanupStageBattle();
    sim.deleteAllEffects();
    // The sim's pointer is null before the graph's destructor runs, so code called from there
    // finds no half-destroyed graph.
    delete std::exchange(sim.levelGraph, nullptr);
    if (sim.cleaner)
        sim.cleaner->purge();
    // Cleared so that nobody reaches a focus or player of the unloaded level through the sim.
    sim.playerFocus = nullptr;
    sim.activePlayer = nullptr;
}

void BaseLevel::updateTask() {
    // A task runs once for each scheduling, so it queues itself again for the next frame before
    // doing its work.
    scheduleIn(1);
    if (wendle::isDiskBusy() && options().showDiskActivity)
        diskQuad->show();
    else
        diskQuad->hide();
    const kesh::ControllerState& pad = getGameController();
    vorn::GameStateVar::set("JoystickX", pad.mainStick.x);
    vorn::GameStateVar::set("JoystickY", pad.mainStick.y);
    followFadeRequest();
}

/// Scripts fade the screen out and in through "goFader".
void BaseLevel::followFadeRequest() {
    // `faderOut` remembers which fade was started last, so a variable that stays at 1 starts one
    // fade and not a new one every frame.
    const bool wanted = gameState("goFader") != 0.0f;
    if (wanted && !faderOut) {
        vorn::g_sim->fader->fadeOut(kGoFaderSeconds, kesh::Color4f::BLACK);
        faderOut = true;
    } else if (faderOut && !wanted) {
        faderOut = false;
        vorn::g_sim->fader->fadeIn(kGoFaderSeconds, kesh::Color4f::BLACK);
    }
}

void BaseLevel::runScheduler(int ticks) {
    recordingUpdate();
    // The copy has to be taken before `handleControllerPause` overwrites the pad, so that
    // `controllerCopy` keeps the real input during a controller pause.
    copyController();
    cheatHandler->handleInput(vorn::g_secondsPerUpdateTick);
    // This comes before the game scheduler runs, so game tasks see the pad already stripped of the
    // player's input.
    if (wantControllerPaused())
        handleControllerPause();
    if (!wantGamePaused() && !cheatHandler->cheatingActive())
        runGameScheduler(ticks);
    else if (discCoverOpened)
        onCoverOpen();
    // Done after the game step, so a menu that finishes during this update still holds the game
    // for the whole of it.
    retireFinishedMenus();
}

/// A finished menu under one that is still open waits for it.
void BaseLevel::retireFinishedMenus() {
    while (!menuStack.empty() && menuStack.back()->isDone())
        menuStack.pop_back();
}

void BaseLevel::copyController() {
    const kesh::ControllerState& pad = getGameController();
    controllerCopy.mainStick = pad.mainStick;
    controllerCopy.cStick = pad.cStick;
    controllerCopy.dpad = pad.dpad;
    controllerCopy.injectedMainStick = pad.injectedMainStick;
    controllerCopy.injectedCStick = pad.injectedCStick;
    controllerCopy.injectedDpad = pad.injectedDpad;
    controllerCopy.buttons = pad.buttons;
    controllerCopy.previousButtons = pad.previousButtons;
    // The acknowledged flags are not taken from the pad. The copy keeps its own, and each lasts
    // until its button reads 0.
    for (int i = 0; i < kesh::kButtonCount; ++i) {
        const auto button = static_cast<kesh::Button>(i);
        if (controllerCopy.buttons[button] == 0.0f)
            controllerCopy.acknowledged[button] = false;
    }
}

void BaseLevel::runGameScheduler(int ticks) {
    // In step mode the game advances by one frame on the update where the button goes down.
    // Holding it does nothing more, since its previous value is then no longer 0.
    if (options().stepFrame) {
        const kesh::ControllerState& pad = getGameController();
        if (!(pad.buttons[BUTTON_FREECAM_ACTIVATE] > 0.0f && pad.previousButtons[BUTTON_FREECAM_ACTIVATE] == 0.0f))
            return;
    }
    // Debug lines are emptied just before the step that queues new ones. A paused game does not
    // get here, so its last lines are not cleared.
    clearDebugQueues();
    onBeforeUpdate();
    kesh::Scheduler& scheduler = *vorn::g_sim->gameScheduler;
    scheduler.setFrameTiming(vorn::g_secondsPerUpdateTick, vorn::g_updateTicksPerSecond);
    // The target is one past the current frame, so each call runs a single frame whatever `ticks`
    // is; `ticks` is handed on as a separate argument.
    scheduler.runTo(scheduler.getCurrentFrame() + 1, static_cast<float>(ticks));
}

bool BaseLevel::wantGamePaused() {
    vorn::HelpTextManager* helpText = vorn::g_sim->helpText.get();
    return cheatHandler->inMenu() || (helpText && helpText->wantGamePaused()) || !menuStack.empty() ||
           isControllerMessageUp() || discCoverOpened || gResetPending;
}

bool BaseLevel::wantControllerPaused() {
    // Asking has a side effect: each call uses up a tick, so it should be called once per update.
    // The count drops before it is tested, so a value of 3 pauses two calls (2, then 1) and the
    // third finds 0.
    if (controllerPauseTicks > 0)
        --controllerPauseTicks;
    vorn::HelpTextManager* helpText = vorn::g_sim->helpText.get();
    bool signal = vorn::g_sim->signals.suppressGUI;
    // A help text that stops the game but leaves the controller alone needs the player's input, so
    // it overrides `suppressGUI`. The other reasons below still pause the controller.
    if (helpText && helpText->wantGamePaused() && !helpText->wantControllerPaused())
        signal = false;
    return (helpText && helpText->wantControllerPaused()) || switchPending || gameState("ignoreController") != 0.0f ||
           signal || controllerPauseTicks > 0;
}

void BaseLevel::handleControllerPause() {
    // This is the shared pad and not a copy: whatever reads it later in this update sees only
    // injected input, such as a stick at 0 when nothing is injected.
    kesh::ControllerState& pad = getGameController();
    const auto injectedOr = [](const kesh::Vec2f& injected) {
        return kesh::Vec2f(injected.x != 0.0f ? injected.x : 0.0f, injected.y != 0.0f ? injected.y : 0.0f);
    };
    pad.mainStick = injectedOr(pad.injectedMainStick);
    pad.cStick = injectedOr(pad.injectedCStick);
    pad.dpad = injectedOr(pad.injectedDpad);
    for (int i = 0; i < kesh::kButtonCount; ++i) {
        const auto button = static_cast<kesh::Button>(i);
        // A button held through the pause counts as taken until it is let go: the press that changed the screen
        // does nothing more on the screen that comes.
        const bool held = pad.buttons[button] > 0.0f;
        // `held` has to be read before this line, which replaces the real value. A button at 1
        // with no injection ends up at 0 but acknowledged; one with an injection keeps its
        // previous value and its flag.
        pad.buttons[button] = pad.injectedButtons[button];
        if (pad.injectedButtons[button] == 0.0f) {
            pad.previousButtons[button] = 0.0f;
            pad.acknowledged[button] = held;
        }
    }
    pad.rumble = 0.0f;
}

void BaseLevel::onLevelSwitchPending(const char* levelName, const char* /*locator*/) {
    // From here on `wantControllerPaused` is true, so the player cannot act while the switch is
    // under way.
    switchPending = true;
    // Entering the same level again keeps its music playing; a null name counts as a different
    // level.
    if (!levelName || name != levelName)
        vorn::DynamicMusic::stopMusic(kMusicFadeSeconds);
}

void BaseLevel::signalLevelSwitch(const char* levelName, const char* locator) {
    // The sim stores only the pointer, so the request must outlive this call. Being static, it is
    // shared by all calls, and a second signal before the switch overwrites the first.
    static vorn::LevelSwitchRequest s_nextLevelSignal;
    s_nextLevelSignal.level = levelName ? levelName : "";
    s_nextLevelSignal.location = locator ? locator : "";
    vorn::g_sim->signals.pendingLevelSwitch = &s_nextLevelSignal;
    if (name != s_nextLevelSignal.level.c_str())
        vorn::DynamicMusic::stopMusic(kMusicFadeSeconds);
}

void BaseLevel::reloadCurrentLevel(bool clearProgress) {
    static vorn::LevelSwitchRequest s_reload;
    // The name comes from the sim, where `load` put it. Unlike `signalLevelSwitch`, this leaves
    // the music alone.
    s_reload.level = vorn::g_sim->levelName.c_str();
    s_reload.location = "";
    if (clearProgress) {
        // Progress is wiped before the switch is requested, so the level loads again without it.
        clearGameStates();
        clearAllPersistentData();
    }
    vorn::g_sim->signals.pendingLevelSwitch = &s_reload;
}

void BaseLevel::switchStreamingMusic(const char* theme) {
    // With the music option off, `musicTheme` keeps its old value too, whereas `playDefaultMusic`
    // records the theme even when it does not play it.
    if (!options().backgroundMusic)
        return;
    musicTheme = theme ? theme : "";
    vorn::DynamicMusic::playTheme(musicTheme.c_str());
}

void BaseLevel::playDefaultMusic() {
    musicTheme = getEntry().getString("defaultMusicTheme", "");
    if (!musicTheme.empty() && options().backgroundMusic)
        vorn::DynamicMusic::playTheme(musicTheme.c_str());
}

void BaseLevel::SetFreezeFrame(bool freeze) {
    gorel::invalidateTextureCache();
    vorn::stopAllSounds(false);
    std::vector<vorn::EffectGraph*>& running = vorn::g_sim->effectGraphs;
    if (freeze) {
        // The running effects are parked and not deleted: their pointers move to `frozenEffects`,
        // and the sim's list starts empty for whatever the frozen screen shows.
        frozenEffects.insert(frozenEffects.begin(), running.begin(), running.end());
        running.clear();
    } else {
        // Deletes the effects started during the freeze. It must come before the parked ones
        // return to the list, or they would be deleted as well.
        vorn::g_sim->deleteAllEffects();
        running.insert(running.begin(), frozenEffects.begin(), frozenEffects.end());
        frozenEffects.clear();
    }
    freezeFrame = freeze;
}

void BaseLevel::setupViewport() {
    const kesh::Vec2f size = gorel::getRenderBufferSize();
    // The whole buffer is cleared before the viewport shrinks, so the border outside a smaller
    // viewport is black and holds no old picture.
    gorel::setViewport(0, 0, static_cast<int>(size.x), static_cast<int>(size.y));
    gorel::firstClearViewport(kesh::Color4f::BLACK, gorel::ClearFlags::All);
    if (options().smallerViewport) {
        // Passed as the console passes them, though they are edges: stored levels are laid out for it.
        gorel::setViewport(
            static_cast<int>(gameState("* viewport/left")), static_cast<int>(gameState("* viewport/top")),
            static_cast<int>(gameState("* viewport/right")), static_cast<int>(gameState("* viewport/bottom")));
    }
}

void BaseLevel::onFirstRender() {
    setOptionFromSharedValue("render/dof/blur amount", "dof_blur_amount");
    setOptionFromSharedValue("render/dof/focal depth in cm", "dof_focal_depth_cm");
}

void BaseLevel::onFinalRender() {
    gorel::setFog(0, -1, kesh::Color4f{0, 0, 0, 0});
    // While the letterbox bars show, even partly, the menu is not drawn, though it stays on the
    // stack and still pauses the game.
    if (!menuStack.empty() && (!letterBox || letterBox->getAmount() <= 0.0f))
        renderActiveMenu();
    cheatHandler->renderUI();
    gorel::drawQueuedDebugLines();
    vorn::renderDebugData();
    vorn::ui::setupTransform();
    // The order of the calls decides what covers what: quads lie over the menu, help text over the
    // quads, and the fade over all of them. The safe zones and the dropped-frame flash come after
    // the fade and stay visible on a black screen.
    UIQuad::drawFrame();
    vorn::ui::setupTransform();
    vorn::ui::setOrigin(vorn::ui::Anchor::Center, {1, 1});
    if (TextManager* helpText = TextManager::get())
        helpText->render();
    drawScreenFade();
    if (options().safeZones)
        drawSafeZones();
    if (gDroppedFrame && options().flashOnDroppedFrame) {
        int x, y, width, height;
        gorel::getViewport(x, y, width, height);
        drawFlatQuad({1, 0, 0, 0.75f}, -width / 2, -height / 2, static_cast<float>(width), static_cast<float>(height));
    }
}

/// Over the menu cell's 3D parts, which levels without a world do not have.
void BaseLevel::renderActiveMenu() {
    renderOverlayCell(globals.menuCell);
    // The caller must have checked that the stack is not empty; `back` on an empty one is
    // undefined.
    menuStack.back()->renderMenu();
}

void BaseLevel::renderOverlayCell(vorn::Cell* cell) {
    setupOrthoTransform();
    // Only depth is cleared. The picture drawn so far stays as the background, and the cell's
    // parts are not hidden behind nearer things in the world.
    gorel::clearViewport(kesh::Color4f::BLACK, gorel::ClearFlags::Depth);
    if (cell && vorn::g_sim->renderer)
        vorn::g_sim->renderer->renderSpecialCell(cell, kOverlayEye, false);
    // The 3D view set above would misplace the 2D drawing that follows, so the UI transform is
    // restored even when there was no cell to draw.
    vorn::ui::setupTransform();
    vorn::ui::setOrigin(vorn::ui::Anchor::Center, {1, 1});
}

void BaseLevel::drawScreenFade() {
    if (!vorn::g_sim || !vorn::g_sim->fader)
        return;
    const kesh::Color4f& color = vorn::g_sim->fader->getColor();
    if (color.a == 0.0f)
        return;
    int x, y, width, height;
    gorel::getViewport(x, y, width, height);
    // The quad reaches 2 units past each edge: a viewport of 640 gives x = -322 and width 644, so
    // rounding leaves no bright line at the border.
    drawFlatQuad(color, static_cast<float>(-width / 2 - 2), static_cast<float>(-height / 2 - 2),
                 static_cast<float>(width + 4), static_cast<float>(height + 4));
}

void BaseLevel::teleportToLocator(const char* locator) {
    vorn::Sim& sim = *vorn::g_sim;
    if (sim.triggerNamedTeleport(locator))
        return;
    // Reset first, so that no field of an earlier request is left over. The object is static
    // because the sim keeps a pointer to it. The target is the origin of cell 0 with no rotation.
    s_originTeleport = {};
    s_originTeleport.position = kesh::Vec3f::zero;
    s_originTeleport.orientation = {0, 0, 0, 1};
    s_originTeleport.cell = plim::CellID{0};
    sim.signals.pendingTeleport = &s_originTeleport;
}

void BaseLevel::renderWithoutScene() {
    // The same hooks as in a normal frame, called in their order with no world drawn between them.
    gorel::beginScene();
    if (gorel::appShouldQuit())
        return;
    setupViewport();
    onFirstRender();
    onFinalRender();
    gorel::endScene(true);
}

void BaseLevel::setupOrthoTransform() {
    // A quarter turn back about the x axis; w is the last component.
    const kesh::Quat4f tilt{-0.70710677f, 0.0f, 0.0f, 0.70710677f};
    const kesh::Quat4f view = tilt * vorn::coords::orient(kesh::Vec3f{0, -1, 0}, kesh::Vec3f{0, 0, 1});
    gorel::setViewMatrixFromCamera(view, kOverlayEye);
    gorel::setWorldMatrix(kesh::Mat4f::identity);
    // The view is 6.4 by 4.8 units, a 4:3 shape, so on a 640 by 480 screen one unit covers 100
    // pixels.
    gorel::setOrthoProjectionAndFrustum(-3.2f, 3.2f, -2.4f, 2.4f, 10000.0f, -10000.0f);
}

void BaseLevel::drawSafeZones() {
    const kesh::Vec2f screen = vorn::ui::getScreenDim();
    // Adding 0.5 before `floor` rounds to the nearest whole unit. On a 640 by 480 screen the box
    // runs from -256 to 256 and from -192 to 192, which is 80 percent of each dimension.
    const float left = std::floor(-kSafeZoneShare * screen.x + 0.5f);
    const float right = std::floor(kSafeZoneShare * screen.x + 0.5f);
    const float bottom = std::floor(-kSafeZoneShare * screen.y + 0.5f);
    const float top = std::floor(kSafeZoneShare * screen.y + 0.5f);
    vorn::ui::setupTransform();
    gorel::drawing::setupShader(kesh::Color4f::RED, nullptr);
    gorel::drawing::drawLine(kesh::Vec2f{left, top}, kesh::Vec2f{right, top});
    gorel::drawing::drawLine(kesh::Vec2f{right, top}, kesh::Vec2f{right, bottom});
    gorel::drawing::drawLine(kesh::Vec2f{right, bottom}, kesh::Vec2f{left, bottom});
    gorel::drawing::drawLine(kesh::Vec2f{left, bottom}, kesh::Vec2f{left, top});
    gorel::drawing::flush();
}

void BaseLevel::initGameStates() {
    // The common defaults are set first so that the level's own tables can override them.
    // "gameStatesInitAlways" runs last, so it wins for a name that is in both tables.
    vorn::GameStateVar::set("playersCanSwitch", 1);
    vorn::GameStateVar::set("ignoreController", 0);
    vorn::g_sim->signals.suppressGUI = false;
    vorn::GameStateVar::set("AllowFirstPersonCamera", 1);
    vorn::GameStateVar::set("FogStartDistance", 5);
    vorn::GameStateVar::set("FogEndDistance", 0);
    vorn::GameStateVar::set("dof_blur_amount", 0);
    vorn::GameStateVar::set("dof_focal_depth_cm", 300);
    ProcessGameStateTable(name.c_str(), "gameStatesInitOnce", SetGamestateOnce);
    ProcessGameStateTable(name.c_str(), "gameStatesInitAlways", SetGamestateAlways);
}

void BaseLevel::clearDynamicGamestates() {
    // Forgets which names were set, so the next `SetGamestateOnce` for each applies its value
    // again.
    gameStates().clear();
}

void BaseLevel::SetGamestateOnce(const char* name, float value) {
    auto& states = gameStates();
    // Being in the map is what counts as already set. A variable that has since changed from 1 to
    // 5 keeps its 5 when the level is entered again.
    if (!states.contains(name))
        states.emplace(name, std::make_unique<vorn::GameStateVar>(name, value));
}

void BaseLevel::SetGamestateAlways(const char* name, float value) {
    auto& states = gameStates();
    // An existing variable is set in place and its object stays in the map; only a new name gets
    // an object.
    if (states.contains(name))
        vorn::GameStateVar::set(name, value);
    else
        states.emplace(name, std::make_unique<vorn::GameStateVar>(name, value));
}

void BaseLevel::ProcessGameStateTable(const char* levelName, const char* table, void (*apply)(const char*, float)) {
    const auto entry = findLevelEntry(levelName);
    vorn::ConfigTable states;
    // `states` starts as a copy of the level's entry and is then narrowed to the subtable. A level
    // without an entry or without this table applies nothing.
    if (!entry || !(states = *entry, states.findSubTable(table)))
        return;
    lua_State* state = vorn::g_LuaState;
    states.push();
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        // Keys that are not strings are skipped, since converting a number key in place would
        // upset `lua_next`. A value that is not a number arrives as 0. `apply` must leave the Lua
        // stack as it found it.
        if (lua_type(state, -2) == LUA_TSTRING)
            apply(lua_tostring(state, -2), static_cast<float>(lua_tonumber(state, -1)));
        // Pops the value and leaves the key, from which `lua_next` continues.
        lua_pop(state, 1);
    }
    // The last `lua_next` has removed the key, so only the table pushed above remains to be
    // popped.
    lua_pop(state, 1);
}

}  // namespace game
