#include "main/camera/PlayerCamera.h"

#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/camera/SmartDamper.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/framework/GameController.h"
#include "main/levels/BaseLevel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace game {

int AUTO_RESET_TIME = 0;

namespace {

constexpr float kDegrees = 0.0174533f;
constexpr std::uint32_t kSightMask =
    plim::collision::kSolid | plim::collision::kBlocksCamera | plim::collision::kSkipCritters;
constexpr std::uint32_t kCameraSurface = 0x8011;
constexpr float kStickRestRadius = 0.15f;
constexpr float kLongOcclusionTicks = 10;
constexpr float kOcclusionResetAngle = 0.08727f;
constexpr float kLookDamping = 0.015f;
/// Where the line of sight meets a surface, the eye stays at least this far in front of it, never on it.
constexpr float kSurfaceGap = 0.01f;
/// The near plane's distance without a level to give it, and the picture's height over its width.
constexpr float kDefaultNearClip = 0.25f;
constexpr float kPictureHeightPerWidth = 0.75f;
/// Halvings of the search for the radius whose near plane clears a surface: to a four-thousandth of the radius.
constexpr int kClearingSteps = 12;
/// Where no line has room, the search waits this many frames before it looks again.
constexpr int kRoomSearchPause = 15;
/// A swing starts where the eye would be pressed against her within this many seconds, at the pace that the clear
/// stretch of its line shortens.
constexpr float kSwingLead = 0.4f;
/// Farther than this in a frame, the target was moved, not walked.
constexpr float kFastestStep = 1;
/// The fastest that her walking or running shortens the clear stretch of the line, per second.
constexpr float kWalkingClosing = 12;
/// Nearer her than this share of her size, with a line with room to swing to, the camera cuts to it instead.
constexpr float kCutShare = 0.5f;
/// For this many frames after a swing began, the next one prefers the same way round.
constexpr int kSwingMemoryFrames = 60;
/// A surface that the line of sight meets facing further down than this is a roof or an overhang, not a wall.
constexpr float kRoofFacing = -0.5f;
/// Her head stays this share of the picture's half height below its top edge.
constexpr float kHeadRoom = 0.9f;
/// The least share of a line's length across the ground that can take the eye out of the child's column.
constexpr float kSteepestLine = 0.05f;

/// The camera's tunables, made with their defaults on first use and never destroyed.
struct Tuning {
    struct Var : vorn::GameStateVar {
        Var(const char* name, float value) { init(name, value); }
    };
    Var wallBoxX{"* camera/wall avoidance box/x", 0.5f};
    Var wallBoxY{"* camera/wall avoidance box/y", 0.5f};
    Var wallBoxZ{"* camera/wall avoidance box/z", 0.1f};
    Var collisionBoxX{"* camera/collision test box/x", 0.5f};
    Var collisionBoxY{"* camera/collision test box/y", 0.5f};
    Var collisionBoxZ{"* camera/collision test box/z", 0.1f};
    Var wallWeight{"* camera/weights/wall avoidance", 1};
    Var wallAvoidance{"cameraWallAvoidance", 1};
    Var proximityWeight{"* camera/weights/player proximity", 1};
    Var offsetY{"* camera/player offset/y", -3};
    Var offsetZ{"* camera/player offset/z", 0.5f};
    Var maxAccel{"* camera/max accel", 50};
    Var maxSpeed{"* camera/max speed", 15};
    Var minSpeed{"* camera/min speed", 0.5f};
    Var minRelativeSpeed{"* camera/wall avoidance/minimum relative speed", 0.1f};
    Var slowDist{"* camera/slow dist", 2};
    Var collisionRadius{"* camera/collision radius", 0.5f};
    Var radialMaxAccel{"* camera/radial max accel", 30};
    Var radialMaxSpeed{"* camera/radial max speed", 50};
    Var radialMinDist{"* camera/radial min dist", 0.2f};
    Var radialSlowDist{"* camera/radial slow dist", 0.2f};
    Var radialTestScale{"* camera/radial test scale", 1};
    Var stickAccel{"* camera/stick accel(deg/sec2)", 200};
    Var stickDecel{"* camera/stick decel(deg/sec2)", 450};
    Var stickSpeed{"* camera/stick speed(deg/sec)", 150};
    Var lockOnTolerance{"* camera/lock on tolerance(deg)", 10};
    Var instamove{"* camera/instamove", 1};
    Var minDistTilMove{"* camera/min dist til move", 1};
    /// The characters' own: nearer than this to a character's drawn extents, the eye sees it fade away.
    Var critterNearClip{"* critter/near clip distance", 0.15f};
};

Tuning& tuning() {
    static Tuning* values = new Tuning;
    return *values;
}

/// Shared by every player camera.
bool s_heightFixing = false;
int s_blockedFrames = 0;

kesh::Vec3f limited(const kesh::Vec3f& v, float most) {
    const float length = v.length();
    return length > most && length > 0 ? v * (most / length) : v;
}

float signOf(float value) {
    return value >= 0 ? 1.0f : -1.0f;
}

/// Whether something blocks the camera's view on the way from `from` to `to`, and where it first does.
bool sightHit(const vorn::Thing* camera, const kesh::Vec3f& from, const kesh::Vec3f& to,
              vorn::SimCollisionResult* hit) {
    hit->asker = camera;
    return from != to && vorn::g_sim->thingTree->collideSegment(camera, from, to, kSightMask, hit);
}

/// The fraction of the way from `from` to `to` that is clear for the camera to see along.
float rayCast(const vorn::Thing* camera, const kesh::Vec3f& from, const kesh::Vec3f& to) {
    vorn::SimCollisionResult hit;
    return sightHit(camera, from, to, &hit) ? std::clamp(hit.time, 0.0f, 1.0f) : 1.0f;
}

kesh::Vec3f wallAvoidanceAcceleration(const vorn::Thing* camera, const kesh::Vec3f& desired,
                                      const kesh::Vec3f& velocity) {
    Tuning& t = tuning();
    const kesh::Vec3f half{t.wallBoxX.get(), t.wallBoxY.get(), t.wallBoxZ.get()};
    vorn::SimCollisionResult hit;
    hit.asker = camera;
    hit.options = plim::CollisionOption::GatherAll;
    if (!vorn::g_sim->thingTree->collideBoxMultiple(camera, kesh::BoundingBox::around(desired, half), kSightMask, &hit))
        return {};
    const float maxSpeed = t.maxSpeed.get();
    const float k = std::clamp(1 - 2 * (desired - hit.point).lengthSquared() / half.lengthSquared(), 0.0f, 1.0f);
    const float s =
        std::clamp(2 * std::clamp(maxSpeed > 0 ? velocity.length() / maxSpeed : 0.0f, 0.0f, 1.0f), 0.0f, 1.0f);
    return hit.normal * (k * s * t.maxAccel.get());
}

kesh::Vec3f playerProximityAcceleration(const kesh::Vec3f& target, const kesh::Vec3f& desired,
                                        const kesh::Vec3f& velocity, float dt) {
    Tuning& t = tuning();
    kesh::Vec3f along = (target - desired).horizontal().normalized();
    if (along == kesh::Vec3f::zero)
        along = velocity.horizontal().normalized();
    const kesh::Quat4f q = along == kesh::Vec3f::zero ? kesh::Quat4f::identity : vorn::coords::orient(along, 0);
    const kesh::Vec3f offset{0, t.offsetY.get(), t.offsetZ.get()};
    const kesh::Vec3f goal = target + q.transform(offset);
    const bool lagging =
        (desired - target).length() >= offset.length() && (goal - desired).length() > t.minDistTilMove.get();
    if (t.instamove.get() == 0 && !lagging && velocity == kesh::Vec3f::zero)
        return {};
    return arrivalAccel(goal, desired, velocity, t.slowDist.get(), t.maxSpeed.get(), t.maxAccel.get(), dt);
}

}  // namespace

