/*
 * Glides cameras between two poses and keeps a list of them all. setGoal() takes the present pose
 * as the start, and each update() blends towards the goal by elapsed time, then holds the goal or
 * deletes the camera. Constructor and destructor keep the list, and destroyAll() deletes what is
 * on it, so each camera must come from new. getScriptCamera() makes the one script camera on
 * demand.
 */
#include "main/camera/LerpCamera.h"

#include "elem/kesh/math/Quat4f.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {

/// Made on first use and never destroyed.
std::vector<LerpCamera*>& lerpCameras() {
    static auto* cameras = new std::vector<LerpCamera*>;
    return *cameras;
}

/// The one camera of level scripts; it forgets itself as it goes.
class LuaScriptCamera : public LerpCamera {
public:
    ~LuaScriptCamera() override;
};

LuaScriptCamera* s_scriptCam = nullptr;

LuaScriptCamera::~LuaScriptCamera() {
    if (s_scriptCam == this)
        s_scriptCam = nullptr;
}

kesh::Vec3f targetPointOf(const vorn::Thing& thing) {
    vorn::CameraTargetInfo info;
    thing.getCameraTargetInfo(&info);
    return info.point;
}

}  // namespace

LerpCamera::LerpCamera() {
    lerpCameras().push_back(this);
}

LerpCamera::~LerpCamera() {
    std::erase(lerpCameras(), this);
    if (vorn::g_sim && vorn::g_sim->cameraStack)
        vorn::g_sim->cameraStack->deactivateCamera(this);
}

void LerpCamera::init(const kesh::Vec3f& where, const kesh::Quat4f& facing, vorn::Cell* cell) {
    startPosition = goalPosition = where;
    startOrientation = goalOrientation = facing;
    warp(where, facing, cell);
    if (vorn::g_sim && vorn::g_sim->cameraStack)
        vorn::g_sim->cameraStack->activateCamera(this);
}

void LerpCamera::startFromHere(float seconds, bool destroy) {
    // Starting from the present pose, not from the old goal, lets a new goal interrupt a glide
    // without a jump.
    startPosition = getEyePos();
    startOrientation = getOrient();
    elapsed = 0;
    duration = seconds;
    destroyOnArrival = destroy;
}

void LerpCamera::setGoal(const kesh::Vec3f& where, vorn::Thing* lookAt, float seconds, bool destroy) {
    startFromHere(seconds, destroy);
    goalPosition = where;
    lookAtThing = lookAt;
}

void LerpCamera::setGoal(const kesh::Vec3f& where, const kesh::Quat4f& facing, float seconds, bool destroy) {
    startFromHere(seconds, destroy);
    goalPosition = where;
    goalOrientation = facing;
    lookAtThing = nullptr;
}

void LerpCamera::destroyAll() {
    // The destructor takes the camera off this list, which is what ends the loop.
    while (!lerpCameras().empty())
        delete lerpCameras().back();
}

void LerpCamera::update(float dt) {
    elapsed += dt;
    if (const vorn::Thing* target = lookAtThing.get()) {
        const kesh::Vec3f toTarget = targetPointOf(*target) - getEyePos();
        // At zero distance there is no direction to face, so the last goal orientation stays.
        if (toTarget != kesh::Vec3f::zero)
            goalOrientation = vorn::coords::orient(toTarget.normalized(), 0.0f);
    }
    kesh::Vec3f eye;
    // Catching a duration of 0 here also keeps it from the division below.
    if (elapsed >= duration) {
        if (destroyOnArrival) {
            // The camera goes without taking the goal pose, and no member may be touched after
            // this.
            delete this;
            return;
        }
        eye = goalPosition;
        orientation = goalOrientation;
    } else {
        // 0.5 seconds into a glide of 2 gives 0.25, a quarter of the way.
        const float t = elapsed / duration;
        eye = startPosition + (goalPosition - startPosition) * t;
        orientation = kesh::slerp(t, startOrientation, goalOrientation);
    }
    moveCellPosition(eye);
    position = eye;
    updateBounds();
}

LerpCamera* findScriptCamera() {
    return s_scriptCam;
}

LerpCamera* getScriptCamera() {
    if (s_scriptCam)
        return s_scriptCam;
    const vorn::Thing* from = vorn::activeCamera();
    // Without an active camera the active player gives the pose; without either, the camera starts
    // at the origin, unrotated and in no cell.
    if (!from && vorn::g_sim)
        from = vorn::g_sim->activePlayer;
    auto* camera = new LuaScriptCamera;
    s_scriptCam = camera;
    if (from)
        camera->init(from->getPos(), from->getOrient(), from->getCell());
    else
        camera->init({}, {0, 0, 0, 1}, nullptr);
    return camera;
}

}  // namespace game
