// The side-scroller camera of Pim's levels: beside her path at an offset in the path's frame, leading where she
// faces, each part eased by its own damper, held sideways at the two blocker boxes that close the level.
#pragma once

#include "elem/vorn/script/GameStateVar.h"
#include "main/camera/WendleCamera.h"

namespace game {

/// The game-state variables that every Pim camera reads on each update. They exist from start-up.
struct PimCameraSettings {
    PimCameraSettings();

    vorn::GameStateVar lookAheadRate, pathDirRate, offsetRate, positionRate;
    vorn::GameStateVar lookAheadDist, lookAheadAspect, lookAheadAutomatic, disableLookAhead;
    vorn::GameStateVar pathMode;
    vorn::GameStateVar offsetX, offsetY, offsetZ;
    /// Centre and half-extents of the start field, then of the end field.
    vorn::GameStateVar blockerPos[2][3], blockerSize[2][3];
};

PimCameraSettings& pimCameraSettings();

class PimCamera : public WendleCamera {
public:
    /// The offset when the three offset variables are all 0: sideways and up in the path's frame.
    static constexpr kesh::Vec3f OFFSET{7.0f, 0.0f, 2.0f};

    /// Nothing but the offset while paused. The first update that runs places the camera outright.
    void update(float dt) override;
    /// Set the shared offset variables, and so the offset of every Pim camera.
    void setXOffset(float x) override;
    void setYOffset(float y) override;
    void setZOffset(float z) override;
    /// Pim, who is the player's character in her levels.
    vorn::Thing* getFocus() const override;

private:
    bool firstUpdate = true;
    kesh::Vec3f pathDir;      ///< of her path, damped
    kesh::Vec3f basePos;      ///< damped, before the look-ahead is added
    kesh::Vec3f worldOffset;  ///< the offset in the path's frame, damped
    kesh::Vec3f lookAhead;    ///< damped
};

}  // namespace game
