/*
 * Turns movement requests into mission objects pushed onto an AIDispatch; a mission's update()
 * does its work tick by tick or pushes a smaller mission, and its FrameResult says whether it goes
 * on. Following a marker path or a mesh route pushes one straight walk per leg and resumes from
 * its own state when that leg is over. The walks steer but leave the animation to their callers.
 * The names registered here lead to functions that take an argument string and push missions in
 * the same way.
 */
#include "main/ai/MovementMissions.h"

#include "elem/gorel/DebugLines.h"
#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/world/AIPath.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/MissionArgs.h"
#include "main/ai/Turning.h"
#include "main/ai/WendleAIBase.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/nav/Cell.h"
#include "main/nav/Mesh.h"
#include "main/nav/Path.h"

#include <algorithm>
#include <cmath>

namespace game {

using kesh::FrameResult;
using namespace critteranim;

namespace {

// Cells that a character may cross only when it asks to keep clear of danger.
constexpr float kJumpFallAcceleration = 40.0f;

kesh::DebugOption showJumpPath("navigation/show jump-to-point path", 0, 0, 2);

// Stays squared, so compare it with squared distances only.
float horizontalDistanceSq(const kesh::Vec3f& a, const kesh::Vec3f& b) {
    return (a.xy() - b.xy()).lengthSquared();
}

float speciesTurnSpeed(AIDispatch* dispatch, float turnRate) {
    return turnRate < 0 ? dispatch->getSpecies().turnSpeed : turnRate;
}

// State 0 starts the looping animation once, state 1 pushes the walk to the current point, and
// state 2 steps on when that walk is over. Only a path without points ends the mission.
class SimpleFollowMission : public AIMission {
public:
    SimpleFollowMission(vorn::AIPath* path, float tolerance, bool stopIfStuck, bool run, bool ignoreCritters)
        : tolerance(tolerance), path(path), stopIfStuck(stopIfStuck), run(run), ignoreCritters(ignoreCritters) {}

    FrameResult update() override {
        // Read afresh at each update; a count of 0 must leave before the `%` below divides by it.
        int count = path->numPathPoints();
        if (count == 0)
            return FrameResult::Pop;
        const Species& species = dispatch->getSpecies();
        switch (state) {
        case 0:
            dispatch->setAnim(run ? Run : Walk, kPlayLoop);
            state = 1;
            [[fallthrough]];
        case 1:
            walkToPointMission(
                dispatch, path->getPathPoint(index % count).position, run ? species.runSpeed : species.walkSpeed,
                run ? species.runAnimSpeed : species.walkAnimSpeed, tolerance,
                {.stopIfStuck = stopIfStuck, .ignoreCritters = ignoreCritters, .turnRate = species.turnSpeed});
            state = 2;
            return FrameResult::RunAgain;
        default:
            // With 4 points the index goes 0, 1, 2, 3 and then (3 + 1) % 4 = 0. A walk that ended
            // stuck counts as done too.
            index = (index + 1) % count;
            state = 1;
            return FrameResult::RunAgain;
        }
    }

private:
    float tolerance;
    int index = 0;
    // A bare pointer read at each update, so the path must outlive the mission.
    vorn::AIPath* path;
    bool stopIfStuck;
    bool run;
    bool ignoreCritters;
};

class NavigateToPointMission : public AIMission {
public:
    NavigateToPointMission(const kesh::Vec3f& target, nav::Cell* goalCell, float speed, float turnRate, float animSpeed,
                           float radius, bool ignoreCritters, bool avoidUnsafe)
        : target(target), goalCell(goalCell), speed(speed), turnRate(turnRate), animSpeed(animSpeed),
          radiusSq(radius * radius), ignoreCritters(ignoreCritters), avoidUnsafe(avoidUnsafe) {}

