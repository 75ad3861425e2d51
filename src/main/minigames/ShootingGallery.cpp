/*
 * Runs the gallery in two phases per update. Before the update, the pad is copied and its stick
 * moves the reticule, unless the game is paused or cheating is active; in the update, the reticule
 * becomes a ray from the active camera, which decides the highlight and any shot. The controller
 * is a single shared object that links the level to the target mission: without a target there is
 * no aiming or firing. A lost game is written to the score state, after which the target is
 * dropped.
 */
#include "main/minigames/ShootingGallery.h"

#include "elem/gorel/Device.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Fader.h"
#include "elem/vorn/world/Sim.h"
#include "main/camera/LerpCamera.h"
#include "main/critter/Critter.h"
#include "main/devtools/CheatHandler.h"
#include "main/framework/GameController.h"
#include "main/framework/Globals.h"
#include "main/hud/InGameHUD.h"
#include "main/hud/MenuItemHUD.h"
#include "main/levels/LevelType.h"
#include "main/menus/MenuPause.h"
#include "main/minigames/GalleryMissions.h"
#include "main/player/Targeter.h"

namespace game {
namespace {

const LevelType s_levelType("ShootingGalleryLevel", ShootingGalleryLevel::factory);

/// The shot leaves from under the eye.
constexpr float kShotDrop = 0.2f;
constexpr int kShotLifetime = 160;

}  // namespace

ShootingGalleryController* ShootingGalleryController::getShootingGalleryController() {
    if (!lmcontroller)
        lmcontroller = new ShootingGalleryController;
    return lmcontroller;
}

void ShootingGalleryController::clean() {
    // The destructor resets `lmcontroller`, so a second call deletes null, which does nothing.
    delete lmcontroller;
}

ShootingGalleryController::ShootingGalleryController() {
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD()) {
        meter = hud->makeFakeHealthMeter(kMeterEffect);
        if (meter)
            meter->updateHealth(globals.getGroupHealth(), false);
    }
}

ShootingGalleryController::~ShootingGalleryController() {
    delete findScriptCamera();
    // The HUD is looked up afresh, as it may have gone since the constructor ran. It owns the
    // meter, so it is asked to remove it.
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD(); hud && meter)
        hud->killFakeHealthMeter();
    meter = nullptr;
    if (lmcontroller == this)
        lmcontroller = nullptr;
}

Critter* ShootingGalleryController::getTarget() const {
    return target ? target->getTargetCritter() : nullptr;
}

void ShootingGalleryController::targetHurt() {
    if (!meter)
        return;
    const Critter* critter = getTarget();
    if (!critter) {
        meter->updateHealth(0.0f, true);
        return;
    }
    const auto health = static_cast<float>(critter->getHealth());
    meter->updateHealth(health, true);
    // Carries the health over: a controller made later shows this value on its meter at first.
    globals.setGroupHealth(health);
}

void ShootingGalleryController::updateHealthBar() {
    if (meter)
        meter->update();
}

// False without a mission, so dropping the target also ends the game-over state.
bool ShootingGalleryController::isGameOver() const {
    return target && target->isGameOver();
}

kesh::Mat4f ShootingGalleryController::calculateSplashOnScreen(const kesh::Vec3f& point) {
    const vorn::Camera* camera = vorn::activeCamera();
    if (!camera)
        return kesh::Mat4f::identity;
    // Brings the point into camera space, where x runs sideways, y ahead and z up. Depth is
    // dropped: a point 0.5 to the right and 0.25 up gives (-1.6, 0.6, 0) at any distance.
    const kesh::Vec3f offset = camera->getOrient().inverse().transform(point - camera->getPos());
    return kesh::Mat4f::fromTranslation({offset.x * -3.2f, offset.z * 2.4f, 0.0f});
}

std::unique_ptr<BaseLevel> ShootingGalleryLevel::factory(const char* name) {
    return std::make_unique<ShootingGalleryLevel>(name);
}

ShootingGalleryLevel::ShootingGalleryLevel(const char* name) : GameLevel(name), launcher(kMiniGameLauncher) {
    vorn::GameStateVar::set(kMiniMissionScore, kScoreStarted);
}

ShootingGalleryLevel::~ShootingGalleryLevel() {
    ShootingGalleryController::clean();
    // The level drives this effect, so it is stopped here while the level is still whole, not
    // later by the member's own destructor.
    reticule.stop();
}

void ShootingGalleryLevel::start(const char*, bool) {
    markSavePoints();
    ShootingGalleryController::make();
}

void ShootingGalleryLevel::onBeforeUpdate() {
    vorn::Sim& sim = *vorn::g_sim;
    // Done once only; from then on the collision check refreshes the camera on each update.
    if (!cameraRead) {
        camera = sim.cameraStack ? sim.cameraStack->getActiveCamera() : nullptr;
        cameraRead = true;
    }
    if (!sim.signals.suppressGUI)
        handleControllerPause();
    if (!wantGamePaused() && !cheatHandler->cheatingActive())
        processPuzzleInput();
}

