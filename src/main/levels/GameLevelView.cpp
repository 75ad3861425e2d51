// What the level shows and where it listens from: the camera, the projection, fog, the scene and the HUD over it.
#include "main/levels/GameLevel.h"

#include "elem/gorel/DebugLines.h"
#include "elem/gorel/Device.h"
#include "elem/gorel/Transforms.h"
#include "elem/kesh/gamecube/RumbleHandle.h"
#include "elem/kesh/math/Random.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/records/LevelResource.h"
#include "elem/vorn/audio/SoundSystem.h"
#include "elem/vorn/debug/DebugText.h"
#include "elem/vorn/scene/GameShader.h"
#include "elem/vorn/scene/Renderer.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Sim.h"
#include "main/camera/PlayerCamera.h"
#include "main/camera/WendleCamStack.h"
#include "main/critter/Critter.h"
#include "main/framework/Globals.h"
#include "main/hud/InGameHUD.h"
#include "main/levels/GameLevelStates.h"
#include "main/player/SquadController.h"

#include <cmath>
#include <limits>

namespace game {

namespace {

// Sixty degrees (pi / 3), the field of view used while no camera is active.
constexpr float kDefaultFovRadians = 1.0471976f;
/// Cameras look along +Y; the view looks along -Z.
constexpr kesh::Quat4f kCameraToView{0.70710677f, 0.0f, 0.0f, 0.70710677f};

// The option is made on the first call and is not deleted, so code that runs during exit can still
// read it.
const kesh::DebugOption& g_animatedTextures() {
    static auto& s_option = *new kesh::DebugOption("enable animated textures", 1, 0, 2);
    return s_option;
}

/// An angle about `axis`; the identity when the rotation is too small to normalise.
kesh::Quat4f shakeRotation(const kesh::Vec3f& axis, float angle) {
    // The product is near zero for a tiny angle and for an axis of no length; the latter would
    // otherwise divide by zero below.
    const float lengthSquared = dot(axis, axis);
    if (lengthSquared * std::abs(angle) < std::numeric_limits<float>::min())
        return {0, 0, 0, 1};
    // Dividing by the length lets the axis be of any length. Axis (0, 0, 2) with an angle of pi
    // gives s = 1/2, hence (0, 0, 1, 0), a half turn about Z.
    const float s = std::sin(angle / 2.0f) / std::sqrt(lengthSquared);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2.0f)};
}

// Turns a copy of the camera's orientation by a random amount within the rumble's limits, drawn
// afresh at each call, so the camera itself does not drift.
kesh::Quat4f shake(kesh::Quat4f orientation) {
    const kesh::RumbleHandle::CameraShake amount = kesh::RumbleHandle::getCameraShake();
    if (amount.vertical == 0.0f && amount.horizontal == 0.0f)
        return orientation;
    orientation =
        orientation * shakeRotation(orientation.transformXAxis(), kesh::rrand(-amount.vertical, amount.vertical));
    // The second axis is taken from the orientation that the first turn has already changed, so
    // the order of the two matters.
    orientation =
        orientation * shakeRotation(orientation.transformZAxis(), kesh::rrand(-amount.horizontal, amount.horizontal));
    return orientation;
}

// Without a camera the listener stands at the origin, unrotated.
void placeListener(const vorn::Camera* camera) {
    kesh::Vec3f position = kesh::Vec3f::zero;
    kesh::Quat4f orientation{0, 0, 0, 1};
    if (camera)
        camera->getListenerPosition(&position, &orientation);
    vorn::set3dListener(position, orientation, kesh::Vec3f::zero);
}

}  // namespace

// Replaces the player camera and makes it the stack's default. It takes over the view only when no
// other camera is active, so one that is already showing keeps the view.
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