kesh::Vec3f arrivalAccel(const kesh::Vec3f& target, const kesh::Vec3f& position, const kesh::Vec3f& velocity,
                         float slowDist, float maxSpeed, float maxAccel, float time) {
    const kesh::Vec3f d = target - position;
    const float distance = d.length();
    const float speed = slowDist > 0 ? std::min(maxSpeed * distance / slowDist, maxSpeed) : maxSpeed;
    const kesh::Vec3f desired = speed > 0 && distance > 0 ? d * (speed / distance) : kesh::Vec3f::zero;
    return time > 0 ? limited((desired - velocity) / time, maxAccel) : kesh::Vec3f::zero;
}

float arrivalAccel(const float& target, const float& position, const float& velocity, float slowDist, float maxSpeed,
                   float maxAccel, float time) {
    const float gap = target - position;
    const float desired =
        std::clamp(slowDist > 0 ? maxSpeed * gap / slowDist : signOf(gap) * maxSpeed, -maxSpeed, maxSpeed);
    return time > 0 ? std::clamp((desired - velocity) / time, -maxAccel, maxAccel) : 0.0f;
}

void initPlayerCameraAttributes() {
    float seconds = 5;
    vorn::ConfigTable table;
    if (table.findTable("playerCamera"))
        seconds = table.getFloat("AUTO_RESET_TIME", seconds);
    AUTO_RESET_TIME = static_cast<int>(seconds * vorn::g_updateTicksPerSecond);
}

PlayerCamera::PlayerCamera()
    : radius(-tuning().offsetY.get()), radialMaxSpeed(tuning().radialMaxSpeed.get()),
      radialMaxAccel(tuning().radialMaxAccel.get()), radialSlowDist(tuning().radialSlowDist.get()) {
    setFOV(80);
    resetPosition();
    g_hidePlayerCameraFocus = false;
}

PlayerCamera::~PlayerCamera() {
    if (vorn::g_sim && vorn::g_sim->cameraStack)
        vorn::g_sim->cameraStack->deactivateCamera(this);
}

float PlayerCamera::heading() const {
    return vorn::coords::heading(orientation);
}

bool PlayerCamera::targetInfo(vorn::CameraTargetInfo* info) const {
    const vorn::Thing* thing = focus.get();
    if (!thing)
        return false;
    info->point = thing->getCellPosition();
    info->orientation = thing->getOrient();
    thing->getCameraTargetInfo(info);
    return true;
}

void PlayerCamera::setFocus(vorn::Thing* thing) {
    if (focus.get() == thing)
        return;
    focus = thing;
    resetPosition();
}

void PlayerCamera::resetPosition() {
    vorn::CameraTargetInfo info;
    if (targetInfo(&info))
        resetToOrient(info.orientation);
}

