#include "main/objects/WendleCameraNode.h"

#include "elem/kesh/math/Scalar.h"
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
namespace {

const struct RegisterFirstPerson {
    RegisterFirstPerson() { goFirstPersonState(); }
} s_register;

}  // namespace

vorn::GameStateVar& goFirstPersonState() {
    static vorn::GameStateVar goFirstPerson("goFirstPerson", 0.0f);
    return goFirstPerson;
}

WendleCameraNode::~WendleCameraNode() {
    goFirstPersonState() = 0.0f;
    camera.reset();
}

bool WendleCameraNode::isCustomOn(const char* name) const {
    const int index = lookupCustomNumericAttr(name);
    return index != kNoAttr && attr(index) > 0.0f;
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
    firstPerson = isCustomOn("wendleCamFirstPerson") || isCustomOn("wendleCamShootingGallery");
    camera = makeCamera(*params->allocator);
    if (camera)
        camera->warp(getWorldPosition(), getCameraOrientation(), chooseCell(*params));
    return true;
}

kesh::AllocatedPtr<WendleCamera> WendleCameraNode::makeCamera(kesh::VAllocator& allocator) {
    if (isCustomOn("wendleCamPimCam"))
        return kesh::makeAllocated<PimCamera>(allocator);
    if (isCustomOn("wendleCamShootingGallery"))
        return kesh::makeAllocated<ShootingGalleryCamera>(allocator, new NodeGraphCamPositioner(this), true);
    if (isCustomOn("wendleCamFirstPerson")) {
        const int maxPitch = lookupCustomNumericAttr("wendleCamMaxPitch");
        const int maxYaw = lookupCustomNumericAttr("wendleCamMaxYaw");
        // Without both limits, the table's.
        if (maxPitch == kNoAttr || maxYaw == kNoAttr)
            return kesh::makeAllocated<FirstPersonCamera>(allocator, new NodeGraphCamPositioner(this), true);
        return kesh::makeAllocated<FirstPersonCamera>(allocator, new NodeGraphCamPositioner(this), true,
                                                      attr(maxPitch), attr(maxYaw));
    }
    if (const char* path = getCustomStringAttr("wendleCamPath"))
        return kesh::makeAllocated<PathCamera>(allocator, path, isCustomOn("wendleCamLockToOnePath"));
    if (stringDistanceAttr != kNoAttr)
        return kesh::makeAllocated<StringPathCam>(allocator, attr(stringDistanceAttr));
    return kesh::makeAllocated<WendleCamera>(allocator, getGraph()->isEffectGraph() != nullptr);
}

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
    if (firstPerson && (mask & attrBit(Enable)))
        goFirstPersonState() = isOn(Enable) ? 1.0f : 0.0f;
}

void WendleCameraNode::updateCamera(unsigned mask) {
    camera->suppressInterface = isOn(FreezePlayer);
    camera->lookAtFocus = isOn(FollowPlayer);
    camera->setFOV(kesh::radToDeg(attr(Fov)));
    if (mask & attrBit(Enable)) {
        camera->setActive(isOn(Enable));
        // A first-person camera's own deactivate only hands back to the player's view; the node takes it off.
        if (!isOn(Enable) && firstPerson)
            camera->vorn::Camera::deactivate();
    }
    if (mask & kMoved)
        camera->move(getWorldPosition(), getCameraOrientation());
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
