/*
 * Works out where a body would end up, by cutting its time into short steps and handing the result
 * of each to the next through `StepParams`. A step first takes on the motion of the ground, then
 * moves vertically, then level, with pushes out of overlaps in between, and last looks for ground.
 * Two kinds of test share the work: a box made from the popsicle finds walls, and vertical
 * segments find floors and ceilings. The step functions are const, so only `probe` changes the
 * object, and it uses up `timeLeft`, which must be set again before another probe.
 */
#include "main/critter/TryMoveInfo.h"

#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/world/Features.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

using plim::CollisionOption;
namespace collision = plim::collision;

constexpr float kMaxStep = 1.0f / 60.0f;
// `probeStep` divides by the length of the step, so a tiny remainder left by rounding must not
// become a step of its own.
constexpr float kShortestStep = 1.0f / 600.0f;
/// Velocity components smaller than this are taken as rest.
constexpr float kRestSpeed = 0.0001f;
/// The cosine of 105 degrees: a move that meets a wall at less than 15 degrees is mirrored off it.
constexpr float kGrazingCosine = -0.258819f;
// The length of one push for a mover that is not a critter.
constexpr float kDefaultPushStep = 1.0f / 12.0f;
constexpr int kMaxPushes = 4;

kesh::DebugOption walkThroughWalls("walk through walls", 0, 0, 2);

const kesh::DebugOption& drawPopsicles() {
    static kesh::DebugOption option("draw critter popsicles", 0, 0, 2);
    return option;
}

// The box looks for walls only. If floors counted, the ground underfoot could block a level move.
const kesh::Flags<CollisionOption> kBoxOptions =
    CollisionOption::GatherAll | CollisionOption::SkipFloors | CollisionOption::SkipCeilings;

/// Whether the popsicle at `at` overlaps something that `move` does not lead out of; `normal` gets its normal.
bool blocked(const TryMoveInfo& info, const kesh::Vec3f& at, const kesh::Vec3f& move, std::uint32_t mask,
             kesh::Vec3f& normal) {
    vorn::SimCollisionResult result;
    // `normal` is left as it was when nothing blocks, so callers may read it only after a true
    // answer.
    if (isPositionClear(at, move, info.popsicle, info.thing, mask, result))
        return false;
    normal = result.normal;
    return true;
}

// Speeds are worked out from differences of positions and carry rounding noise. `findGround`
// compares each component with exactly 0, and without this a body at rest would keep renewing its
// contact point.
kesh::Vec3f zeroRest(kesh::Vec3f v) {
    for (int axis = 0; axis < 3; ++axis)
        if (std::fabs(v[axis]) < kRestSpeed)
            v[axis] = 0;
    return v;
}

}  // namespace

// The ground, the flags and the mask keep their defaults; a caller that wants them otherwise sets
// them before `probe`.
TryMoveInfo::TryMoveInfo(Critter& critter, const kesh::Vec3f& velocity, float seconds)
    : thing(&critter), zRadius(critter.bodyZRadius()), timeLeft(seconds), position(critter.getPosition()),
      velocity(velocity), popsicle(critter.getSpecies().popsicle) {}

void TryMoveInfo::probe() {
    if (onNavMesh)
        mask |= collision::kSkipLevel;
    if (ignoreCritters)
        mask |= collision::kSkipCritters;

    // The outputs start as copies of the inputs, so a probe too short for any step, such as one of
    // 0.001 s, gives back position, velocity and ground unchanged.
    StepParams step;
    step.velocity = velocity;
    step.position = position;
    step.groundIn = ground;
    step.groundOut = ground;
    step.groundLocal = groundLocal;
    step.velocityOut = velocity;
    step.positionOut = position;
    // A probe that runs no step found no ground under it.
    step.groundPoint = kesh::Vec3f::zero;
    step.groundNormal = kNoGroundNormal;
    step.groundType = {};

    // A probe of 0.04 s makes two steps of 1/60 s and one of about 0.0067 s.
    while (timeLeft > kShortestStep) {
        step.dt = std::min(kMaxStep, timeLeft);
        timeLeft -= step.dt;
        probeStep(&step);
        step.velocity = step.velocityOut;
        step.position = step.positionOut;
        step.groundIn = step.groundOut;
    }

    resultPosition = step.positionOut;
    resultVelocity = step.velocityOut;
    ground = step.groundOut;
    groundLocal = step.groundLocal;
    groundPoint = step.groundPoint;
    groundNormal = step.groundNormal;
    groundType = step.groundType;
}