void PlayerCamera::resetToOrient(const kesh::Quat4f& orient) {
    vorn::CameraTargetInfo info;
    if (!targetInfo(&info))
        return;
    Tuning& t = tuning();
    desiredPosition = info.point + orient.transform({0, t.offsetY.get(), t.offsetZ.get()});
    radius = -t.offsetY.get();
    radialSpeed = 0;
    // Put behind her, the camera has nothing to swing to and no pace of hers to go by.
    roomLine.reset();
    lastClearLength = 0;
    lastTarget.reset();
    updatePosition(info.point, vorn::g_secondsPerUpdateTick);
    velocity = kesh::Vec3f::zero;
    updateOrientation(info.point, 0, true);
}

void PlayerCamera::startCameraReset(float goal, bool check) {
    if (check && std::fabs(kesh::wrapAngle(goal - heading())) > kesh::kHalfPi) {
        resetPosition();
        return;
    }
    resetHeading = goal;
    resetChecked = false;
    mode = Mode::Reset;
}

void PlayerCamera::lockOnThing(vorn::Thing* thing) {
    lockOnTarget = thing;
    lockOnNode = nullptr;
    explicitLockOn = true;
}

void PlayerCamera::lockOnLocator(vorn::LocatorNode* node) {
    lockOnNode = node;
}

void PlayerCamera::endLockOn() {
    lockOnTarget = nullptr;
    lockOnNode = nullptr;
    explicitLockOn = false;
}

void PlayerCamera::onMessage(const vorn::Message& message) {
    if (const auto* lockOn = message.as<LockOnMessage>())
        lockOnThing(lockOn->target);
}

void PlayerCamera::update(float dt) {
    heightTest = false;
    vorn::Thing* thing = focus.get();
    if (!thing || !thing->getCell())
        return;
    vorn::SimSignals& signals = vorn::g_sim->signals;
    signals.suppressGUI = false;
    vorn::CameraTargetInfo info;
    if (std::exchange(signals.pendingCameraReset, nullptr)) {
        targetInfo(&info);
        resetToOrient(info.orientation);
    }
    targetInfo(&info);
    if (const vorn::TeleportSignal* place = std::exchange(signals.pendingCameraLocation, nullptr)) {
        warpCellPosition(place->position, vorn::g_sim->getCell(place->cell));
        desiredPosition = place->position;
        updatePosition(info.point, dt);
        updateOrientation(info.point, dt, true);
    }
    heightTest = info.inAir;

    dropLostLockOn(info.point);
    if (!lockOnTarget && !lockOnNode)
        findLockOn(info.point);
    if (!lockOnTarget && !lockOnNode) {
        if (mode == Mode::LockOn)
            mode = Mode::Manual;
        handleInput(info, dt, getGameController());
    } else {
        mode = Mode::LockOn;
    }

    updateAutoCamera(info.point, dt);
    switch (mode) {
    case Mode::Reset: updateResetCamera(info.point, dt); break;
    case Mode::Manual: updateManualRotation(info.point, dt); break;
    case Mode::RotateToStop: updateRotateToStop(info.point, dt); break;
    case Mode::LockOn: updateLockOnCamera(info.point, dt); break;
    default:
        turnRate = 0;
        updatePosition(info.point, dt);
        updateOrientation(info.point, dt, false);
        break;
    }
}

void PlayerCamera::dropLostLockOn(const kesh::Vec3f& target) {
    const Critter* critter = lockOnTarget ? lockOnTarget->isCritter() : nullptr;
    if (!critter || explicitLockOn)
        return;
    const float distance = (critter->getPosition() - target).horizontal().length();
    if (distance > critter->getSpecies().lockOnDistance || critter->noTouchDamage)
        lockOnTarget = nullptr;
}

void PlayerCamera::findLockOn(const kesh::Vec3f& target) {
    Critter* best = nullptr;
    float bestDistance = 0;
    for (Critter* critter : Critter::getCritterList()) {
        if (critter->noTouchDamage)
            continue;
        const float distance = (critter->getPosition() - target).horizontal().length();
        if (distance < critter->getSpecies().lockOnDistance && (!best || distance < bestDistance)) {
            best = critter;
            bestDistance = distance;
        }
    }
    if (best)
        lockOnTarget = best;
}

void PlayerCamera::handleInput(const vorn::CameraTargetInfo& target, float dt, kesh::ControllerState& pad) {
    bool reset = false;
    for (kesh::Button button : {BUTTON_CAMERA_RESET, BUTTON_CAMERA_RESET2}) {
        if (pad.buttons[button] > 0 && !pad.acknowledged[button]) {
            pad.acknowledged[button] = true;
            reset = true;
        }
    }
    if (reset && focus) {
        const float goal = vorn::coords::heading(focus->getOrient());
        if (std::fabs(kesh::wrapAngle(goal - heading())) <= kesh::kHalfPi) {
            resetHeading = goal;
            resetChecked = false;
            mode = Mode::Reset;
        } else {
            resetToOrient(target.orientation);
        }
    }
    if (mode == Mode::Reset)
        return;
    const kesh::Vec2f stick = pad.cStick;
    if (mode == Mode::Manual && stick.lengthSquared() < kStickRestRadius * kStickRestRadius) {
        mode = Mode::RotateToStop;
        return;
    }
    if (stick.lengthSquared() == 0)
        return;
    if (mode != Mode::Manual) {
        turnRate = 0;
        mode = Mode::Manual;
    }
    Tuning& t = tuning();
    const float most = t.stickSpeed.get();
    turnRate = std::clamp(turnRate + stick.x * t.stickAccel.get() * dt, -most, most);
    targetHeading = kesh::wrapAngle(heading() + turnRate * kDegrees * dt);
}

