// A camera that rides a rail of the level beside the child, leads a little where she faces, and looks at her.
#pragma once

#include "main/camera/WendleCamera.h"
#include "main/nav/Pathway.h"

namespace game {

class CamNavigationPath;

class PathCamera : public WendleCamera {
public:
    /// Arrival slows down within this distance along the rail.
    static constexpr float kSlowDist = 2.0f;
    /// The share of its gap that the facing lead closes each update.
    static constexpr float kFacingLeadRate = 0.05f;
    /// How far below the child's target point the ground is looked for.
    static constexpr float kGroundProbe = 25.0f;

    /// `name` is the node's rail name, which only says that the node wants this camera. With `lockToOnePath`, the
    /// camera keeps the rail nearest to the child on its first update.
    PathCamera(const char* name, bool lockToOnePath);

    /// Nothing while paused, or while there is no child or no enabled rail to ride.
    void update(float dt) override;
    /// Whatever the follow flag says, the rail follows the player's character.
    vorn::Thing* getFocus() const override;

    float maxSpeed = 20.0f;  ///< along the rail, units per second
    float maxAccel = 20.0f;

private:
    void firstUpdate();
    /// The point on the rail level with the ground under the focus's target point, and its rail. False without one.
    bool updateTargetPoint(const vorn::Thing& focus, CamNavigationPath*& rail, PathwayPoint& target) const;

    CamNavigationPath* path = nullptr;  ///< the locked rail, else null
    float speed = 0.0f;                 ///< along the rail
    float facingLead = 0.0f;            ///< smoothed share of the focus's facing along the rail
    bool railPending = true;
    bool lockToOnePath;
};

}  // namespace game
