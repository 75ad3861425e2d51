/*
 * Each update eases the position towards the rail point nearest the focus plus the offset, then
 * hands over to the base camera, which does the turning.
 */
#include "main/camera/StringPathCam.h"

#include "elem/vorn/world/Sim.h"
#include "main/nav/CamNavigationSystem.h"

namespace game {

vorn::Thing* StringPathCam::getFocus() const {
    return vorn::g_sim->playerFocus;
}

void StringPathCam::update(float dt) {
    const vorn::Thing* focus = getFocus();
    if (!focus)
        return;
    CamNavigationPath* rail = nullptr;
    PathwayPoint nearest;
    kesh::Vec3f goal = offset;
    if (gCamNavSystem.mapPointToPath(focus->getPos(), rail, nearest))
        goal += nearest.position;
    // With dt 0.05 the step is 0.05 x 6 = 0.3 of the gap; from dt 1/6 upwards it lands on the
    // goal.
    move(softMove(position, goal, dt, kGlideSpeed), orientation);
    WendleCamera::update(dt);
}

}  // namespace game
