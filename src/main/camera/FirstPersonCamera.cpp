/*
 * Gives a view from a positioner's pose, steered with the main stick. update() lets the virtual
 * handleInput turn the stick into look offsets or a reticle position, then places the camera and,
 * with a reticle shown, casts a ray through it to see whether there is something to attack. Tuning
 * is reread into the global CAM_CONST whenever a camera is made, while the look speeds pass
 * through game state variables. wantFirstPersonCamera decides separately when the controls ask for
 * this view, and shares with the camera the flag that marks a node-graph view as alive.
 */
#include "main/camera/FirstPersonCamera.h"

#include "elem/gorel/Device.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/vorn/nodes/CameraNode.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/ui/Screen.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "main/camera/PlayerCamera.h"
#include "main/camera/WendleCamStack.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/framework/GameController.h"
#include "main/framework/Globals.h"
#include "main/levels/GameLevel.h"
#include "main/objects/WendleCameraNode.h"
#include "main/player/SquadController.h"
#include "main/player/Targeter.h"

#include <algorithm>
#include <cmath>

namespace game {

FirstPersonCameraConstants CAM_CONST;

namespace {

constexpr float kDegToRad = 0.0174533f;
constexpr float kStickDeadZone = 0.1f;
/// Stick steps are tuned for 30 updates a second.
constexpr float kStepsPerSecond = 30.0f;
/// Ticks that a reset button is held before it means first person.
constexpr int kHoldTicks = 10;
/// The reticle's placement on the interface layer, per half screen.
constexpr float kInterfaceHalfWidth = 3.2f;
constexpr float kInterfaceHalfHeight = 2.4f;
/// Of the reticle's point, outside a game level.
constexpr float kDefaultNearDistance = 0.25f;

// True while update() runs; halfScreen() uses it to choose between the render buffer's size and
// the update buffer's.
bool s_inUpdate = false;
bool s_nodeGraphCamAlive = false;

struct LookStates {
    LookStates() {
        pitchDelta.init("max_1st_person_pitch_delta", 1.0f);
        yawDelta.init("max_1st_person_yaw_delta", 1.0f);
        ocularHack.init("ocularHack", 0.0f);
    }
    vorn::GameStateVar pitchDelta, yawDelta, ocularHack;
    vorn::GameStateVar allowFirstPerson{"AllowFirstPersonCamera"};  ///< the level sets it
};

LookStates& lookStates() {
    // Never destroyed: the shared values may go first at exit.
    static LookStates& s_states = *new LookStates;
    return s_states;
}

const struct RegisterStates {
    RegisterStates() { lookStates(); }
} s_register;

/// Reads the table; the dead zones only when `withDeadZones`.
void readConstants(bool withDeadZones) {
    const vorn::ConfigTable table("firstPersonCamera");
    // Fallbacks come from a fresh struct and not from CAM_CONST, so a key missing from the table
    // goes back to its built-in value instead of keeping the last one read.
    const FirstPersonCameraConstants defaults;
    CAM_CONST.maxPitch = table.getFloat("MAX_FIRST_PERSON_PITCH", defaults.maxPitch);
    CAM_CONST.maxYaw = table.getFloat("MAX_FIRST_PERSON_YAW", defaults.maxYaw);
    CAM_CONST.pitchDelta = table.getFloat("MAX_FIRST_PERSON_PITCH_DELTA", defaults.pitchDelta);
    CAM_CONST.yawDelta = table.getFloat("MAX_FIRST_PERSON_YAW_DELTA", defaults.yawDelta);
    CAM_CONST.galleryXDelta = table.getFloat("SHOOTING_GALLERY_X_DELTA", defaults.galleryXDelta);
    CAM_CONST.galleryYDelta = table.getFloat("SHOOTING_GALLERY_Y_DELTA", defaults.galleryYDelta);
    if (withDeadZones) {
        CAM_CONST.galleryXDeadZone = table.getFloat("SHOOTING_GALLERY_X_DEADZONE", defaults.galleryXDeadZone);
        CAM_CONST.galleryYDeadZone = table.getFloat("SHOOTING_GALLERY_Y_DEADZONE", defaults.galleryYDeadZone);
    }
    LookStates& states = lookStates();
    // handleInput reads these variables and not CAM_CONST, so a later change to them takes effect
    // at once and lasts until the next camera is made.
    states.pitchDelta = CAM_CONST.pitchDelta;
    states.yawDelta = CAM_CONST.yawDelta;
}

/// The stick's tilt past the dead zone, rescaled to reach 1 at full tilt; 0 inside it.
float lookTilt(float tilt) {
    if (std::abs(tilt) <= kStickDeadZone)
        return 0.0f;
    // A tilt of 0.55 gives 0.5 and -0.55 gives -0.5. Subtracting the dead zone makes the look
    // speed start from 0 at its edge instead of jumping.
    return (tilt - std::copysign(kStickDeadZone, tilt)) / (1.0f - kStickDeadZone);
}

/// `offset` as a share of `half`; nothing while the screen has no size.
float screenShare(float offset, float half) {
    return half > 0.0f ? offset / half : 0.0f;
}

vorn::Cell* playerCell() {
    const vorn::Thing* player = vorn::g_sim->activePlayer;
    return player ? player->getCell() : nullptr;
}

}  // namespace

CritterCamPositioner::CritterCamPositioner(Critter* critter) : critter(critter) {}

kesh::Vec3f CritterCamPositioner::getPosition() const {
    if (const Critter* eyes = critter.get()) {
        const Species& species = eyes->getSpecies();
        lastPosition = eyes->getPosition() + kesh::Vec3f{0, 0, species.baseCollisionRadius * species.collisionAspectRatio};
    }
    return lastPosition;
}

kesh::Quat4f CritterCamPositioner::getOrient() const {
    // Only this call refreshes lastOrient, and only getPosition refreshes lastPosition, so both
    // must be asked while the character exists for the remembered pose to be complete.
    if (const Critter* eyes = critter.get())
        lastOrient = eyes->getOrient();
    return lastOrient;
}

kesh::Vec3f NodeGraphCamPositioner::getPosition() const {
    // Both handleInput versions ask for the position, so the flag is raised again on every camera
    // update; asking for the orientation leaves it alone.
    s_nodeGraphCamAlive = true;
    return node->getWorldPosition();
}

kesh::Quat4f NodeGraphCamPositioner::getOrient() const {
    return node->getCameraOrientation();
}

FirstPersonCamera::FirstPersonCamera(FirstPersonPositioner* positioner, bool showReticle)
    : positioner(positioner), showReticle(showReticle) {
    readConstants(true);
    maxPitch = CAM_CONST.maxPitch;
    maxYaw = CAM_CONST.maxYaw;
}

FirstPersonCamera::FirstPersonCamera(FirstPersonPositioner* positioner, bool showReticle, float maxPitch, float maxYaw)
    : positioner(positioner), maxPitch(maxPitch), maxYaw(maxYaw), showReticle(showReticle) {
    // Leaves the gallery dead zones in CAM_CONST as they were; the limits passed in stand in place
    // of the table's.
    readConstants(false);
}

FirstPersonCamera::~FirstPersonCamera() {
    // Both effects are started with this camera as their driver, so they are let go before it
    // ceases to exist.
    reticleEffect.stop(true);
    reticleEffect.uninit();
    delete positioner;
    ocularEffect.uninit();
}

void FirstPersonCamera::update(float dt) {
    s_inUpdate = true;
    lastDt = dt;
    vorn::g_sim->signals.suppressGUI = false;
    handleInput(dt);

    if (updates == 0) {
        // The first view starts from the positioner's own pose.
        pitch = yaw = 0.0f;
        // handleInput has already applied the stick once by now, so the pose is taken afresh as
        // well as the offsets zeroed; otherwise a stick held on entry would turn the first view.
        orientation = positioner->getOrient();
        position = positioner->getPosition();
        vorn::Cell* cell = playerCell();
        warp(position, orientation, cell ? cell : getCell());
        updates = 1;
        if (lookStates().ocularHack.get() != 0.0f && globals.hudCell && ocularEffect.empty())
            ocularEffect.init(kOcularEffect, plim::CellSet::of(vorn::g_sim->getCellID(globals.hudCell)), {}, this,
                              nullptr);
    } else {
        move(position, orientation);
    }

    if (showReticle) {
        const kesh::Vec3f aim = getPointToReticleVector(position) * kReticleRange;
        const int code =
            Targeter::getGlobalTargeter()->classifyRayTarget(position, position + aim, vorn::g_sim->activePlayer);
        targetUnderReticle = code == static_cast<int>(ActionCode::Attack);
        showInterfaceComponent(reticle);
    }
    updateBounds();
    // No switching children while looking around.
    if (SquadController* party = SquadController::getController())
        party->stateFlags &= ~SquadController::kMaySwitch;
    s_inUpdate = false;
}

void FirstPersonCamera::handleInput(float dt) {
    const kesh::Vec2f stick = getGameController().mainStick;
    LookStates& states = lookStates();
    // At full tilt and a speed scale of 1 this adds 30 degrees per second whatever the frame rate,
    // so the default yaw limit of 70 is reached after about 2.3 seconds.
    pitch += lookTilt(stick.y) * states.pitchDelta.get() * dt * kStepsPerSecond;
    yaw += lookTilt(-stick.x) * states.yawDelta.get() * dt * kStepsPerSecond;
    // Wrapping before the clamp lets a yaw limit of 360 allow endless turning: 361 becomes 1 and
    // passes. Smaller limits stop the view at their edge.
    yaw = std::fmod(yaw, 360.0f);
    pitch = std::clamp(pitch, -maxPitch, maxPitch);
    yaw = std::clamp(yaw, -maxYaw, maxYaw);

    // The limits apply to the offsets alone. The positioner's heading and pitch are added
    // afterwards, so the view follows its turns and may pitch beyond maxPitch.
    const kesh::Quat4f base = positioner->getOrient();
    const float heading = kesh::wrapAngle(vorn::coords::heading(base) + yaw * kDegToRad);
    const float pitchAngle = kesh::wrapAngle(vorn::coords::pitch(base) + pitch * kDegToRad);
    orientation = vorn::coords::orient(heading, pitchAngle, 0.0f);
    position = positioner->getPosition();
}

void FirstPersonCamera::onActivate(vorn::Camera* /*previous*/) {
    globals.firstPersonCameraActive = true;
}

void FirstPersonCamera::deactivate() {
    const kesh::Quat4f level = vorn::coords::orient(orientation, kesh::Vec3f::unitZ);
    if (const auto* stack = dynamic_cast<const WendleCamStack*>(vorn::g_sim->cameraStack)) {
        if (auto* behind = dynamic_cast<PlayerCamera*>(stack->getDefaultCamera()))
            behind->resetToOrient(level);
    }
    // The child keeps its place and cell; only its orientation changes.
    if (auto* child = dynamic_cast<Critter*>(vorn::g_sim->activePlayer))
        child->warp(child->getPosition(), level, child->getCell());
    globals.firstPersonCameraActive = false;
    s_nodeGraphCamAlive = false;
}

kesh::Vec2f FirstPersonCamera::halfScreen() {
    return (s_inUpdate ? gorel::getRenderBufferSize() : gorel::getUpdateBufferSize()) * 0.5f;
}

kesh::Vec3f FirstPersonCamera::getReticlePos() const {
    // Fallback for a 4:3 picture, with the field of view taken as horizontal; an active game level
    // replaces both tangents and the near distance with its own.
    float tanX = std::tan(getFOV() * 0.5f * kDegToRad);
    float tanY = tanX * 0.75f;
    float nearDistance = kDefaultNearDistance;
    if (const auto* level = dynamic_cast<const GameLevel*>(BaseLevel::activeLevel())) {
        level->getLastFrameFrustumTangents(tanX, tanY);
        nearDistance = level->getNearClip();
    }
    const kesh::Vec2f half = halfScreen();
    // Local axes are x right, y forward and z up. With tanX 1 and a near distance of 0.25, a
    // reticle at the right edge gives x = 0.25 and y = 0.25, which is 45 degrees off the view
    // axis.
    const kesh::Vec3f local{screenShare(reticle.x, half.x) * tanX * nearDistance, nearDistance,
                            screenShare(reticle.y, half.y) * tanY * nearDistance};
    return position + orientation.transform(local);
}

kesh::Vec3f FirstPersonCamera::getPointToReticleVector(const kesh::Vec3f& from) const {
    return (getReticlePos() - from).normalized();
}

void FirstPersonCamera::showInterfaceComponent(const kesh::Vec2f& screenPos) {
    const kesh::Vec2f half = vorn::ui::getScreenDim() * 0.5f;
    // The layer's x runs opposite to the reticle's. On a 640 by 480 screen, (160, 120) is half of
    // each half size and lands at x = -1.6, z = 1.2.
    const kesh::Mat4f origin = kesh::Mat4f::fromTranslation(
        {-screenShare(screenPos.x, half.x) * kInterfaceHalfWidth, 0.0f,
         screenShare(screenPos.y, half.y) * kInterfaceHalfHeight});
    if (reticleEffect.empty()) {
        plim::CellSet cells;
        getEffectCells(&cells);
        reticleEffect.init(kReticleEffect, cells, {}, this, &origin);
    } else {
        reticleEffect.setEffectOrigin(origin);
    }
}

void FirstPersonCamera::getEffectCells(plim::CellSet* cells) const {
    *cells = plim::CellSet::of(getCellId());
}

void FirstPersonCamera::getEffectIOArrayInput(vorn::EffectIOArray* inputs) const {
    (*inputs)[0] = targetUnderReticle ? 1.0f : 0.0f;
}

ShootingGalleryCamera::ShootingGalleryCamera(FirstPersonPositioner* positioner, bool showReticle)
    : FirstPersonCamera(positioner, showReticle) {}

void ShootingGalleryCamera::handleInput(float dt) {
    const kesh::Vec2f stick = getGameController().mainStick;
    // Squaring lets one test cover both directions. Past the dead zone the tilt counts in full,
    // unlike in lookTilt, so full tilt at the default speed of 10 moves the reticle 300 pixels per
    // second.
    const float dx = stick.x * stick.x > kesh::square(CAM_CONST.galleryXDeadZone)
                         ? stick.x * CAM_CONST.galleryXDelta * dt * kStepsPerSecond
                         : 0.0f;
    const float dy = stick.y * stick.y > kesh::square(CAM_CONST.galleryYDeadZone)
                         ? stick.y * CAM_CONST.galleryYDelta * dt * kStepsPerSecond
                         : 0.0f;
    const kesh::Vec2f half = halfScreen();
    reticle.x = std::clamp(reticle.x + dx, -half.x, half.x);
    reticle.y = std::clamp(reticle.y + dy, -half.y, half.y);
    showInterfaceComponent(reticle);
    position = positioner->getPosition();
    orientation = positioner->getOrient();
}

bool wantFirstPersonCamera() {
    // Counts calls and not time, so the hold is measured correctly only with one call per tick.
    // Without a live node-graph view, the eleventh call in a row with a button down is the first
    // to answer true.
    static int s_heldTicks = 0;
    const float script = s_goFirstPerson.get();
    // A positive script value wins even where the level disallows first person, a negative one
    // forbids it, and 0 leaves the choice to the buttons if the level allows it. Whenever this
    // branch decides, the hold starts over.
    if (script > 0.0f || script < 0.0f || lookStates().allowFirstPerson.get() == 0.0f) {
        s_heldTicks = 0;
        return script > 0.0f;
    }
    const kesh::ControllerState& pad = getGameController();
    if (pad.buttons[BUTTON_CAMERA_RESET] > 0.0f || pad.buttons[BUTTON_CAMERA_RESET2] > 0.0f)
        return ++s_heldTicks > kHoldTicks || s_nodeGraphCamAlive;
    s_heldTicks = 0;
    return false;
}

void setNodegraphFPCamAlive(bool alive) {
    s_nodeGraphCamAlive = alive;
}

bool isNodegraphFPCamAlive() {
    return s_nodeGraphCamAlive;
}

}  // namespace game
