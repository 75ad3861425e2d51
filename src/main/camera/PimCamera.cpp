/*
 * Follows a critter from the side, with tunables that all these cameras share through
 * pimCameraSettings(). Each update() reads them, finds the path's direction, and eases four
 * values: direction, look-ahead, offset and base position. The base position follows the focus
 * plus the eased offset, so the order of the steps matters. The eye is the base position plus the
 * look-ahead, unless that point lies in one of the two blocker boxes. The first full pass sets the
 * values outright, as there is nothing yet to ease from.
 */
#include "main/camera/PimCamera.h"

#include "elem/gorel/DebugLines.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "main/camera/SmartDamper.h"
#include "main/critter/Critter.h"
#include "main/framework/GameController.h"
#include "main/nav/PimNavigationSystem.h"

namespace game {
namespace {

kesh::DebugOption s_showBlockers("pimcamShowBlockers", 0, 0, 2);

/// Without a path direction the camera cannot leave the start field; it gives up after this many steps.
constexpr int kMaxStartPushSteps = 1000;
constexpr float kStartPushStep = 0.1f;

// Makes the settings during static initialization, so that their variables are there before a
// camera is.
const struct RegisterSettings {
    RegisterSettings() { pimCameraSettings(); }
} s_register;

kesh::BoundingBox blockerField(int which) {
    PimCameraSettings& settings = pimCameraSettings();
    kesh::Vec3f centre, halfSize;
    for (int axis = 0; axis < 3; ++axis) {
        centre[axis] = settings.blockerPos[which][axis].get();
        halfSize[axis] = settings.blockerSize[which][axis].get();
    }
    return kesh::BoundingBox::around(centre, halfSize);
}

kesh::BoundingBox getStartField() {
    return blockerField(0);
}

kesh::BoundingBox getEndField() {
    return blockerField(1);
}

}  // namespace

PimCameraSettings::PimCameraSettings() {
    lookAheadRate.init("* pimcam/dampers/lookahead", 0.0625f);
    pathDirRate.init("* pimcam/dampers/pathdir", 0.25f);
    offsetRate.init("* pimcam/dampers/offset", 0.0625f);
    positionRate.init("* pimcam/dampers/position", 4.0f);
    lookAheadDist.init("* pimcam/lookahead dist", 2.0f);
    lookAheadAspect.init("* pimcam/lookahead aspect", 0.75f);
    lookAheadAutomatic.init("* pimcam/lookahead automatic", 1.0f);
    disableLookAhead.init("pimCamDisableLookAhead", 0.0f);
    pathMode.init("* pimcam/pathmode", 1.0f);
    offsetX.init("* pimcam/offset/x", PimCamera::OFFSET.x);
    offsetY.init("* pimcam/offset/y", PimCamera::OFFSET.y);
    offsetZ.init("* pimcam/offset/z", PimCamera::OFFSET.z);

    static constexpr const char* kPosNames[2][3] = {
        {"pimcamBlocker0PosX", "pimcamBlocker0PosY", "pimcamBlocker0PosZ"},
        {"pimcamBlocker1PosX", "pimcamBlocker1PosY", "pimcamBlocker1PosZ"}};
    static constexpr const char* kSizeNames[2][3] = {
        {"pimcamBlocker0SizeX", "pimcamBlocker0SizeY", "pimcamBlocker0SizeZ"},
        {"pimcamBlocker1SizeX", "pimcamBlocker1SizeY", "pimcamBlocker1SizeZ"}};
    // Default centres of the start field and the end field. With the default half-size of 2, the
    // start field spans x 3 to 7, y -46 to -42 and z 2.8 to 6.8.
    static constexpr float kPos[2][3] = {{5.0f, -44.0f, 4.8f}, {6.0f, 64.0f, 27.0f}};
    for (int which = 0; which < 2; ++which) {
        for (int axis = 0; axis < 3; ++axis) {
            blockerPos[which][axis].init(kPosNames[which][axis], kPos[which][axis]);
            blockerSize[which][axis].init(kSizeNames[which][axis], 2.0f);
        }
    }
}

PimCameraSettings& pimCameraSettings() {
    // Never destroyed: the shared values may go first at exit.
    static PimCameraSettings& s_settings = *new PimCameraSettings;
    return s_settings;
}

// Writes the shared variable and not this camera's offset, which takes the value up at its next
// update.
void PimCamera::setXOffset(float x) {
    pimCameraSettings().offsetX = x;
}

void PimCamera::setYOffset(float y) {
    pimCameraSettings().offsetY = y;
}

void PimCamera::setZOffset(float z) {
    pimCameraSettings().offsetZ = z;
}

vorn::Thing* PimCamera::getFocus() const {
    return vorn::g_sim->playerFocus;
}

void PimCamera::update(float dt) {
    PimCameraSettings& settings = pimCameraSettings();
    offset = {settings.offsetX.get(), settings.offsetY.get(), settings.offsetZ.get()};
    // Only all three at 0 bring the default back; {0, 0, 2} is kept as it is.
    if (offset == kesh::Vec3f::zero)
        offset = OFFSET;
    // The return leaves firstUpdate set, so a camera made during a pause is still placed outright
    // afterwards.
    if (dt == 0.0f)
        return;

    lookAtFocus = false;
    WendleCamera::update(dt);
    const kesh::BoundingBox startField = getStartField();
    const kesh::BoundingBox endField = getEndField();
    if (s_showBlockers.get()) {
        gorel::queueDebugBox(startField, kesh::Color4f::BLUE, kesh::Mat4f::identity);
        gorel::queueDebugBox(endField, kesh::Color4f::BLUE, kesh::Mat4f::identity);
    }

    // Pim is the focus in her levels; a camera placed elsewhere holds still.
    const auto* focus = dynamic_cast<const Critter*>(getFocus());
    // Also taken when the focus is no Critter. firstUpdate stays set here too, so the placing
    // waits for one.
    if (!focus)
        return;
    const kesh::Vec3f focusPos = focus->getPos();
    const kesh::Quat4f focusOrient = focus->getOrient();
    kesh::Quat4f frame = focusOrient;

    if (settings.pathMode.get() != 0.0f) {
        const kesh::Vec3f raw = findPimFwdDirection(*focus);
        if (firstUpdate)
            pathDir = raw;
        else
            smartDamper(pathDir, raw, settings.pathDirRate.get());
        // A blend of two directions can be shorter than either, hence the normalizing.
        frame = vorn::coords::orient(pathDir.normalized(), 0.0f);
    }

    // The disable switch wins over both modes; otherwise a negative automatic value hands the
    // look-ahead to the stick.
    float scale = settings.disableLookAhead.get() != 0.0f ? 0.0f : settings.lookAheadAutomatic.get();
    kesh::Vec3f aheadDir = focusOrient.transformYAxis();
    if (scale < 0.0f) {
        const kesh::Vec2f stick = getGameController().cStick;
        scale = stick.length();
        // The stick's length counts twice, in this vector and in the scale: with a distance of 2,
        // stick {0.5, 0} leads by 0.5 and {1, 0} by 2.
        aheadDir = focusOrient.transform({0.0f, stick.x, stick.y * settings.lookAheadAspect.get()});
    }
    const kesh::Vec3f goalLookAhead = aheadDir * (settings.lookAheadDist.get() * scale);
    const kesh::Vec3f goalOffset = frame.transform(offset);
    if (firstUpdate) {
        lookAhead = goalLookAhead;
        worldOffset = goalOffset;
    } else {
        smartDamper(lookAhead, goalLookAhead, settings.lookAheadRate.get());
        smartDamper(worldOffset, goalOffset, settings.offsetRate.get());
    }

    const kesh::Vec3f target = focusPos + worldOffset;
    if (firstUpdate) {
        basePos = target;
        // Start just outside the start field, pushed along the path.
        if (pathDir != kesh::Vec3f::zero) {
            // From the centre of a field with a half-size of 2, a unit direction along one axis
            // gets out in about 20 steps. The step limit ends the loop if the field is too large
            // to leave.
            for (int step = 0; step < kMaxStartPushSteps && startField.contains(basePos + lookAhead); ++step)
                basePos += pathDir * kStartPushStep;
        }
    } else {
        smartDamper(basePos, target, settings.positionRate.get());
    }

    const kesh::Vec3f look = basePos + lookAhead;
    kesh::Vec3f eye = position;
    kesh::Quat4f view = orientation;
    // The test takes the point the eye would go to, not where it is. Inside a field the eye keeps
    // its x, y and view and follows only in height, while the dampers run on.
    if (startField.contains(look) || endField.contains(look)) {
        eye.z = basePos.z;
    } else {
        const kesh::Vec3f toFocus = focusPos - basePos;
        // Aimed from basePos, without the look-ahead, so that leading shifts the picture and does
        // not turn it.
        if (toFocus != kesh::Vec3f::zero)
            view = vorn::coords::orient(toFocus, 0.0f);
        eye = basePos + lookAhead;
    }
    move(eye, view);
    firstUpdate = false;
}

}  // namespace game