void PlayerCamera::updateManualRotation(const kesh::Vec3f& target, float dt) {
    const kesh::Vec3f offset = desiredPosition - target;
    const float h = offset.horizontal().length();
    desiredPosition = target + vorn::coords::orient(targetHeading, 0, 0).transform({0, -h, offset.z});
    updatePosition(target, dt);
    updateOrientation(target, dt, false);
}

void PlayerCamera::updateRotateToStop(const kesh::Vec3f& target, float dt) {
    Tuning& t = tuning();
    const float decel = t.stickDecel.get();
    const float most = t.stickSpeed.get();
    if (std::fabs(turnRate) >= decel * dt)
        turnRate = std::clamp(turnRate - (turnRate > 0 ? decel : -decel) * dt, -most, most);
    else
        turnRate = 0;
    targetHeading = kesh::wrapAngle(heading() + turnRate * kDegrees * dt);
    updateManualRotation(target, dt);
    if (turnRate == 0)
        mode = Mode::Automatic;
}

void PlayerCamera::swingTowards(float goal, float accelScale, float dt) {
    Tuning& t = tuning();
    const float from = heading();
    const float delta = kesh::wrapAngle(goal - from);
    const float most = t.stickSpeed.get();
    turnRate = std::clamp(turnRate + signOf(delta) * accelScale * t.stickAccel.get() * dt, -most, most);
    float step = turnRate * kDegrees * dt;
    if (signOf(step) == signOf(delta) && std::fabs(step) > std::fabs(delta))
        step = delta;
    targetHeading = from + step;
}

void PlayerCamera::updateResetCamera(const kesh::Vec3f& target, float dt) {
    aimResetAtRoom(target);
    if (std::fabs(kesh::wrapAngle(resetHeading - heading())) >= kDegrees) {
        swingTowards(resetHeading, 4, dt);
    } else {
        targetHeading = resetHeading;
        mode = Mode::Automatic;
    }
    updateManualRotation(target, dt);
}

void PlayerCamera::updateLockOnCamera(const kesh::Vec3f& target, float dt) {
    kesh::Vec3f lockPoint;
    if (vorn::Thing* thing = lockOnTarget.get())
        lockPoint = thing->getBooBounds().center();
    else if (lockOnNode)
        lockPoint = lockOnNode->getWorldPosition();
    const float desired = vorn::coords::heading(lockPoint - target);
    // The tolerance is in degrees but is compared with radians, so that the default faces the target at once.
    if (std::fabs(kesh::wrapAngle(desired - heading())) >= tuning().lockOnTolerance.get()) {
        swingTowards(desired, 2, dt);
    } else {
        targetHeading = desired;
        turnRate = 0;
    }
    updateManualRotation(target, dt);
}

void PlayerCamera::updateAutoCamera(const kesh::Vec3f& target, float dt) {
    if (dt == 0)
        return;
    Tuning& t = tuning();
    for (vorn::GameStateVar* weight : {&t.wallWeight, &t.wallAvoidance, &t.proximityWeight})
        *weight = std::clamp(weight->get(), 0.0f, 1.0f);
    const float wall = std::min(t.wallWeight.get(), t.wallAvoidance.get());
    const kesh::Vec3f a = wallAvoidanceAcceleration(this, desiredPosition, velocity) * wall +
                          playerProximityAcceleration(target, desiredPosition, velocity, dt) * t.proximityWeight.get();
    velocity = limited(velocity + limited(a, t.maxAccel.get()) * dt, t.maxSpeed.get());
    if (a.length() < t.minSpeed.get() / dt) {
        velocity *= 0.9f;
        if (velocity.length() < t.minSpeed.get())
            velocity = kesh::Vec3f::zero;
    }
    desiredPosition += velocity * dt;
}