    FrameResult update() override {
        Critter& self = *critter();
        // The route is built at the first update, not at the push; if that fails, the mission ends
        // without a step.
        if (state == 0) {
            if (!self.buildNavPath(goalCell, target, avoidUnsafe ? nav::maskOf(nav::CellType::Unsafe) : 0))
                return FrameResult::Pop;
            state = 1;
        }
        nav::Path* path = self.getNavPath();
        if (!path || !self.navCell || !path->isBuilt())
            return FrameResult::Pop;
        path->setFurthestReachablePosn(self.navCell, self.getPosition().xy(), self.getCollisionRadius(),
                                       self.getNavAttributes());
        // The walk is pushed before the test, so the leg past `last` is walked too. With last at
        // 2, a current of 2 pushes a walk and runs again; a current of 3 pushes the final walk and
        // ends this mission.
        walkToNextPoint(*path);
        if (path->current > path->last)
            return FrameResult::Pop;
        ++path->current;
        return FrameResult::RunAgain;
    }

protected:
    // A leg gives up when it stops getting nearer, so a blocked critter comes back to update() and
    // tries the next point instead of pressing on for ever.
    virtual void walkToNextPoint(const nav::Path& path) {
        walkToPointMission(dispatch, path.getPoint(path.current), speed, animSpeed, std::sqrt(radiusSq),
                           {.stopIfStuck = true, .ignoreCritters = ignoreCritters, .turnRate = turnRate});
    }

    kesh::Vec3f target;
    nav::Cell* goalCell;
    float speed;
    float turnRate;
    float animSpeed;
    float radiusSq;
    bool ignoreCritters;
    bool avoidUnsafe;
};

class NavigateToPointAndOrientMission : public NavigateToPointMission {
public:
    NavigateToPointAndOrientMission(const kesh::Vec3f& target, nav::Cell* goalCell, float speed, float turnRate,
                                    float animSpeed, float radius, float heading, bool ignoreCritters, bool avoidUnsafe)
        : NavigateToPointMission(target, goalCell, speed, turnRate, animSpeed, radius, ignoreCritters, avoidUnsafe),
          heading(heading) {}

protected:
    void walkToNextPoint(const nav::Path& path) override {
        // Only the leg past `last` ends in the heading; earlier ones face their direction of
        // travel.
        if (path.current <= path.last) {
            NavigateToPointMission::walkToNextPoint(path);
            return;
        }
        walkToPointAndOrientMission(
            dispatch, path.getPoint(path.current), speed, animSpeed, std::sqrt(radiusSq), heading,
            {.stopIfStuck = true, .ignoreCritters = ignoreCritters, .turnRate = turnRate, .orientAtEnd = true});
    }

private:
    float heading;
};

// Needs the jump animation to be set before its first update: launch() reads the animation's
// length, and update() picks the way of falling by its id.
class JumpToPointMission : public WendleAIBase {
public:
    explicit JumpToPointMission(const kesh::Vec3f& target) : target(target) {}