void ShootingGalleryLevel::handleControllerPause() {
    pad = getGameController();
}

void ShootingGalleryLevel::processPuzzleInput() {
    vorn::Sim& sim = *vorn::g_sim;
    // A world without a fader counts as fully faded in.
    const bool faded = !sim.fader || sim.fader->fadeComplete();
    // The cheat button must be up, so holding it together with pause does not open the pause menu.
    if (!isMenuPresent() && faded && pad.buttons[BUTTON_PAUSE] > 0.0f && !pad.acknowledged[BUTTON_PAUSE] &&
        pad.buttons[BUTTON_CHEAT] <= 0.0f) {
        pad.acknowledged[BUTTON_PAUSE] = true;
        // `pad` is a copy, so the press is marked as used in both: in the copy against a second
        // menu from the same values, in the shared state for whoever reads it next.
        getGameController().acknowledged[BUTTON_PAUSE] = true;
        pushNewMenu(std::make_unique<MenuPause>(false));
    }
    fast = pad.isDown(BUTTON_CAMERA_RESET) || pad.isDown(BUTTON_CAMERA_RESET2);
    const float speed = fast ? 2 * CURSORSPEED : CURSORSPEED;
    const kesh::Vec2f& screen = gorel::getUpdateBufferSize();
    // At full stick on a screen 640 wide, the edge is 320 pixels from the centre and is reached in
    // 16 calls, or 8 at the fast speed.
    reticule.x = moveClamped(reticule.x, pad.mainStick.x * speed, screen.x / 2);
    reticule.y = moveClamped(reticule.y, pad.mainStick.y * speed, screen.y / 2);
}

void ShootingGalleryLevel::updateTask() {
    GameLevel::updateTask();
    checkCollision();
    ShootingGalleryController* controller = ShootingGalleryController::getShootingGalleryController();
    controller->updateHealthBar();
    if (controller->isGameOver()) {
        vorn::GameStateVar::set(kMiniMissionScore, kScoreLost);
        // Clearing the target makes the test above false from the next update on, so the loss is
        // written once and a script may then change the score undisturbed.
        controller->assignTargetCritter(nullptr);
    }
}

void ShootingGalleryLevel::checkCollision() {
    // Read anew because the active camera can change between updates; firing also takes the shot's
    // cell from it.
    camera = vorn::activeCamera();
    if (!camera)
        return;
    const kesh::Vec3f start = camera->getPos() - kesh::Vec3f{0, 0, kShotDrop};
    const kesh::Vec3f ray = Reticule::aimDirection(camera, reticule.x, reticule.y).normalized() * Reticule::kRayLength;
    Critter* target = ShootingGalleryController::getShootingGalleryController()->getTarget();
    // Leaves before the reticule is shown and before the buttons are acknowledged, so without a
    // target presses stay available to other readers.
    if (!target)
        return;
    const int targetClass = Targeter::getGlobalTargeter()->classifyRayTarget(start, start + ray, target);
    reticule.show(this);
    onTarget = targetClass == kTargetClass;

    kesh::ControllerState& controller = getGameController();
    // The latch gives one shot per press. While attack is held, pressing jump fires nothing; once
    // attack is up, the loop below looks for a new button.
    if (heldFireButton != kesh::Button::Unmapped && !controller.isDown(heldFireButton))
        heldFireButton = kesh::Button::Unmapped;
    if (heldFireButton == kesh::Button::Unmapped) {
        for (kesh::Button button : fireButtons()) {
            if (controller.isDown(button) && !controller.acknowledged[button]) {
                heldFireButton = button;
                fire(start, ray, *target);
                break;
            }
        }
    }
    // Must follow the loop, which skips acknowledged buttons; done earlier, it would swallow each
    // press before it could fire.
    controller.acknowledgeAll();
}

// The shot starts where the aimed segment starts, so it flies straight along the ray. The target
// is passed as the asker to keep the segment from stopping at it, and it owns the projectile as
// well.
void ShootingGalleryLevel::fire(const kesh::Vec3f& start, const kesh::Vec3f& ray, Critter& target) {
    firePeppermint({.origin = start,
                    .cell = camera->getCellId(),
                    .start = start,
                    .ray = ray,
                    .asker = &target,
                    .owner = &target,
                    .lifetime = kShotLifetime});
}

void ShootingGalleryLevel::getEffectCells(plim::CellSet* cells) const {
    *cells = plim::CellSet::of(hudCellID());
}

void ShootingGalleryLevel::getEffectIOArrayInput(vorn::EffectIOArray* inputs) const {
    // Clears the whole array first, so that no input but the first carries a value.
    inputs->fill(0.0f);
    (*inputs)[0] = onTarget ? 1.0f : 0.0f;
}

}  // namespace game
