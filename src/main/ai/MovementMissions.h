// Ready-made missions that walk, turn, jump, follow a marker path or navigate the mesh.
#pragma once

#include "elem/kesh/math/Quat4f.h"
#include "main/ai/AIMission.h"
#include "main/critter/Popsicle.h"

namespace vorn {
class AIPath;
class Cell;
}  // namespace vorn

namespace game {

namespace nav {
class Cell;
}

/// Walks in a straight line under gravity until within the radius; sets no animation. Speeds in units per second,
/// turn rate in degrees per second.
class WalkToPointMission : public AIMission {
public:
    WalkToPointMission(const kesh::Vec3f& target, float speed, float animSpeed, float radius, bool stopIfStuck,
                       bool ignoreCritters, float turnRate);
    kesh::FrameResult update() override;

protected:
    virtual kesh::Quat4f calculateOrient(const kesh::Vec3f& velocity);

    kesh::Vec3f target;
    float speed;
    float animSpeed;
    float turnRate;
    float radiusSq;
    bool stopIfStuck;
    bool ignoreCritters;
};

/// A walk that ends facing `heading` (radians), starting the final turn in time to finish it on arrival.
class WalkToPointAndOrientMission : public WalkToPointMission {
public:
    WalkToPointAndOrientMission(const kesh::Vec3f& target, float speed, float animSpeed, float radius, float heading,
                                bool stopIfStuck, bool ignoreCritters, float turnRate, bool orientAtEnd);
    kesh::FrameResult update() override;

protected:
    kesh::Quat4f calculateOrient(const kesh::Vec3f& velocity) override;

private:
    float heading;
    bool orientAtEnd;
    bool turning = false;
    bool aligned = false;
};

/// How the walking and navigating missions below go; each reads the fields that it names.
struct WalkStyle {
    bool stopIfStuck = false;  ///< the walk ends when the critter stops getting nearer
    bool ignoreCritters = false;
    float turnRate = -1.0f;    ///< radians per second; below 0 the species' "turnSpeed"
    bool avoidUnsafe = false;  ///< the route keeps out of unsafe cells
    bool orientAtEnd = false;  ///< the orienting forms turn to their heading only once there
};

void walkToPointMission(AIDispatch* dispatch, const kesh::Vec3f& target, float speed, float animSpeed, float radius,
                        const WalkStyle& style = {});
void walkToPointAndOrientMission(AIDispatch* dispatch, const kesh::Vec3f& target, float speed, float animSpeed,
                                 float radius, float heading, const WalkStyle& style = {});
/// Walks round a marker path for ever; nothing for a null path.
void simpleFollowMission(AIDispatch* dispatch, vorn::AIPath* path, float tolerance, bool stopIfStuck,
                         bool ignoreCritters);
/// Builds a path over the navigation mesh and walks it; a null goal cell is the one nearest the target.
void navigateToPointMission(AIDispatch* dispatch, const kesh::Vec3f& target, nav::Cell* goalCell, float speed,
                            float animSpeed, float radius, const WalkStyle& style = {});
void navigateToPointAndOrientMission(AIDispatch* dispatch, const kesh::Vec3f& target, nav::Cell* goalCell, float speed,
                                     float animSpeed, float radius, float heading, const WalkStyle& style = {});
void jumpToPointMission(AIDispatch* dispatch, const kesh::Vec3f& target);
void walkOrJumpToPointMission(AIDispatch* dispatch, const kesh::Vec3f& target, float speed, float radius);
/// A turn rate of exactly -1 takes the species' "turnSpeed".
void turnToMission(AIDispatch* dispatch, kesh::Vec3f target, float turnRate);
void turnToHeadingMission(AIDispatch* dispatch, float heading);
void warpToPointMission(AIDispatch* dispatch, const kesh::Vec3f& point, vorn::Cell* cell, const kesh::Quat4f& orient);
/// Copies the popsicle into the species, at once or, `deferred`, when the mission is destroyed.
void resizePopsicleMission(AIDispatch* dispatch, const Popsicle& popsicle, bool deferred);

// Named missions; the argument text is described beside each.
/// "name [orient] [walk|crawl]": walks or runs to a locator.
void goToLocatorMission(AIDispatch* dispatch, const char* args);
/// A marker-path name.
void followMission(AIDispatch* dispatch, const char* args);
void preciseFollowMission(AIDispatch* dispatch, const char* args);
/// No argument text.
void recalcNavCellMission(AIDispatch* dispatch, const char* args);
void turn90Mission(AIDispatch* dispatch, const char* args);
void turnMinus90Mission(AIDispatch* dispatch, const char* args);
void turn180Mission(AIDispatch* dispatch, const char* args);
void turnMinus180Mission(AIDispatch* dispatch, const char* args);

}  // namespace game