void PlayerCamera::updatePosition(const kesh::Vec3f& target, float dt) {
    Tuning& t = tuning();
    if (!s_heightFixing)
        swingToRoom(target, dt);
    const kesh::Vec3f d = (desiredPosition - target) * t.radialTestScale.get();
    vorn::SimCollisionResult hit;
    const float seen = sightHit(this, target, target + d, &hit) ? std::clamp(hit.time, 0.0f, 1.0f) : 1.0f;
    float clear = seen;

    if (clear < 1 && (d.z < -0.8f || heightTest) && !s_heightFixing) {
        const kesh::Vec3f from{desiredPosition.x, desiredPosition.y, target.z};
        const float down = rayCast(this, from, desiredPosition);
        desiredPosition.z = target.z + down * (desiredPosition.z - target.z) - 0.05f;
        s_heightFixing = true;
        updatePosition(target, dt);
        s_heightFixing = false;
        updateOrientation(target, dt, true);
        return;
    }

    bool lifted = false;
    kesh::Vec3f over;
    if (clear < 1) {
        ++s_blockedFrames;
        for (float lift : {0.5f, 1.0f, 4.0f}) {
            over = target + d + kesh::Vec3f{0, 0, lift};
            if (rayCast(this, target, over) < 1 || rayCast(this, target + d, over) < 1 ||
                rayCast(this, over, target + d) < 1)
                continue;
            lifted = true;
            if (s_blockedFrames > kLongOcclusionTicks && mode == Mode::Automatic) {
                if (swingBehindAfterOcclusion())
                    clear = 1;
            } else {
                clear = 1;
            }
            break;
        }
    } else {
        s_blockedFrames = 0;
    }

    const float full = (desiredPosition - target).length();
    const float allowed = std::max(t.radialMinDist.get(), clear) * full;
    const float before = radius;
    if (radius >= allowed) {
        radius = allowed;
        radialSpeed = 0;
    } else if (!(radialSpeed == 0 && allowed - radius <= t.radialSlowDist.get()) && dt > 0) {
        const float a = arrivalAccel(allowed, radius, radialSpeed, radialSlowDist, radialMaxSpeed, radialMaxAccel, dt);
        radialSpeed = std::clamp(radialSpeed + a * dt, -radialMaxSpeed, radialMaxSpeed);
        const float grown = radius + radialSpeed * dt;
        if (grown >= allowed) {
            radius = allowed;
            radialSpeed = 0;
        } else {
            radius = grown;
        }
    }

    // Where a lift sees over what the line meets and the view counts as clear, the eye stays where the rule above puts
    // it, unless the lifted view does not reach it there: it would stand under, or inside, what the line meets. Where a
    // long occlusion kept the clear share, it stands in front of what the line meets.
    const kesh::Vec3f facing = kesh::dot(hit.normal, d) > 0 ? -hit.normal : hit.normal;
    const bool walled = clear < 1 && full > 0;
    const auto underIt = [&](float r) {
        return lifted && clear == 1 && full > 0 && rayCast(this, over, target + d * (r / full)) < 1;
    };
    const bool hidden = underIt(radius);
    const auto keepInFront = [&](float from) {
        return walled || hidden ? radiusInFrontOf(target, desiredPosition, target + d * seen, facing, from) : from;
    };
    if (walled || hidden) {
        const float clearing = keepInFront(radius);
        if (clearing < radius) {
            radius = clearing;
            radialSpeed = 0;
        }
    }

    const float least = full > 0 ? leastRadius(target, (desiredPosition - target) / full) : 0;
    // Where the eye is nearer than her size, or will be before a swing could get round her at the pace that the clear
    // stretch of the line shortens, the line is tested for room, and the camera swings to one that has.
    const bool pressed = radius < least;
    const float clearLength = seen * full;
    const float closing = dt > 0 && lastClearLength > clearLength ? (lastClearLength - clearLength) / dt : 0;
    lastClearLength = clearLength;
    const bool closingIn = mode == Mode::Automatic && least > 0 && clearLength - closing * kSwingLead < least;
    const kesh::Vec3f moved = lastTarget && dt > 0 ? target - *lastTarget : kesh::Vec3f::zero;
    lastTarget = target;
    // Where she will be by then, at her present pace; a teleport or a cut is no pace.
    const kesh::Vec3f ahead =
        moved.length() > kFastestStep ? target : target + moved * (kSwingLead / std::max(dt, 1e-6f));
    if (pressed || closingIn) {
        // A view that a lift cleared is clear where the lifted view reaches the eye.
        const bool room = full >= least &&
                          ((lifted && clear == 1 && !underIt(least)) || hasRoom(target, desiredPosition, least)) &&
                          (pressed || hasRoom(ahead, ahead + (desiredPosition - target), least));
        if (room) {
            roomSearchWait = 0;
        } else if (mode == Mode::Automatic) {
            seekRoom(pressed ? target : ahead, desiredPosition - target);
            // Where she walks into the wall faster than the swing gets round her, the eye would come down on her:
            // there the camera cuts to the line with room. Something that steps into the line at once, as a post
            // does, is swung round.
            if (pressed && roomLine && closing > 0 && closing < kWalkingClosing &&
                (radius < kCutShare * least || !nearPlaneClear(target, radius))) {
                desiredPosition = target + roomLine->along() * full;
                velocity = kesh::Vec3f::zero;
                roomLine.reset();
                radius = std::max(radius, least);
                radialSpeed = 0;
                placeEye(target);
                return;
            }
        }
        // Without room, the eye stands as near her size as the surface that the line meets lets it, where nothing
        // beside the line reaches into its near plane there, and it does not grow back into such a thing.
        const float reach = room ? least : std::min(keepInFront(least), seen * full);
        if (pressed && reach > radius && (room || nearPlaneClear(target, reach))) {
            radius = reach;
            radialSpeed = 0;
        } else if (pressed && !room && radius > before && !nearPlaneClear(target, radius) &&
                   nearPlaneClear(target, before)) {
            radius = before;
            radialSpeed = 0;
        }
    }

    // Farther out, a surface beside the line may reach into the near plane, as the eye grows back along a line that
    // grazes a wall or passes a post: the eye of a character's camera stops short of that, no nearer than her size.
    if (!pressed && least > 0 && focus->isCritter() && !nearPlaneClear(target, radius)) {
        float inside = least;
        float outside = radius;
        for (int step = 0; step < kClearingSteps / 2; ++step) {
            const float r = (inside + outside) / 2;
            (nearPlaneClear(target, r) ? inside : outside) = r;
        }
        radius = inside;
        radialSpeed = 0;
    }

    // A child who backs up against a wall that no lift sees over, with no room round her either, would have the eye
    // pressed against her, or inside her, for as long as she stands there; held so for as long as a long occlusion
    // lasts, the camera swings round behind her as it does after one. A roof or an overhang over her is no such wall.
    pressedFrames = walled && facing.z > kRoofFacing && radius < least ? pressedFrames + 1 : 0;
    if (pressedFrames > kLongOcclusionTicks && mode == Mode::Automatic && swingBehindAfterOcclusion())
        pressedFrames = 0;
    placeEye(target);
}