    FrameResult update() override {
        Critter& self = *critter();
        const Species& species = dispatch->getSpecies();
        float dt = tickSeconds();
        bool firstTick = state == 0;
        if (firstTick) {
            state = 1;
            launch(self, species);
        }
        if (showJumpPath)
            gorel::queueDebugLine(target, self.getPosition(), kesh::Color4f::RED);

        kesh::Vec3f velocity = dispatch->getVelocity();
        // Taken before this tick's move, so an arrival is noticed one tick later.
        bool reached = hasReached(self.getPosition(), velocity);
        bool onGround;
        int anim = self.getAnimId();
        // During the two jump animations the fall is worked out here: a tick of 0.05 s takes 40 *
        // 0.05 = 2 off velocity.z, except on the first, which keeps the full launch speed. Under
        // other animations tryMoveGravity does the falling.
        if (anim == Jump || anim == JumpStanding) {
            velocity.z = firstTick ? launchSpeedZ : velocity.z - kJumpFallAcceleration * dt;
            onGround = dispatch->tryMove(dt, self.getOrient(), velocity, true, true, false);
        } else {
            onGround = dispatch->tryMoveGravity(self.getOrient(), velocity, true, true, true);
        }

        // Ground alone is not enough, since the critter may touch it at take-off or on the way.
        if (onGround && reached) {
            int landing = dispatch->pickAnim(0x102, Jumpland, false, true);
            startAnimMission(dispatch, landing);
            // Clears the fall but keeps the horizontal speed for whatever moves the critter next.
            kesh::Vec3f landed = dispatch->getVelocity();
            dispatch->setVelocity({landed.x, landed.y, 0});
            return FrameResult::Pop;
        }
        if (dispatch->getVelocity().z < 0 && AIBase::isGroupedAnim(self.getAnimId(), 0x80) &&
            dispatch->animFinished()) {
            unsigned group = self.getHeldThing() ? 0x2084 : 0x2080;
            dispatch->setAnim(dispatch->pickAnim(group, JumpDown, false, true), kPlayOnce);
        }
        return FrameResult::Yield;
    }

private:
    // The horizontal speed is the run speed whatever the distance; only the upward speed adapts.
    // `time` is half the crossing at that speed, or the animation's length if longer: 10 units at
    // runSpeed 5 give 10 / (2 * 5) = 1 s.
    void launch(Critter& self, const Species& species) {
        kesh::Vec2f across = target.xy() - self.getPosition().xy();
        float distance = across.length();
        float duration = self.getBody() ? self.getBody()->getAnimDuration() : 0.0f;
        float time = species.runSpeed > 0 ? std::max(distance / (2 * species.runSpeed), duration) : duration;
        // `time` is a divisor below, so one tick stands in when there is neither run speed nor
        // animation length.
        if (time <= 0)
            time = tickSeconds();
        // Measured from the feet with 2 units to spare: a target 3 above them gives 5, one 4 below
        // gives max(0, -2) = 0.
        float height = std::max(0.0f, target.z - (self.getPosition().z - self.bodyZRadius()) + 2);
        // Solves height = v * time - kGravity * time * time / 2 for v, the speed that has the
        // critter at `height` after `time`. With time 1 and height 5 this is kGravity / 2 + 5.
        launchSpeedZ = time * AIBase::kGravity * 0.5f + height / time;
        kesh::Vec2f run = across.normalized() * species.runSpeed;
        dispatch->setVelocity({run.x, run.y, launchSpeedZ});
    }

    bool hasReached(const kesh::Vec3f& position, const kesh::Vec3f& velocity) const {
        // An axis also counts once it is passed in the direction of travel, so a fast critter
        // cannot step over the goal unnoticed: at 5.2 with goal 5 and speed 3 it is reached,
        // though more than 0.1 away.
        auto axis = [](float at, float goal, float speed) {
            return std::abs(goal - at) <= 0.1f || (speed > 0 && at >= goal) || (speed < 0 && at <= goal);
        };
        return axis(position.x, target.x, velocity.x) || axis(position.y, target.y, velocity.y);
    }

    kesh::Vec3f target;
    float launchSpeedZ = 0;
};

// Heads straight for the target, height included, while there is ground below; at the first gap it
// hands over to a jump and ends.
class WalkOrJumpToPointMission : public WendleAIBase {
public:
    WalkOrJumpToPointMission(const kesh::Vec3f& target, float speed, float radius)
        : target(target), speed(speed), radiusSq(radius * radius) {}

    FrameResult update() override {
        Critter& self = *critter();
        // Measured from the feet, so a target on the floor can come within the radius.
        kesh::Vec3f feet = self.getPosition();
        feet.z -= self.bodyZRadius();
        kesh::Vec3f d = target - feet;
        if (d.lengthSquared() <= radiusSq)
            return FrameResult::Pop;
        kesh::Vec3f velocity = d.normalized() * speed;
        bool aligned;
        kesh::Quat4f orient =
            calcTurnToDirection(self.getOrient(), velocity, dispatch->getSpecies().turnSpeed, aligned);
        dispatch->setVelocity(velocity);
        dispatch->tryMove(tickSeconds(), orient, velocity, true, true, true);

        // Probed after the move and down to 0.25 below the feet, so that a small dip does not set
        // off a jump.
        kesh::Vec3f from = self.getPosition();
        kesh::Vec3f to = from - kesh::Vec3f{0, 0, self.bodyZRadius() + 0.25f};
        vorn::SimCollisionResult hit;
        if (self.zProbe(from, to, plim::collision::kSolidWorld, &hit))
            return FrameResult::Yield;
        jumpToPointMission(dispatch, target);
        return FrameResult::Pop;
    }

private:
    kesh::Vec3f target;
    float speed;
    float radiusSq;
};

class TurnToMission : public AIMission {
public:
    TurnToMission(const kesh::Vec3f& target, float turnRate) : target(target), turnRate(turnRate) {}

