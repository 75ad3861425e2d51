/*
 * Enters the camera in the sim's cleaner for as long as it lives; destroy() deletes it, so it must
 * come from new.
 */
#include "main/camera/FreeCamera.h"

#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingCleaner.h"

namespace game {

FreeCamera::FreeCamera() {
    if (vorn::g_sim && vorn::g_sim->cleaner)
        vorn::g_sim->cleaner->addThing(this);
}

FreeCamera::~FreeCamera() {
    if (vorn::g_sim && vorn::g_sim->cleaner)
        vorn::g_sim->cleaner->removeThing(this);
}

void FreeCamera::destroy() {
    deactivate();
    delete this;
}

}  // namespace game
