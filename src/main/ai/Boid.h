// Boid steering for creatures that roam: heading pushes and velocity changes summed each tick within limits.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "main/ai/AIMission.h"

namespace vorn {
class AIPath;
class Thing;
}  // namespace vorn

namespace game {

class CritterGeneratorNode;
class HenchmenControl;

/// A wish to face `heading` (radians, in [-pi, pi)) with some urgency; 0 is no wish.
struct HeadingPush {
    float heading = 0;
    float urgency = 0;

    /// Blends `other` in by urgency, the short way round; the urgencies add.
    void compile(HeadingPush other);
};

/// The kinematics, territory and steering terms of a boid, in the ground plane. Derived behaviours supply the target
/// and maximum speeds and combine the terms in their `update`. Urgencies and velocity changes are per tick.
class AIBoidControl : public AIMission {
public:
    AIBoidControl(AIDispatch* dispatch, vorn::AIPath* path, HenchmenControl* henchmen);

    /// The midpoint of the path's ends, and half their distance; false for fewer than two points.
    bool setTerritoryFromPath(vorn::AIPath* path);
    /// False for a null generator.
    bool setTerritoryFromGenerator(CritterGeneratorNode* generator);

    void setHeading(float newHeading);
    void setVelocity(float newSpeed);
    /// Turns by at most `getMaxTurn()` towards the push and eases the speed towards the target.
    void calculateMovement(const HeadingPush& push);
    /// Adds the change, shortened to the per-tick limit, and keeps the speed below the maximum.
    void calculateMovement(kesh::Vec2f change);
    /// Pulls a step that would leave the territory back onto its edge.
    void constrainMovementToTerritory();

    virtual float getTargetSpeed() const = 0;
    virtual float getMaxSpeed() const = 0;
    /// Radians per tick.
    virtual float getMaxTurn() const;

    HeadingPush steerFromThing(const vorn::Thing* thing) const;
    HeadingPush steerFromWalls() const;
    HeadingPush steerFromTerritoryEdge() const;
    kesh::Vec2f avoidThing(const vorn::Thing* thing) const;
    kesh::Vec2f gravitateToThing(const vorn::Thing* thing) const { return -avoidThing(thing); }
    kesh::Vec2f avoidWalls() const;
    kesh::Vec2f stayInTerritory() const;
    kesh::Vec2f headForPoint(const kesh::Vec2f& point) const;
    kesh::Vec2f cruise() const;

    float getSpeed() const { return speed; }
    float getHeading() const { return heading; }
    const kesh::Vec2f& getVelocity2() const { return velocity; }
    bool hasTerritory() const { return territoryRadius >= 0; }

protected:
    struct WallProbe {
        bool blocked = false;
        kesh::Vec2f wall;  ///< along the side that blocks, in the cell's winding
        kesh::Vec2f hitPoint;
    };
    WallProbe probeWalls() const;
    float closenessTo(const WallProbe& probe) const;
    /// The per-tick cap of urgencies and velocity changes.
    float urgencyPerTick() const;
    kesh::Vec2f position() const;

    HenchmenControl* henchmen;
    kesh::Vec3f territoryCentre;
    float territoryRadius = -1;
    float avoidDistance;
    float lookAheadTime;
    float territoryDetectDistance;
    float maxUrgency;
    float speed = 0;
    float heading = 0;
    kesh::Vec2f velocity;
    kesh::Vec2f direction;
    mutable float wallHeading;
    mutable float wallUrgency = 0;
    mutable kesh::Vec2f wallAvoid;
};

/// A boid that also follows or flees the player; call `trackPlayer` or `trackPlayer3D` each tick first.
class AIPlayerTrackingBoid : public AIBoidControl {
public:
    AIPlayerTrackingBoid(AIDispatch* dispatch, vorn::AIPath* path, HenchmenControl* henchmen);

    void trackPlayer();
    /// Also counts the height by which the boid is outside the player's height band.
    void trackPlayer3D();
    HeadingPush steerFromPlayer() const;
    kesh::Vec2f avoidPlayer() const;
    kesh::Vec2f gravitateToPlayer() const { return -avoidPlayer(); }

protected:
    float trackingDistance;
    kesh::Vec2f toPlayer;
    float playerDistance;
};

/// `v` reflected about the unit normal `n`.
kesh::Vec2f getReflection(kesh::Vec2f v, kesh::Vec2f n);
/// A perpendicular of `side` turned to face against `v`.
kesh::Vec2f getInwardNormal(kesh::Vec2f v, kesh::Vec2f side);

}  // namespace game