    FrameResult update() override {
        Critter& self = *critter();
        kesh::Vec3f d = target - self.getPosition();
        d.z = 0;
        bool aligned = true;
        kesh::Quat4f orient = self.getOrient();
        // Within 0.1 there is no dependable direction to face; `aligned` stays true and the
        // mission ends at once.
        if (d.lengthSquared() > 0.1f * 0.1f)
            orient = calcTurnToDirection(orient, d, turnRate, aligned);
        dispatch->sit(orient);
        return aligned ? FrameResult::Pop : FrameResult::Yield;
    }

private:
    kesh::Vec3f target;
    float turnRate;
};

class TurnToHeadingMission : public AIMission {
public:
    explicit TurnToHeadingMission(float heading) : heading(heading) {}

    FrameResult update() override {
        bool aligned;
        kesh::Quat4f orient =
            calcTurnToHeading(critter()->getOrient(), heading, dispatch->getSpecies().turnSpeed, aligned);
        // Runs on the last tick too, so the finished turn is applied before Pop.
        dispatch->sit(orient);
        return aligned ? FrameResult::Pop : FrameResult::Yield;
    }

private:
    float heading;
};

class WarpToPointMission : public AIMission {
public:
    WarpToPointMission(const kesh::Vec3f& point, const kesh::Quat4f& orient, vorn::Cell* cell)
        : point(point), orient(orient), cell(cell) {}

    FrameResult update() override {
        critter()->warp(point, orient, cell);
        return FrameResult::Pop;
    }

private:
    kesh::Vec3f point;
    kesh::Quat4f orient;
    // Kept as a bare pointer until the update, so a given cell must still exist then.
    vorn::Cell* cell;
};

// As a mission the lookup waits its turn and uses the critter's place at that time.
class RecalcNavCellMission : public AIMission {
public:
    FrameResult update() override {
        critter()->findCurrentNavCell();
        return FrameResult::Pop;
    }
};

// The plain form applies in update(), the deferred one in the destructor, so a deferred change
// happens even if the mission is dropped before its update runs.
class ResizePopsicleMission : public AIMission {
public:
    ResizePopsicleMission(const Popsicle& popsicle, bool deferred) : popsicle(popsicle), deferred(deferred) {}
    ~ResizePopsicleMission() override {
        if (deferred)
            apply();
    }

    FrameResult update() override {
        if (!deferred)
            apply();
        return FrameResult::Pop;
    }

private:
    // The species' popsicle is shared by all its critters, and level data relies on that.
    void apply() {
        // The destructor may run with no critter left, hence the test.
        if (Critter* self = critter())
            self->getSpecies().popsicle = popsicle;
    }

