/*
 * Steers a character in the horizontal plane by adding up separate influences: territory edge,
 * walls, other things and the player. Each influence is a rule that returns either a
 * `HeadingPush`, a heading with an urgency, or a change of velocity, and `calculateMovement` has
 * an overload for each form that updates heading, direction, speed and velocity together.
 * `constrainMovementToTerritory` corrects the resulting velocity, so it has to run after them. The
 * player rules read a stored distance, so `trackPlayer` or `trackPlayer3D` must run before them in
 * each tick.
 */
#include "main/ai/Boid.h"

#include "elem/gorel/DebugLines.h"
#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/world/AIPath.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/nav/Cell.h"
#include "main/objects/CritterGeneratorNode.h"

#include <algorithm>
#include <cfloat>

namespace game {

namespace {

// A probe that still leaves a cell after this many is taken as clear.
constexpr int kMaxProbeCells = 100;

kesh::DebugOption drawTerritory("draw critter territory", 0, 0, 2);

kesh::Vec2f forwardOf(float heading) {
    return vorn::coords::forwardAxis(heading, 0).xy();
}

}  // namespace

void HeadingPush::compile(HeadingPush other) {
    if (other.urgency == 0)
        return;
    urgency += other.urgency;
    // Urgencies of opposite sign can cancel out, so the sum is tested before dividing by it.
    if (urgency != 0)
        heading = wrapAngle(heading + wrapAngle(other.heading - heading) * other.urgency / urgency);
}

AIBoidControl::AIBoidControl(AIDispatch* owner, vorn::AIPath* path, HenchmenControl* henchmen)
    : henchmen(henchmen), direction(forwardOf(0)), wallHeading(FLT_MAX) {
    setDispatch(owner);
    Critter& self = *owner->getCritter();
    // The path is preferred, then the generator. With neither, the centre is the present position
    // and the radius is set to -1.
    if (!setTerritoryFromPath(path) && !setTerritoryFromGenerator(self.getGenerator())) {
        territoryCentre = self.getPosition();
        territoryRadius = -1;
    }
    const vorn::ConfigTable& table = self.getSpecies().configTable;
    maxUrgency = table.getFloat("maxUrgency", 60.0f);
    avoidDistance = table.getFloat("avoidDistance", 2.0f);
    lookAheadTime = table.getFloat("lookAheadTime", 1.0f);
    // This falls back to `avoidDistance`, so that value has to be read first.
    territoryDetectDistance = table.getFloat("territoryDetectDistance", avoidDistance);
}

// The territory is the circle whose diameter runs from the first to the last path point; points
// between them are ignored. Ends at x 0 and x 10 give a centre at 5 and a radius of 5.
bool AIBoidControl::setTerritoryFromPath(vorn::AIPath* path) {
    if (!path || path->numPathPoints() < 2)
        return false;
    kesh::Vec3f first = path->getPathPoint(0).position;
    kesh::Vec3f last = path->getPathPoint(path->numPathPoints() - 1).position;
    territoryCentre = (first + last) * 0.5f;
    territoryRadius = (last - first).length() * 0.5f;
    return true;
}

bool AIBoidControl::setTerritoryFromGenerator(CritterGeneratorNode* generator) {
    if (!generator)
        return false;
    territoryCentre = generator->getWorldPosition();
    territoryRadius = generator->attr(CritterGeneratorNode::CritterRange);
    return true;
}

// Turns the urgency allowed per second into a share for one tick: 60 at 30 ticks a second is 2. A
// rate of 0 gives 0 and avoids the division.
float AIBoidControl::urgencyPerTick() const {
    float rate = tickRate();
    return rate > 0 ? maxUrgency / rate : 0.0f;
}

kesh::Vec2f AIBoidControl::position() const {
    return critter()->getPosition().xy();
}

void AIBoidControl::setHeading(float newHeading) {
    heading = wrapAngle(newHeading);
    direction = forwardOf(heading);
}

void AIBoidControl::setVelocity(float newSpeed) {
    speed = newSpeed;
    velocity = direction * speed;
}

// The species' turn speed is in degrees per second and the result in radians per tick: 180 at 30
// ticks a second allows 6 degrees, about 0.105.
float AIBoidControl::getMaxTurn() const {
    float rate = tickRate();
    return rate > 0 ? kesh::degToRad(dispatch->getSpecies().turnSpeed) / rate : 0.0f;
}

void AIBoidControl::calculateMovement(const HeadingPush& push) {
    // The urgency only decides whether to turn at all; how far is limited by `getMaxTurn`.
    if (push.urgency != 0) {
        heading = calcTurnToHeading(heading, push.heading, getMaxTurn());
        direction = forwardOf(heading);
    }
    float maxSpeed = getMaxSpeed();
    float limit = urgencyPerTick();
    float change = maxSpeed != 0 ? (getTargetSpeed() - speed) / maxSpeed : 0.0f;
    speed += std::clamp(change, -limit, limit);
    velocity = direction * speed;
}

// Limits twice: the change is shortened to what one tick allows, keeping its direction, and the
// resulting velocity is then cut to the maximum speed.
void AIBoidControl::calculateMovement(kesh::Vec2f change) {
    float maxSpeed = getMaxSpeed();
    float limit = urgencyPerTick() * maxSpeed;
    if (change.lengthSquared() > limit * limit)
        change = change.normalized() * limit;
    velocity += change;
    speed = velocity.length();
    if (speed > maxSpeed) {
        velocity = velocity.normalized() * maxSpeed;
        speed = maxSpeed;
    }
    // A velocity of zero has no heading, so a stopped character keeps its last one.
    if (speed > 0) {
        heading = vorn::coords::heading(velocity);
        direction = forwardOf(heading);
    }
}

// Predicts the position one tick ahead and, if it lies outside the circle, redirects the velocity
// to the nearest point on the edge, to be reached in exactly one tick. With radius 10, a character
// at 9.5 heading for 12 in a tick of 0.1 seconds gets speed 5 and stops at 10. The turn and speed
// limits are not applied here.
void AIBoidControl::constrainMovementToTerritory() {
    if (!hasTerritory())
        return;
    float dt = tickSeconds();
    kesh::Vec2f centre = territoryCentre.xy();
    kesh::Vec2f next = position() + velocity * dt - centre;
    if (drawTerritory)
        gorel::queueDebugSphere(territoryCentre, territoryRadius, kesh::Color4f::RED);
    if (next.length() < territoryRadius || dt <= 0)
        return;
    kesh::Vec2f target = centre + next.normalized() * territoryRadius;
    kesh::Vec2f toTarget = target - position();
    // Already on the target point, there is no direction to normalise, so only the speed is
    // cleared and the heading stays.
    if (toTarget.lengthSquared() == 0) {
        setVelocity(0);
        return;
    }
    direction = toTarget.normalized();
    speed = toTarget.length() / dt;
    velocity = direction * speed;
    heading = vorn::coords::heading(velocity);
}

HeadingPush AIBoidControl::steerFromTerritoryEdge() const {
    if (!hasTerritory() || territoryDetectDistance == 0)
        return {};
    kesh::Vec2f toCentre = territoryCentre.xy() - position();
    // Rises from 0 at the detect distance inside the edge to 1 on the edge, and further outside
    // it. With radius 10 and detect distance 2, a distance of 8 from the centre gives 0, 9 gives
    // 0.5 and 11 gives 1.5, before the limit for one tick.
    float urgency = 1 - (territoryRadius - toCentre.length()) / territoryDetectDistance;
    if (drawTerritory)
        gorel::queueDebugSphere(territoryCentre, territoryRadius - territoryDetectDistance, kesh::Color4f::BLUE);
    if (urgency <= 0)
        return {};
    return {vorn::coords::heading(toCentre), std::min(urgency, urgencyPerTick())};
}

kesh::Vec2f AIBoidControl::stayInTerritory() const {
    if (!hasTerritory() || territoryDetectDistance == 0)
        return {};
    kesh::Vec2f toCentre = territoryCentre.xy() - position();
    float distance = toCentre.length();
    float urgency = 1 - (territoryRadius - distance) / territoryDetectDistance;
    if (urgency <= 0)
        return {};
    urgency = std::min(urgency, urgencyPerTick());
    // At the exact centre there is no direction back to it, so the push goes against the present
    // direction. This needs a detect distance larger than the radius.
    return distance == 0 ? -direction * urgency : toCentre / distance * urgency;
}

kesh::Vec2f AIBoidControl::avoidThing(const vorn::Thing* thing) const {
    if (!thing || thing == critter() || avoidDistance <= 0)
        return {};
    kesh::Vec3f d = thing->getCellPosition() - critter()->getPosition();
    float distance = d.length();
    if (distance > avoidDistance)
        return {};
    // Falls linearly with distance: with `avoidDistance` 2, a thing 0.5 away pushes with 0.75 of
    // the tick's urgency.
    float urgency = (1 - distance / avoidDistance) * urgencyPerTick();
    return distance == 0 ? -direction * urgency : -d.xy().normalized() * urgency;
}

HeadingPush AIBoidControl::steerFromThing(const vorn::Thing* thing) const {
    if (!thing || thing == critter() || avoidDistance <= 0)
        return {};
    kesh::Vec3f d = thing->getCellPosition() - critter()->getPosition();
    float distance = d.length();
    if (distance > avoidDistance)
        return {};
    if (distance == 0)
        return {wrapAngle(-heading), 1};
    return {vorn::coords::heading(-d), (1 - distance / avoidDistance) * urgencyPerTick()};
}

// Pulls with the tick's full urgency at whatever distance, so it does not ease off near the point.
kesh::Vec2f AIBoidControl::headForPoint(const kesh::Vec2f& point) const {
    return (point - position()).normalized() * urgencyPerTick();
}

// Pushes along the present direction by the missing fraction of the maximum speed, and against it
// when too fast. At speed 1 with target 3 and maximum 4 the push is 0.5, if the tick's limit
// allows it.
kesh::Vec2f AIBoidControl::cruise() const {
    float maxSpeed = getMaxSpeed();
    float limit = urgencyPerTick();
    float change = maxSpeed != 0 ? (getTargetSpeed() - speed) / maxSpeed : 0.0f;
    return direction * std::clamp(change, -limit, limit);
}

// Walks from cell to cell along the line that the present velocity covers in `lookAheadTime`. A
// side with no neighbour, or with one outside the character's nav mask, is a wall; a line that
// ends inside a cell is clear. Without a nav cell the result is clear too.
AIBoidControl::WallProbe AIBoidControl::probeWalls() const {
    WallProbe probe;
    const Critter& self = *critter();
    const nav::Cell* cell = self.navCell;
    if (!cell)
        return probe;
    nav::TypeMask mask = self.getNavAttributes();
    kesh::Vec2f from = position();
    kesh::Vec2f to = from + velocity * lookAheadTime;
    const nav::Cell* previous = nullptr;
    for (int walked = 0; walked < kMaxProbeCells; ++walked) {
        nav::CELL_SIDE side = plim::nav::SIDE_NONE;
        kesh::Vec2f crossing;
        if (cell->findPathThruCell(from, to, side, &crossing, previous) != nav::Trace::Leaves ||
            side == plim::nav::SIDE_NONE)
            return probe;
        const nav::Cell* next = cell->getNeighbor(side);
        if (!next || !next->isIn(mask)) {
            probe.blocked = true;
            probe.wall = cell->getEdge(side);
            probe.hitPoint = crossing;
            return probe;
        }
        previous = cell;
        cell = next;
    }
    return probe;
}

// Gives 1 at the wall and 0 at the end of the look-ahead: speed 4 over 1 second with a wall 1 unit
// away gives 0.75. A standing character has no reach and gets 0.
float AIBoidControl::closenessTo(const WallProbe& probe) const {
    float reach = speed * lookAheadTime;
    return reach > 0 ? 1 - (probe.hitPoint - position()).length() / reach : 0.0f;
}

// Keeps nine tenths of the last push and adds a tenth of the new one, so the push builds up and
// fades over several ticks. Each call changes the stored value, so a second call in one tick would
// speed this up.
kesh::Vec2f AIBoidControl::avoidWalls() const {
    WallProbe probe = probeWalls();
    if (!probe.blocked) {
        wallAvoid = wallAvoid * 0.9f;
        return wallAvoid;
    }
    kesh::Vec2f n = probe.wall.normalized();
    kesh::Vec2f normal{n.y, -n.x};
    // An edge has two perpendiculars; the one pointing against the direction of travel is the one
    // that leads away from the wall.
    if (dot(direction, normal) > 0)
        normal = -normal;
    wallAvoid = wallAvoid * 0.9f + normal * (0.1f * closenessTo(probe) * urgencyPerTick());
    return wallAvoid;
}

HeadingPush AIBoidControl::steerFromWalls() const {
    WallProbe probe = probeWalls();
    if (!probe.blocked) {
        wallUrgency = 0;
        return {};
    }
    float closeness = closenessTo(probe);
    HeadingPush push{vorn::coords::heading(kesh::Vec2f{probe.wall.y, -probe.wall.x}), closeness};
    if (wallUrgency == 0) {
        wallHeading = push.heading;
        wallUrgency = push.urgency;
        return push;
    }
    // While the same wall stays ahead, the remembered urgency can rise but not fall.
    if (wallHeading == push.heading) {
        wallUrgency = std::max(wallUrgency, closeness);
        return {wallHeading, wallUrgency};
    }
    // Another wall gets only the share the remembered one leaves. With 0.7 remembered, the new
    // wall counts for at most 0.3, both are merged, and the memory drops to 0.6. The remembered
    // heading is replaced only after that reaches 0, so a corner does not flip the steering from
    // tick to tick.
    push.urgency = std::min(push.urgency, 1 - wallUrgency);
    push.compile({wallHeading, wallUrgency});
    wallUrgency = std::max(0.0f, wallUrgency - 0.1f);
    return push;
}

AIPlayerTrackingBoid::AIPlayerTrackingBoid(AIDispatch* owner, vorn::AIPath* path, HenchmenControl* henchmen)
    : AIBoidControl(owner, path, henchmen), playerDistance(FLT_MAX) {
    trackingDistance = owner->getSpecies().configTable.getFloat("trackingDistance", 6.0f);
}

// `FLT_MAX` stands both for no player and for one beyond `trackingDistance`, so the rules below
// need a single comparison.
void AIPlayerTrackingBoid::trackPlayer() {
    const Critter* player = controlledChild();
    if (!player) {
        playerDistance = FLT_MAX;
        return;
    }
    toPlayer = player->getPosition().xy() - position();
    float distance = toPlayer.length();
    playerDistance = distance <= trackingDistance ? distance : FLT_MAX;
}

void AIPlayerTrackingBoid::trackPlayer3D() {
    const Critter* player = controlledChild();
    if (!player) {
        playerDistance = FLT_MAX;
        return;
    }
    const Critter& self = *critter();
    toPlayer = player->getPosition().xy() - position();
    float z = self.getPosition().z;
    float band = self.bodyZRadius();
    // The height difference counts only beyond a band around the player's height. With the
    // character at 0, the player at 5 and a band of 2, the rise is 3; inside the band it is 0.
    float rise = std::clamp(z, player->getPosition().z - band, player->getPosition().z + band) - z;
    float distance = std::sqrt(toPlayer.lengthSquared() + rise * rise);
    playerDistance = distance <= trackingDistance ? distance : FLT_MAX;
}

HeadingPush AIPlayerTrackingBoid::steerFromPlayer() const {
    if (playerDistance > trackingDistance || trackingDistance <= 0)
        return {};
    float away = playerDistance == 0 ? heading : vorn::coords::heading(-toPlayer);
    return {away, 1 - playerDistance / trackingDistance};
}

kesh::Vec2f AIPlayerTrackingBoid::avoidPlayer() const {
    if (playerDistance > trackingDistance || trackingDistance <= 0)
        return {};
    float urgency = (1 - playerDistance / trackingDistance) * urgencyPerTick();
    return playerDistance == 0 ? -direction * urgency : -toPlayer.normalized() * urgency;
}

// Mirrors `v` at a surface with normal `n`, which must have length 1: (1, -1) with normal (0, 1)
// becomes (1, 1).
kesh::Vec2f getReflection(kesh::Vec2f v, kesh::Vec2f n) {
    return v - n * (2 * dot(v, n));
}

// Returns the perpendicular of `side` that does not point along `v`. It keeps the length of
// `side`, so it must be normalised before it serves `getReflection` unless `side` has length 1.
kesh::Vec2f getInwardNormal(kesh::Vec2f v, kesh::Vec2f side) {
    kesh::Vec2f normal{side.y, -side.x};
    return dot(v, normal) > 0 ? -normal : normal;
}

}  // namespace game