void TryMoveInfo::probeStep(StepParams* step) const {
    const float dt = step->dt;
    kesh::Vec3f platformVelocity;
    // Only ground with the obstacle feature carries the mover. Its velocity is taken at the
    // contact point, found from `groundLocal`, and not for the thing as a whole.
    if (step->groundIn && step->groundIn->hasAnyFeature(vorn::feature::kObstacle))
        platformVelocity = step->groundIn->getPointVelocity(step->groundIn->localToWorld(step->groundLocal));

    kesh::Vec3f start = step->position;
    // Ground that rises faster than the mover, or sinks more slowly, takes it along by shifting
    // the start. On ground rising at 2, a mover at -1 is lifted, while one jumping at 4 is not. As
    // the shift is in the start, it does not count as speed of the mover.
    if (platformVelocity.z * dt > step->velocity.z * dt)
        start.z += platformVelocity.z * dt;
    // The vertical part has been dealt with above; left in, it would be added again to `move`.
    platformVelocity.z = 0;

    const kesh::Vec3f move = (step->velocity + platformVelocity) * dt;
    kesh::Vec3f newPosition = start;
    if (move.z != 0)
        newPosition.z += verticalMove(start, move.z);

    kesh::Vec3f offset;
    resolvePenetrations(newPosition, offset);
    // Start and end are pushed alike, so that the push does not show up as velocity below.
    start += offset;
    newPosition += offset;

    if (move.x != 0 || move.y != 0) {
        kesh::Vec3f achieved;
        attemptMove(newPosition, move.horizontal(), achieved);
        newPosition += achieved;
    }
    // The ground's level motion is taken out again: a mover at 3 along x on a platform at 1 covers
    // 4 and gets back 3.
    step->velocityOut = zeroRest((newPosition - start) / dt - platformVelocity.horizontal());

    // Needs `velocityOut`, which decides the parts of the contact point that are renewed. The push
    // that follows is level, so the height found here is still used after it.
    const kesh::Vec3f groundOffset = findGround(newPosition, step);
    resolvePenetrations(newPosition, offset);
    newPosition += offset;
    step->positionOut = snapToGround ? newPosition + groundOffset : newPosition;

    if (drawPopsicles())
        popsicle.debugDraw(step->positionOut, {1, 0, 0, 1});
}

/// The part of the vertical move `rise` that the body can make from `from` before it meets something.
float TryMoveInfo::verticalMove(const kesh::Vec3f& from, float rise) const {
    // The segment starts at the trailing end of the body and so covers the whole body as well as
    // the move. Something met within the body's own length leaves no move at all.
    kesh::Vec3f bottom = from - kesh::Vec3f{0, 0, zRadius};
    kesh::Vec3f top = from + kesh::Vec3f{0, 0, zRadius};
    kesh::Vec3f segmentFrom = rise > 0 ? bottom : top;
    kesh::Vec3f segmentTo = rise > 0 ? top + kesh::Vec3f{0, 0, rise} : bottom + kesh::Vec3f{0, 0, rise};

    vorn::SimCollisionResult hit;
    hit.asker = thing;
    // Other critters neither stop a vertical move here nor serve as ground in `findGround`.
    if (!zTest(thing, segmentFrom, segmentTo, mask | collision::kSkipCritters, &hit))
        return rise;
    const float length = std::fabs(segmentTo.z - segmentFrom.z);
    const float tPrime = hit.time - 2.0f * zRadius / length;
    return tPrime > 0.000001f ? tPrime * rise : 0.0f;
}

/// Fills the step's ground from a test round the feet at `at`; answers the offset that puts the feet on it.
kesh::Vec3f TryMoveInfo::findGround(const kesh::Vec3f& at, StepParams* step) const {
    // The test starts above the feet, to find ground that they have sunk into, and ends a little
    // below them. A `zRadius` of 1 gives 0.75 up and 0.1 down; one of 0.4 gets the minimum of 0.5
    // up.
    const float up = std::max(0.5f, 0.75f * zRadius);
    const float down = std::max(0.1f, 0.1f * zRadius);
    vorn::SimCollisionResult hit;
    hit.asker = thing;
    hit.options = CollisionOption::SkipCeilings;
    const kesh::Vec3f from = at + kesh::Vec3f{0, 0, -zRadius + up};
    const kesh::Vec3f to = at + kesh::Vec3f{0, 0, -zRadius - down};
    if (!zTest(thing, from, to, mask | collision::kSkipCritters, &hit) || !hit.hitThing) {
        // `groundLocal` keeps its old value. In a later step any ground found differs from null,
        // so all of it is then replaced.
        step->groundOut = nullptr;
        step->groundPoint = kesh::Vec3f::zero;
        step->groundNormal = kNoGroundNormal;
        step->groundType = {};
        return kesh::Vec3f::zero;
    }

    step->groundOut = hit.hitThing;
    step->groundPoint = hit.point;
    step->groundNormal = hit.normal;
    step->groundType = hit.groundType;
    // Standing still keeps the contact point, so that a moving platform carries the mover without drift. A point kept
    // from other ground, or from none, lies in another frame: new ground takes the whole contact point.
    const kesh::Vec3f local = hit.hitThing->worldToLocal(hit.point);
    for (int axis = 0; axis < 3; ++axis)
        if (step->velocityOut[axis] != 0 || hit.hitThing != step->groundIn)
            step->groundLocal[axis] = local[axis];
    return hit.point + kesh::Vec3f{0, 0, zRadius} - at;
}