float PlayerCamera::leastRadius(const kesh::Vec3f& target, const kesh::Vec3f& along) const {
    const vorn::Thing* thing = focus.get();
    if (!thing || thing->getBooBounds().isEmpty())
        return 0;
    const Critter* critter = thing->isCritter();
    kesh::BoundingBox column = critter ? critter->getRenderExtents() : thing->getBooBounds();
    // Its extents reach up and down without end, so that an eye out of them never looks straight down on it.
    column.min.z = -std::numeric_limits<float>::max();
    column.max.z = std::numeric_limits<float>::max();
    const float reach = (critter ? tuning().critterNearClip.get() : 0) + kSurfaceGap;
    // As far across the ground as the picture takes to hold the whole of its height (a character's without stilts).
    const float halfHeight = critter ? critter->bodyZRadius() : thing->getBooBounds().halfSize().z;
    const float fit = halfHeight / (std::tan(kesh::degToRad(getFOV()) / 2) * kPictureHeightPerWidth);
    const auto clear = [&](float r) {
        const kesh::Vec3f eye = target + along * r;
        return column.distanceToPoint(eye) >= reach && (eye - target).horizontal().length() >= fit;
    };
    if (clear(0))
        return 0;
    const float across = along.horizontal().length();
    if (across < kSteepestLine)
        return std::numeric_limits<float>::max();
    // From a target within the column the eye's distance from it only grows along the line.
    float inside = 0;
    float outside =
        (column.size().horizontal().length() + (column.center() - target).horizontal().length() + reach + fit) / across;
    for (int step = 0; step < kClearingSteps; ++step) {
        const float r = (inside + outside) / 2;
        (clear(r) ? outside : inside) = r;
    }
    return outside;
}

bool PlayerCamera::hasRoom(const kesh::Vec3f& target, const kesh::Vec3f& desired, float least, bool outward) const {
    const kesh::Vec3f d = (desired - target) * tuning().radialTestScale.get();
    const float full = (desired - target).length();
    vorn::SimCollisionResult hit;
    const bool blocked = sightHit(this, target, target + d, &hit);
    const float share = blocked ? std::clamp(hit.time, 0.0f, 1.0f) : 1.0f;
    const kesh::Vec3f facing = kesh::dot(hit.normal, d) > 0 ? -hit.normal : hit.normal;
    float grown = full;
    if (blocked) {
        if (std::max(tuning().radialMinDist.get(), share) * full < least ||
            !standsInFront(target, desired, target + d * share, facing, least))
            return false;
        grown = radiusInFrontOf(target, desired, target + d * share, facing, share * full);
    }
    // A wall beside the line may still come within the near plane's reach of an eye so near the child, or of the eye
    // as it grows back along the line: each corner of the near plane is followed from the one to the other. Near
    // where the line ends, the surface that it ends on is kept off by the rule above.
    const kesh::Vec3f along = (desired - target).normalized();
    const NearPlane near = nearPlane();
    const auto corners = [&](float r) {
        const kesh::Vec3f eye = target + along * r;
        const kesh::Vec3f look = target + lookOffset - eye;
        const kesh::Quat4f q = look == kesh::Vec3f::zero ? kesh::Quat4f::identity : vorn::coords::orient(look, 0);
        std::array<kesh::Vec3f, 4> at;
        int corner = 0;
        for (float across : {-near.halfWidth, near.halfWidth}) {
            for (float up : {-near.halfHeight, near.halfHeight})
                at[corner++] = eye + q.transform({across, near.distance, up});
        }
        return at;
    };
    // Where the near plane meets the surface that the line ends on: near where the line meets it from the eye so near
    // her, anywhere on the eye's way out.
    const kesh::Vec3f lineEnd = target + d * share;
    const float reach = near.distance + near.halfWidth + near.halfHeight;
    const auto endsOn = [&](const vorn::SimCollisionResult& side, bool outwards) {
        return blocked && std::fabs(kesh::dot(side.normal, facing)) > 0.99f &&
               (outwards || (side.point - lineEnd).length() < reach);
    };
    const kesh::Vec3f nearest = target + along * least;
    const std::array<kesh::Vec3f, 4> from = corners(least);
    const std::array<kesh::Vec3f, 4> to = corners(outward ? std::max(grown, least) : least);
    for (std::size_t corner = 0; corner < from.size(); ++corner) {
        vorn::SimCollisionResult side;
        if (sightHit(this, nearest, from[corner], &side) && !endsOn(side, false))
            return false;
        if (sightHit(this, from[corner], to[corner], &side) && !endsOn(side, true))
            return false;
    }
    return true;
}

bool PlayerCamera::nearPlaneClear(const kesh::Vec3f& target, float r) const {
    const kesh::Vec3f along = (desiredPosition - target).normalized();
    const kesh::Vec3f eye = target + along * r;
    const kesh::Vec3f look = target + lookOffset - eye;
    if (look == kesh::Vec3f::zero)
        return true;
    const kesh::Quat4f q = vorn::coords::orient(look, 0);
    const NearPlane near = nearPlane();
    for (float across : {-near.halfWidth, near.halfWidth}) {
        for (float up : {-near.halfHeight, near.halfHeight}) {
            if (rayCast(this, eye, eye + q.transform({across, near.distance, up})) < 1)
                return false;
        }
    }
    return true;
}

