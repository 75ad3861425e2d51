/*
 * Steers an eye along a rail by its distance from the rail's start. Each update() maps the focus's
 * ground point to the rail, adds a lead for where the focus faces, and drives the eye's own
 * distance there through arrivalAccel(). Speed and smoothed lead carry over from one update to the
 * next.
 */
#include "main/camera/PathCamera.h"

#include "elem/records/CollisionResult.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/SimCollision.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/camera/PlayerCamera.h"
#include "main/nav/CamNavigationSystem.h"

#include <algorithm>

namespace game {
namespace {

kesh::Vec3f cameraTargetOf(const vorn::Thing& thing) {
    vorn::CameraTargetInfo info;
    thing.getCameraTargetInfo(&info);
    return info.point;
}

}  // namespace

PathCamera::PathCamera(const char* /*name*/, bool lockToOnePath) : lockToOnePath(lockToOnePath) {}

vorn::Thing* PathCamera::getFocus() const {
    return vorn::g_sim->playerFocus;
}

// Runs once; without a focus at that time path stays null, and each update looks for a rail anew.
void PathCamera::firstUpdate() {
    const vorn::Thing* focus = getFocus();
    PathwayPoint mapped;
    if (lockToOnePath && focus)
        gCamNavSystem.mapPointToPath(focus->getPos(), path, mapped);
}

bool PathCamera::updateTargetPoint(const vorn::Thing& focus, CamNavigationPath*& rail, PathwayPoint& target) const {
    kesh::Vec3f point = cameraTargetOf(focus);
    vorn::SimCollisionResult ground;
    // The ground's height replaces the point's, so a jump does not shift the target; with no
    // ground within 25 units the point keeps its own height.
    if (vorn::g_sim->thingTree &&
        vorn::g_sim->thingTree->collideSegment(this, point, point - kesh::Vec3f{0, 0, kGroundProbe},
                                               plim::collision::kSolidWorld, &ground))
        point.z = ground.point.z;
    if (path) {
        rail = path;
        target = path->mapPointToPath(point);
        return true;
    }
    return gCamNavSystem.mapPointToPath(point, rail, target);
}

void PathCamera::update(float dt) {
    if (dt == 0.0f)
        return;
    WendleCamera::update(dt);
    if (railPending) {
        firstUpdate();
        railPending = false;
    }
    const vorn::Thing* focus = getFocus();
    CamNavigationPath* rail = nullptr;
    PathwayPoint target;
    if (!focus || !updateTargetPoint(*focus, rail, target))
        return;

    const kesh::Vec3f facing = focus->getOrient().transformYAxis();
    // Closes 5% of the gap per update: when the dot goes from 0 to 1, the lead becomes 0.05, then
    // 0.0975.
    facingLead += (dot(facing, target.tangent) - facingLead) * kFacingLeadRate;
    const float lead = facingLead * offsetAlongPath;
    const float goal = std::clamp(target.pathDistance + lead, 0.0f, rail->getTotalPathLength());

    // The eye stands off the rail by offset, which comes off again before its distance is
    // measured.
    const float current = rail->mapPointToPathDistance(position - offset);
    const float accel = arrivalAccel(goal, current, speed, kSlowDist, maxSpeed, maxAccel, dt);
    speed = std::clamp(speed + accel * dt, -maxSpeed, maxSpeed);
    float next = current + speed * dt;
    // A step that would pass the goal ends on it: from 9.9 at speed 6 with a dt of 0.05, next is
    // 10.2, and a goal of 10 stops it there.
    if ((current <= goal && next >= goal) || (current >= goal && next <= goal)) {
        next = goal;
        speed = 0.0f;
    }

    const kesh::Vec3f eye = rail->mapPathDistanceToPoint(next) + offset;
    const kesh::Vec3f look = cameraTargetOf(*focus) + target.tangent * lead - eye;
    move(eye, look.lengthSquared() > 0.0f ? vorn::coords::orient(look, 0.0f) : orientation);
}

}  // namespace game