    Popsicle popsicle;
    bool deferred;
};

// The goal is fixed at the push, not when the turn starts: from heading 1.0, a quarter turn aims
// at about 2.57.
void pushTurnBy(AIDispatch* dispatch, float angle) {
    turnToHeadingMission(dispatch, vorn::coords::heading(dispatch->getCritter()->getOrient()) + angle);
}

// Null text or an unknown path name pushes nothing. A blocked follower keeps trying, as
// stopIfStuck is false.
void pushFollow(AIDispatch* dispatch, const char* args, float tolerance) {
    if (!args)
        return;
    vorn::AIPath* path = vorn::AIPath::find(args);
    if (path)
        simpleFollowMission(dispatch, path, tolerance, false, false);
}

// Static objects that tie each name to its function at program start. They need the (dispatch,
// args) signature, even where the text goes unused.
MissionRegistration goToLocatorName("go_to_locator", goToLocatorMission);
MissionRegistration followName("follow", followMission);
MissionRegistration preciseFollowName("precise_follow", preciseFollowMission);
MissionRegistration recalcName("recalc_navcell", recalcNavCellMission);
MissionRegistration turn90Name("turn90", turn90Mission);
MissionRegistration turnMinus90Name("turnMinus90", turnMinus90Mission);
MissionRegistration turn180Name("turn180", turn180Mission);
MissionRegistration turnMinus180Name("turnMinus180", turnMinus180Mission);

}  // namespace

// The turn rate must be settled by now; the negative value that stands for the species' own is
// replaced only by the push functions.
WalkToPointMission::WalkToPointMission(const kesh::Vec3f& target, float speed, float animSpeed, float radius,
                                       bool stopIfStuck, bool ignoreCritters, float turnRate)
    : target(target), speed(speed), animSpeed(animSpeed), turnRate(turnRate), radiusSq(radius * radius),
      stopIfStuck(stopIfStuck), ignoreCritters(ignoreCritters) {}

FrameResult WalkToPointMission::update() {
    Critter& self = *critter();
    kesh::Vec3f d = target - self.getPosition();
    // Height does not count, so a target straight above or below is already reached.
    d.z = 0;
    float distanceSq = d.lengthSquared();
    if (distanceSq <= radiusSq)
        return FrameResult::PopAndYield;

    float dt = tickSeconds();
    float step = speed * dt;
    kesh::Vec3f velocity;
    float actualSpeed = speed;
    // A full step would overshoot, so the velocity is cut to land on the target: at speed 6 and dt
    // 0.1 the step is 0.6, and from 0.3 away the velocity becomes 0.3 / 0.1 = 3. This lets even a
    // tiny radius be met.
    if (dt > 0 && distanceSq < step * step) {
        velocity = d / dt;
        actualSpeed = velocity.length();
    } else {
        velocity = d.normalized() * speed;
    }
    // Keeps the animation in step with the ground speed, for a larger critter covers more ground
    // per cycle: speed 6, animSpeed 3 and scale 2 give 6 / 6 = 1. An animSpeed of 0 plays at rate
    // 1 instead of dividing by zero.
    float scaledAnimSpeed = animSpeed * self.getScale();
    dispatch->setAnimRate(scaledAnimSpeed != 0 ? actualSpeed / scaledAnimSpeed : 1.0f);

    kesh::Quat4f orient = calculateOrient(velocity);
    dispatch->tryMoveGravity(orient, velocity, true, ignoreCritters, true);
    // An unchanged distance counts as stuck; sliding along a wall while getting nearer does not.
    // The result is the same as for an arrival, so the mission below cannot tell them apart.
    if (stopIfStuck && horizontalDistanceSq(target, self.getPosition()) >= distanceSq)
        return FrameResult::PopAndYield;
    return FrameResult::Yield;
}

kesh::Quat4f WalkToPointMission::calculateOrient(const kesh::Vec3f& velocity) {
    bool aligned;
    return calcTurnToDirection(critter()->getOrient(), velocity, turnRate, aligned);
}

WalkToPointAndOrientMission::WalkToPointAndOrientMission(const kesh::Vec3f& target, float speed, float animSpeed,
                                                         float radius, float heading, bool stopIfStuck,
                                                         bool ignoreCritters, float turnRate, bool orientAtEnd)
    : WalkToPointMission(target, speed, animSpeed, radius, stopIfStuck, ignoreCritters, turnRate), heading(heading),
      orientAtEnd(orientAtEnd) {}

FrameResult WalkToPointAndOrientMission::update() {
    FrameResult result = WalkToPointMission::update();
    // Anything but Yield means the walk is over, arrived or stuck. `aligned` starts false, so a
    // walk that begins within the radius gets its turn here too.
    if (result != FrameResult::Yield && orientAtEnd && !aligned)
        turnToHeadingMission(dispatch, heading);
    return result;
}

// Once `turning` is set it stays set. The angle left, and with it `reach`, shrinks faster than the
// distance, so a fresh test could swing the critter back to its direction of travel. The velocity
// leads to the target throughout.
kesh::Quat4f WalkToPointAndOrientMission::calculateOrient(const kesh::Vec3f& velocity) {
    kesh::Quat4f orient = critter()->getOrient();
    if (!turning) {
        float angle = std::abs(wrapAngle(heading - vorn::coords::heading(orient)));
        // The turn rate is in degrees, the headings in radians.
        float rate = kesh::degToRad(turnRate);
        float time = rate > 0 ? angle / rate : 0.0f;
        // Twice the ground covered during the turn, for time to spare: 90 degrees at 180 a second
        // take 0.5 s, so at speed 4 the turn starts 2 * 4 * 0.5 = 4 units out.
        float reach = 2 * speed * time;
        turning = reach * reach >= horizontalDistanceSq(target, critter()->getPosition());
    }
    if (turning)
        return calcTurnToHeading(orient, heading, turnRate, aligned);
    return WalkToPointMission::calculateOrient(velocity);
}

void walkToPointMission(AIDispatch* dispatch, const kesh::Vec3f& target, float speed, float animSpeed, float radius,
                        const WalkStyle& style) {
    dispatch->push(new WalkToPointMission(target, speed, animSpeed, radius, style.stopIfStuck, style.ignoreCritters,
                                          speciesTurnSpeed(dispatch, style.turnRate)));
}

// The early turn happens with or without style.orientAtEnd; the flag decides whether a walk that
// ends unaligned is followed by a turn on the spot.
void walkToPointAndOrientMission(AIDispatch* dispatch, const kesh::Vec3f& target, float speed, float animSpeed,
                                 float radius, float heading, const WalkStyle& style) {
    dispatch->push(new WalkToPointAndOrientMission(target, speed, animSpeed, radius, heading, style.stopIfStuck,
                                                   style.ignoreCritters, speciesTurnSpeed(dispatch, style.turnRate),
                                                   style.orientAtEnd));
}

void simpleFollowMission(AIDispatch* dispatch, vorn::AIPath* path, float tolerance, bool stopIfStuck,
                         bool ignoreCritters) {
    if (!path)
        return;
    const Species& species = dispatch->getSpecies();
    // Runs only if the species has a run and no walk; with both or neither it walks.
    bool run = !species.hasAnim(Walk) && species.hasAnim(Run);
    dispatch->push(new SimpleFollowMission(path, tolerance, stopIfStuck, run, ignoreCritters));
}

namespace {

// A cell from the caller is taken as it is; the mask only guides the search. The choice is made at
// the push, before the route is built.
nav::Cell* goalCellFor(AIDispatch* dispatch, const kesh::Vec3f& target, nav::Cell* goalCell, bool avoidUnsafe) {
    if (goalCell)
        return goalCell;
    nav::TypeMask mask =
        dispatch->getCritter()->getNavAttributes() | (avoidUnsafe ? nav::maskOf(nav::CellType::Unsafe) : 0);
    return nav::Mesh::findNearestCell(target, mask);
}

}  // namespace

// style.stopIfStuck is not read: every leg stops when stuck, whatever the caller asks.
void navigateToPointMission(AIDispatch* dispatch, const kesh::Vec3f& target, nav::Cell* goalCell, float speed,
                            float animSpeed, float radius, const WalkStyle& style) {
    dispatch->push(new NavigateToPointMission(target, goalCellFor(dispatch, target, goalCell, style.avoidUnsafe), speed,
                                              speciesTurnSpeed(dispatch, style.turnRate), animSpeed, radius,
                                              style.ignoreCritters, style.avoidUnsafe));
}

void navigateToPointAndOrientMission(AIDispatch* dispatch, const kesh::Vec3f& target, nav::Cell* goalCell, float speed,
                                     float animSpeed, float radius, float heading, const WalkStyle& style) {
    dispatch->push(new NavigateToPointAndOrientMission(target,
                                                       goalCellFor(dispatch, target, goalCell, style.avoidUnsafe),
                                                       speed, speciesTurnSpeed(dispatch, style.turnRate), animSpeed,
                                                       radius, heading, style.ignoreCritters, style.avoidUnsafe));
}

void jumpToPointMission(AIDispatch* dispatch, const kesh::Vec3f& target) {
    dispatch->push(new JumpToPointMission(target));
    // Pushed after the jump so that it goes first and the jump finds its animation set; without
    // the wait, the jump need not sit out the whole animation.
    startAnimMission(dispatch, Jump, {.wait = false});
    dispatch->setReferenceFrame(nullptr);
}

void walkOrJumpToPointMission(AIDispatch* dispatch, const kesh::Vec3f& target, float speed, float radius) {
    dispatch->push(new WalkOrJumpToPointMission(target, speed, radius));
}

void turnToMission(AIDispatch* dispatch, kesh::Vec3f target, float turnRate) {
    // The walks replace every negative rate, but here a rate of -0.5 is passed on as it is.
    float rate = turnRate == -1 ? dispatch->getSpecies().turnSpeed : turnRate;
    dispatch->push(new TurnToMission(target, rate));
}

void turnToHeadingMission(AIDispatch* dispatch, float heading) {
    dispatch->push(new TurnToHeadingMission(heading));
}

// Mind the order: the constructor takes the orientation before the cell.
void warpToPointMission(AIDispatch* dispatch, const kesh::Vec3f& point, vorn::Cell* cell, const kesh::Quat4f& orient) {
    dispatch->push(new WarpToPointMission(point, orient, cell));
}

// The mission keeps its own copy, so the caller's popsicle need not last until a deferred change.
void resizePopsicleMission(AIDispatch* dispatch, const Popsicle& popsicle, bool deferred) {
    dispatch->push(new ResizePopsicleMission(popsicle, deferred));
}

void goToLocatorMission(AIDispatch* dispatch, const char* args) {
    MissionArgs words(args);
    // first() needs at least one word. A failed lookup returns before anything is pushed or the
    // animation changed.
    if (words.empty() || !vorn::g_sim)
        return;
    vorn::Node* node = vorn::g_sim->getShapeNodeByName(words.first().c_str());
    vorn::LocatorNode* locator = node ? node->isLocatorNode() : nullptr;
    if (!locator)
        return;

    const Species& species = dispatch->getSpecies();
    bool orient = false;
    int anim = Run;
    float speed = species.runSpeed;
    float animSpeed = species.runAnimSpeed;
    // Unknown words, and the empty ones that double blanks leave, are passed over; of several
    // "walk" and "crawl" words the last wins. Crawling uses the walk's speeds with another
    // animation.
    for (const std::string& word : words.rest()) {
        if (word == "orient") {
            orient = true;
        } else if (word == "walk" || word == "crawl") {
            anim = word == "walk" ? Walk : findOrAdd("cutscenes/cs_crawl");
            speed = species.walkSpeed;
            animSpeed = species.walkAnimSpeed;
        }
    }
    // Read once, so a locator that moves later is not followed.
    kesh::Vec3f target = locator->getWorldPosition();
    if (orient)
        walkToPointAndOrientMission(dispatch, target, speed, animSpeed, 0.1f,
                                    vorn::coords::heading(locator->getWorldOrientation()),
                                    {.stopIfStuck = true, .ignoreCritters = true, .turnRate = species.turnSpeed});
    else
        walkToPointMission(dispatch, target, speed, animSpeed, 0.1f,
                           {.stopIfStuck = true, .ignoreCritters = true, .turnRate = species.turnSpeed});
    // The walk sets no animation itself, so the loop starts here, at the push; nothing here ends
    // it on arrival.
    dispatch->setAnim(anim, kPlayLoop);
}

void followMission(AIDispatch* dispatch, const char* args) {
    pushFollow(dispatch, args, 1.0f);
}

// Follows the markers almost exactly, where the plain follow turns to the next one from 1 unit
// away.
void preciseFollowMission(AIDispatch* dispatch, const char* args) {
    pushFollow(dispatch, args, 0.001f);
}

void recalcNavCellMission(AIDispatch* dispatch, const char*) {
    dispatch->push(new RecalcNavCellMission);
}

void turn90Mission(AIDispatch* dispatch, const char*) {
    pushTurnBy(dispatch, kesh::kHalfPi);
}

void turnMinus90Mission(AIDispatch* dispatch, const char*) {
    pushTurnBy(dispatch, -kesh::kHalfPi);
}

void turn180Mission(AIDispatch* dispatch, const char*) {
    pushTurnBy(dispatch, kesh::kPi);
}

// Ends facing the same way as turn180, but its goal is a full turn lower: from heading 1.0 the
// goals are about -2.14 and 4.14.
void turnMinus180Mission(AIDispatch* dispatch, const char*) {
    pushTurnBy(dispatch, -kesh::kPi);
}

}  // namespace game
