/*
 * Turns a level graph's camera node into one of the game's cameras and keeps that camera in step
 * with the node. `init` looks up the attribute indices, makes the camera and warps it to the node;
 * after that `updateNode` gets a mask of what changed in the pass and copies just those attributes
 * to the camera. First-person and shooting-gallery nodes also publish their Enable attribute in
 * the state variable `s_goFirstPerson`, which the destructor sets back to 0.
 */
#include "main/objects/WendleCameraNode.h"

#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/scene/CellPortalGraph.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Sim.h"
#include "main/camera/FirstPersonCamera.h"
#include "main/camera/PathCamera.h"
#include "main/camera/PimCamera.h"
#include "main/camera/StringPathCam.h"
#include "main/objects/CustomAttr.h"

namespace game {

vorn::GameStateVar s_goFirstPerson("goFirstPerson", 0.0f);

WendleCameraNode::~WendleCameraNode() {
    s_goFirstPerson = 0.0f;
    camera.reset();
}

bool WendleCameraNode::init(const vorn::NodeParams* params) {
    if (!vorn::CameraNode::init(params))
        return false;
    xOffsetAttr = lookupCustomNumericAttr("wendleCamXOffset");
    yOffsetAttr = lookupCustomNumericAttr("wendleCamYOffset");
    zOffsetAttr = lookupCustomNumericAttr("wendleCamZOffset");
    offsetAlongPathAttr = lookupCustomNumericAttr("wendleCamOffsetAlongPath");
    readControllerAttr = lookupCustomNumericAttr("wendleCamReadController");
    stringDistanceAttr = lookupCustomNumericAttr("wendleCamStringDistance");
    // A shooting gallery counts as first person here, so both kinds set the state variable and
    // take the extra deactivation in `updateCamera`.
    firstPerson =
        isCustomSwitchOn(*this, "wendleCamFirstPerson") || isCustomSwitchOn(*this, "wendleCamShootingGallery");
    // `makeCamera` reads `stringDistanceAttr`, so this has to come after the lookups above.
    camera = makeCamera(*params->allocator);
    if (camera)
        camera->warp(getWorldPosition(), getCameraOrientation(), chooseCell(*params));
    return true;
}

// Tries the kinds in a fixed order and takes the first match: a node with both the
// shooting-gallery and the first-person switch on becomes a shooting gallery, and a path beats a
// string distance. A node that asks for none of them gets a plain `WendleCamera`.
kesh::AllocatedPtr<WendleCamera> WendleCameraNode::makeCamera(kesh::VAllocator& allocator) {
    if (isCustomSwitchOn(*this, "wendleCamPimCam"))
        return kesh::makeAllocated<PimCamera>(allocator);
    if (isCustomSwitchOn(*this, "wendleCamShootingGallery"))
        return kesh::makeAllocated<ShootingGalleryCamera>(allocator, new NodeGraphCamPositioner(this), true);
    if (isCustomSwitchOn(*this, "wendleCamFirstPerson")) {
        const int maxPitch = lookupCustomNumericAttr("wendleCamMaxPitch");
        const int maxYaw = lookupCustomNumericAttr("wendleCamMaxYaw");
        // Without both limits, the table's.
        if (maxPitch == kNoAttr || maxYaw == kNoAttr)
            return kesh::makeAllocated<FirstPersonCamera>(allocator, new NodeGraphCamPositioner(this), true);
        return kesh::makeAllocated<FirstPersonCamera>(allocator, new NodeGraphCamPositioner(this), true,
                                                      attr(maxPitch), attr(maxYaw));
    }
    if (const char* path = getCustomStringAttr("wendleCamPath"))
        return kesh::makeAllocated<PathCamera>(allocator, path, isCustomSwitchOn(*this, "wendleCamLockToOnePath"));
    if (stringDistanceAttr != kNoAttr)
        return kesh::makeAllocated<StringPathCam>(allocator, attr(stringDistanceAttr));
    return kesh::makeAllocated<WendleCamera>(allocator, getGraph()->isEffectGraph() != nullptr);
}

// A custom name that the cell graph does not find falls through just as a missing name does: next
// come the first of the node's own cells, the first cell of the creation parameters and last cell
// 0.
vorn::Cell* WendleCameraNode::chooseCell(const vorn::NodeParams& params) const {
    const char* custom = getCustomStringAttr("wendleCamCustomCell");
    const vorn::CellPortalGraph* cells = vorn::g_sim->getCellGraph();
    if (vorn::Cell* named = custom && cells ? cells->findCell(custom) : nullptr)
        return named;
    if (!getCells().empty())
        return vorn::g_sim->getCell(getCells().first());
    if (!params.cells.empty())
        return vorn::g_sim->getCell(params.cells.first());
    return vorn::g_sim->getCell(0);
}

void WendleCameraNode::updateNode(unsigned mask) {
    if (camera)
        updateCamera(mask);
    // Written just in passes where Enable changed, so the other passes leave the variable as it
    // is.
    if (firstPerson && (mask & attrBit(Enable)))
        s_goFirstPerson = isOn(Enable) ? 1.0f : 0.0f;
}

void WendleCameraNode::updateCamera(unsigned mask) {
    driveCamera(*camera, mask);
    // A first-person camera's own deactivate only hands back to the player's view; the node takes it off.
    if (firstPerson && (mask & attrBit(Enable)) && !isOn(Enable))
        camera->vorn::Camera::deactivate();
    if (mask & customAttrBit(readControllerAttr))
        camera->readController = attr(readControllerAttr) != 0.0f;
    if (mask & customAttrBit(xOffsetAttr))
        camera->setXOffset(attr(xOffsetAttr));
    if (mask & customAttrBit(yOffsetAttr))
        camera->setYOffset(attr(yOffsetAttr));
    if (mask & customAttrBit(zOffsetAttr))
        camera->setZOffset(attr(zOffsetAttr));
    if (mask & customAttrBit(offsetAlongPathAttr))
        camera->offsetAlongPath = attr(offsetAlongPathAttr);
}

void WendleCameraNode::setDynamicCells(const plim::CellSet& cells) {
    if (camera)
        camera->changeRendererCell(cells.first());
}

}  // namespace game