LineRoom PlayerCamera::lineRoom(const kesh::Vec3f& target, const SightLine& line, float length, bool outward) const {
    const kesh::Vec3f along = line.along();
    const float least = leastRadius(target, along);
    return {hasRoom(target, target + along * std::max(length, least), least, outward), least};
}

void PlayerCamera::seekRoom(const kesh::Vec3f& target, const kesh::Vec3f& offset) {
    const float length = offset.length();
    if (roomLine) {
        const LineRoom kept = lineRoom(target, *roomLine, length);
        if (kept.room)
            return;
        roomLine.reset();
    }
    if (roomSearchWait > 0) {
        --roomSearchWait;
        return;
    }
    const SightLine present = SightLine::through(offset);
    const std::optional<SightLine> way =
        findRoom(present, true, swingMemory > 0 ? lastSwingWay : 0,
                 [&](const SightLine& line) { return lineRoom(target, line, length); });
    if (!way) {
        roomSearchWait = kRoomSearchPause;
        return;
    }
    const float turn = kesh::wrapAngle(way->heading - present.heading);
    if (turn != 0) {
        lastSwingWay = turn > 0 ? 1 : -1;
        swingMemory = kSwingMemoryFrames;
    }
    roomLine = way;
    roomReached = false;
}

void PlayerCamera::swingToRoom(const kesh::Vec3f& target, float dt) {
    if (swingMemory > 0)
        --swingMemory;
    if (!roomLine)
        return;
    const kesh::Vec3f offset = desiredPosition - target;
    if (mode != Mode::Automatic || offset == kesh::Vec3f::zero) {
        roomLine.reset();
        return;
    }
    // Once it is reached, the line swung to is held against the steering, which draws the desired position back
    // towards its own line, until that line has room again.
    const SightLine present = SightLine::through(offset);
    if (roomReached && lineRoom(target, present, offset.length()).room) {
        roomLine.reset();
        return;
    }
    const SightLine next = present.turnedTowards(*roomLine, tuning().stickSpeed.get() * kDegrees * dt);
    roomReached = roomReached || (next.heading == roomLine->heading && next.elevation == roomLine->elevation);
    desiredPosition = target + next.along() * offset.length();
}

void PlayerCamera::aimResetAtRoom(const kesh::Vec3f& target) {
    if (resetChecked && checkedResetHeading == resetHeading)
        return;
    const kesh::Vec3f offset = desiredPosition - target;
    const SightLine goal{resetHeading, std::atan2(offset.z, offset.horizontal().length())};
    const float length = offset.length();
    // Behind her is where a reset goes wherever the eye has room at her size, and it grows out from there as the rule
    // above has it.
    const auto test = [&](const SightLine& line) { return lineRoom(target, line, length, false); };
    const LineRoom room = test(goal);
    // A thing without a size has room on every line.
    if (room.least > 0 && !room.room) {
        if (const std::optional<SightLine> way = findRoom(goal, false, 0, test))
            resetHeading = kesh::wrapAngle(way->heading);
    }
    checkedResetHeading = resetHeading;
    resetChecked = true;
}

bool PlayerCamera::swingBehindAfterOcclusion() {
    const float goal = focus ? vorn::coords::heading(focus->getOrient()) : heading();
    if (std::fabs(kesh::wrapAngle(heading() - goal)) < kOcclusionResetAngle)
        return false;
    startCameraReset(goal, false);
    s_blockedFrames = 0;
    return true;
}

// The clear stretch of the line of sight ends on the surface that it meets, and the radius that the floor keeps may
// reach past it: an eye there would look from inside the wall, or have its near plane cut through it and draw the room
// behind. The eye slides towards the target along the same line until it, and its near plane's corners as it looks at
// the target, stand in front of the surface.
float PlayerCamera::radiusInFrontOf(const kesh::Vec3f& target, const kesh::Vec3f& desired, const kesh::Vec3f& point,
                                    const kesh::Vec3f& normal, float from) const {
    if (standsInFront(target, desired, point, normal, from))
        return from;
    // Nearer the target the eye looks down more steeply, and the near plane tilts towards a wall behind it.
    float inside = 0;
    float outside = from;
    for (int step = 0; step < kClearingSteps; ++step) {
        const float r = (inside + outside) / 2;
        (standsInFront(target, desired, point, normal, r) ? inside : outside) = r;
    }
    return inside;
}

bool PlayerCamera::standsInFront(const kesh::Vec3f& target, const kesh::Vec3f& desired, const kesh::Vec3f& point,
                                 const kesh::Vec3f& normal, float r) const {
    const kesh::Vec3f along = (desired - target).normalized();
    const float approach = -kesh::dot(along, normal);
    if (approach <= 0)
        return true;
    const kesh::Vec3f eye = target + along * r;
    const float room = kesh::dot(target - point, normal) - r * approach;
    return room >= std::max(kSurfaceGap, nearPlane().reachBehind(eye, target + lookOffset, normal));
}