// Does nothing unless a camera is active, the stack's default is a PlayerCamera and a party
// exists. A value of 0 gives the focus back to the active child.
void GameLevel::cbCameraFocusFollower(int value) {
    const vorn::Sim* sim = vorn::g_sim;
    const auto* stack = sim ? dynamic_cast<const WendleCamStack*>(sim->cameraStack) : nullptr;
    auto* camera = stack && stack->getActiveCamera() ? dynamic_cast<PlayerCamera*>(stack->getDefaultCamera()) : nullptr;
    const SquadController* party = SquadController::getController();
    if (!camera || !party)
        return;
    const int active = party->getActiveSlot();
    // With Maren active the follower is Tobrek; with any other slot active it is Maren.
    const int follower = active == kSlotMaren ? kSlotTobrek : kSlotMaren;
    camera->setFocus(value != 0 ? party->getPlayer(follower) : party->getActivePlayer());
}

// Tangents of the half angles. The camera's field of view is the horizontal one, and the vertical
// follows from the buffer's shape: 60 degrees on 640 by 480 with equal pixel aspects gives tanX
// 0.577 and tanY 0.577 * 0.75 = 0.433.
void GameLevel::getFrustumTangents(float& tanX, float& tanY) const {
    const vorn::Camera* camera = vorn::activeCamera();
    const float fov = camera ? kesh::degToRad(camera->getFOV()) : kDefaultFovRadians;
    const kesh::Vec2f& size = gorel::getRenderBufferSize();
    const kesh::Vec2f& aspect = gorel::getRenderPixelAspect();
    tanX = std::tan(fov / 2.0f);
    tanY = tanX * (size.y / size.x) * (aspect.y / aspect.x);
}

// Returns what setProjection() last stored, which can differ from the active camera's present
// field of view.
void GameLevel::getLastFrameFrustumTangents(float& tanX, float& tanY) const {
    tanX = frustumTangentX;
    tanY = frustumTangentY;
}

void GameLevel::setProjection() {
    getFrustumTangents(frustumTangentX, frustumTangentY);
    gorel::setPerspProjectionAndFrustum(-frustumTangentX, frustumTangentX, -frustumTangentY, frustumTangentY, nearClip,
                                        farClip);
}

// Reads the shared values anew at each call, so a script's change shows the next time a view is
// set up.
void GameLevel::applyFog(vorn::Sim* world) {
    if (!world || !world->renderer)
        return;
    gamelevel::FogValues& values = gamelevel::gameStates().s_fogValues;
    plim::FogInfo fog;
    fog.kind = 0;
    fog.start = values.start.get();
    fog.end = values.end.get();
    fog.color = {values.red.get(), values.green.get(), values.blue.get(), 1.0f};
    world->renderer->setFogInfo(fog);
}

// The camera stack is updated before the active camera is read, so a change made there counts in
// this frame. A pause stops the camera and the texture clock but still sets up the view; a frozen
// frame drops the camera altogether.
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

    // A camera that is in no cell is treated like no camera: the renderer gets a null cell.
    if (camera && camera->getCell()) {
        // No shake while a menu is open.
        const kesh::Quat4f orientation = menuStack.empty() ? shake(camera->getOrient()) : camera->getOrient();
        setupCameraView(camera->getEyePos(), orientation, camera->getCell());
    } else if (sim.renderer) {
        sim.renderer->setupFrame(nullptr);
    }
    placeListener(camera);
}

void GameLevel::setupCameraView(const kesh::Vec3f& eye, kesh::Quat4f orientation, vorn::Cell* cell) {
    vorn::Sim& sim = *vorn::g_sim;
    // The projection is already set when cameraUpdate() calls this, and the view matrix has to
    // precede the reading of the world frustum, which would otherwise be that of the previous
    // view.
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
    // A frozen frame skips the scene only; the debug data and the HUD are still drawn.
    if (!freezeFrame && sim.renderer)
        sim.renderer->renderFrame();
    // Debug lines and data are emptied once drawn, so whatever should stay visible has to be
    // queued again for the next frame.
    gorel::drawQueuedDebugLines();
    vorn::renderDebugData();
    gorel::clearQueuedDebugLines();
    vorn::clearDebugData();
    // Replaces the scene's fog before the HUD is drawn, so that its colours are not mixed into the
    // HUD.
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

}  // namespace game