void TryMoveInfo::attemptMove(const kesh::Vec3f& from, const kesh::Vec3f& move, kesh::Vec3f& achieved) const {
    achieved = kesh::Vec3f::zero;
    if (move == kesh::Vec3f::zero || (walkThroughWalls && thing && vorn::g_sim && thing == vorn::g_sim->activePlayer)) {
        achieved = move;
        return;
    }
    kesh::Vec3f normal;
    if (!blocked(*this, from, move, mask, normal)) {
        achieved = move;
        return;
    }
    // A normal that points straight up or down has no level part and gives no wall to slide along,
    // so nothing is achieved.
    const kesh::Vec3f wall = normal.horizontal().normalized();
    if (wall == kesh::Vec3f::zero)
        return;
    const float c = kesh::dot(move.normalized(), wall);
    const float into = kesh::dot(move, wall);
    // Taking away the part that leads into the wall leaves a slide: with normal (0, 1), a move of
    // (3, -4) becomes (3, 0). A grazing move has that part turned round, so (5, -1), with a cosine
    // of about -0.2, becomes (5, 1). That leads away from the wall, which `isPositionClear`
    // accepts even while the box still overlaps it.
    const kesh::Vec3f candidate = (c < 0 && c > kGrazingCosine) ? move - wall * (2.0f * into) : move - wall * into;
    // There is only one second try. If another wall blocks the slide, as in a corner, `achieved`
    // stays zero.
    if (!blocked(*this, from, candidate, mask, normal))
        achieved = candidate;
}

void TryMoveInfo::resolvePenetrations(const kesh::Vec3f& at, kesh::Vec3f& offset) const {
    offset = kesh::Vec3f::zero;
    float stepLength = kDefaultPushStep;
    // One push is as far as the critter runs in a full step. The default run speed of 5 gives
    // 1/12, the same as for other things.
    if (const Critter* critter = thing ? thing->isCritter() : nullptr)
        stepLength = critter->getSpecies().runSpeed * kMaxStep;

    const std::uint32_t pushMask = mask & ~collision::kCamera;
    // The limit ends the loop when pushes do not clear the overlap, as between two close walls.
    // What is left is tried again by the next call.
    for (int i = 0; i < kMaxPushes; ++i) {
        kesh::Vec3f normal;
        // With a move of zero every overlap counts as blocked. A zero normal shows no way out, so
        // the offset gathered so far stands.
        if (!blocked(*this, at + offset, kesh::Vec3f::zero, pushMask, normal) || normal == kesh::Vec3f::zero)
            return;
        kesh::Vec3f achieved;
        attemptMove(at, normal.horizontal().normalized() * stepLength, achieved);
        if (achieved == kesh::Vec3f::zero)
            return;
        offset += achieved;
    }
}

bool isPositionClear(const kesh::Vec3f& position, const kesh::Vec3f& move, const Popsicle& popsicle,
                     const vorn::Thing* ignored, std::uint32_t mask, vorn::SimCollisionResult& result) {
    kesh::BoundingBox box;
    popsicle.getPopsicleBounds(position + move, box);
    result.asker = ignored;
    result.options = kBoxOptions;
    if (!vorn::g_sim->thingTree->collideBoxMultiple(ignored, box, mask, &result))
        return true;
    // Lets a body that is already inside something leave it. With normal (1, 0, 0), a move along
    // +x passes, while one along y gives 0 and is blocked.
    return kesh::dot(move, result.normal) > 0;
}

bool zTest(const vorn::Thing* thing, const kesh::Vec3f& from, const kesh::Vec3f& to, std::uint32_t mask,
           vorn::SimCollisionResult* result) {
    // A null `thing` goes straight to the tree, as does one that is not a critter.
    if (const Critter* critter = thing ? thing->isCritter() : nullptr)
        return critter->zProbe(from, to, mask, result);
    return vorn::g_sim->thingTree->collideSegment(thing, from, to, mask, result);
}

}  // namespace game