PlayerCamera::NearPlane PlayerCamera::nearPlane() const {
    const BaseLevel* level = BaseLevel::activeLevel();
    const float distance = level ? level->getNearClip() : kDefaultNearClip;
    const float halfWidth = distance * std::tan(kesh::degToRad(getFOV()) / 2);
    return {distance, halfWidth, halfWidth * kPictureHeightPerWidth};
}

float PlayerCamera::NearPlane::reachBehind(const kesh::Vec3f& eye, const kesh::Vec3f& lookAt,
                                           const kesh::Vec3f& normal) const {
    const kesh::Vec3f look = lookAt - eye;
    if (look == kesh::Vec3f::zero)
        return 0;
    const kesh::Quat4f q = vorn::coords::orient(look, 0);
    const float ahead = distance * kesh::dot(q.transformYAxis(), normal);
    const float across = halfWidth * std::fabs(kesh::dot(q.transformXAxis(), normal)) +
                         halfHeight * std::fabs(kesh::dot(q.transformZAxis(), normal));
    return std::max(across - ahead, 0.0f);
}

void PlayerCamera::placeEye(const kesh::Vec3f& target) {
    const kesh::Vec3f offset = desiredPosition - target;
    const float full = offset.length();
    const kesh::Vec3f eye = full > 0 ? target + offset * (radius / full) : target;
    if (const vorn::Thing* thing = focus.get())
        moveCellPosition(thing->getCell(), thing->getCellPosition(), eye);
    position = eye;
    const float r = tuning().collisionRadius.get();
    setBooBounds(kesh::BoundingBox::around(getCellPosition(), {r, r, 4 * r}));
}

void PlayerCamera::updateOrientation(const kesh::Vec3f& target, float dt, bool snap) {
    Tuning& t = tuning();
    kesh::Vec3f goalOffset{0, 0, -0.5f};
    if (const Critter* critter = focus ? focus->isCritter() : nullptr) {
        const float zRadius = critter->bodyZRadius();
        if (zRadius > 0)
            goalOffset *= critter->getRenderExtents().halfSize().z / zRadius;
    }
    smartDamper(lookOffset, goalOffset, kLookDamping);
    const kesh::Vec3f lookTarget = target + lookOffset;

    if (snap) {
        lookPoint = lookTarget;
    } else {
        const kesh::Vec3f toPoint = (lookPoint - position).normalized();
        const kesh::Vec3f toTarget = (lookTarget - position).normalized();
        const float c = kesh::dot(toPoint, toTarget);
        if (c < 0.5f) {
            lookPoint = lookTarget;
        } else {
            lookPoint.x = lookTarget.x;
            lookPoint.y = lookTarget.y;
            const float speed = std::max((1 - 0.95f * c) * 10 * t.maxSpeed.get(), t.minSpeed.get());
            const float gap = lookTarget.z - lookPoint.z;
            lookPoint.z = std::fabs(gap) <= speed * dt ? lookTarget.z : lookPoint.z + signOf(gap) * speed * dt;
        }
    }
    keepHeadInPicture();
    const kesh::Vec3f look = lookPoint - position;
    if (look != kesh::Vec3f::zero)
        orientation = vorn::coords::orient(look, 0);
}

// In a jump the look point follows her only at its own pace, and the eye, which near a wall stands little farther from
// her than the picture takes to hold her height, would lose her head above the top of the picture: while she is in the
// air the look point rises until her head is within the picture.
void PlayerCamera::keepHeadInPicture() {
    const Critter* critter = focus ? focus->isCritter() : nullptr;
    if (!heightTest || !critter || critter->getBooBounds().isEmpty())
        return;
    const kesh::Vec3f look = lookPoint - position;
    const float across = look.horizontal().length();
    const kesh::Vec3f toHead = kesh::Vec3f{lookPoint.x, lookPoint.y, critter->getBooBounds().max.z} - position;
    const float headAcross = toHead.horizontal().length();
    if (across == 0 || headAcross == 0)
        return;
    const float halfHeight = std::atan(std::tan(kesh::degToRad(getFOV()) / 2) * kPictureHeightPerWidth);
    const float lowest = std::atan2(toHead.z, headAcross) - halfHeight * kHeadRoom;
    if (std::atan2(look.z, across) < lowest)
        lookPoint.z = position.z + across * std::tan(lowest);
}

bool PlayerCamera::collideBox(const kesh::BoundingBox& box, std::uint32_t mask,
                              vorn::SimCollisionResult* result) const {
    if (!(mask & plim::collision::kCamera) || vorn::activeCamera() != this)
        return false;
    if (!getBooBounds().overlaps(box))
        return false;
    *result = {};
    result->point = position;
    result->normal = (box.center() - position).normalized();
    result->groundType.flags = kCameraSurface;
    return true;
}

bool PlayerCamera::collideSphere(const kesh::Vec3f& centre, float sphereRadius, std::uint32_t mask,
                                 vorn::SimCollisionResult* result) const {
    if (!(mask & plim::collision::kCamera) || vorn::activeCamera() != this)
        return false;
    const float r = tuning().collisionRadius.get();
    const kesh::Vec3f toCentre = centre - position;
    const float distance = toCentre.length();
    if (distance >= sphereRadius + r)
        return false;
    *result = {};
    const kesh::Vec3f direction = toCentre.normalized();
    result->point = position + direction * r;
    result->normal = direction;
    result->depth = sphereRadius + r - distance;
    result->groundType.flags = kCameraSurface;
    return true;
}

}  // namespace game
