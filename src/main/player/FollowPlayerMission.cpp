/*
 * Steers a child that the player does not control so that it stays near its leader. `update`
 * branches on `followState`; while following, `goalPoint` picks a destination, `calcArrivalAccel`
 * turns it into a capped acceleration, and `updateFollowing` moves the child, judges whether it is
 * stuck and chooses the animation. Messages switch between following and holding, and a goal
 * inside a "noPass" field makes the child wait. The path flags and the last seen navigation cells
 * carry over between ticks, so the goal must be computed before the acceleration, and the leader's
 * cell recorded after both.
 */
#include "main/player/FollowPlayerMission.h"

#include "elem/gorel/DebugLines.h"
#include "elem/kesh/math/Random.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/kesh/memory/StackMem.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/framework/GameFeatures.h"
#include "main/nav/Cell.h"
#include "main/nav/Mesh.h"
#include "main/nav/Path.h"
#include "main/objects/WendleLocatorNodes.h"

#include <algorithm>
#include <cstring>

namespace game {

FollowPlayerMission::Tuning FollowPlayerMission::tuning;

namespace {

constexpr float kTurnRate = 500.0f;
// Share of run speed below which a child off the path is halted and turns on the spot; with a run
// speed of 6 that is anything under 0.3.
constexpr float kStopSpeedRatio = 0.05f;
// Distance from the goal at which the approach starts to slow, in the same units as positions.
constexpr float kArrivalSlowDown = 0.5f;
constexpr float kRestingSpeedSquared = 0.1f;
// Ticks to get from rest to run speed: the cap lets the velocity change by a fifteenth of run
// speed per tick, whatever the tick length.
constexpr float kAccelSteps = 15.0f;
// Slack around the goal. It adds to `distMax`, so with the default 5 a child on the floor stays
// put until a leader slower than run speed is more than 7 away.
constexpr float kCloseEnough = 2.0f;
constexpr float kNearLeader = 1.0f;
constexpr float kGroundReach = 1.0f;
constexpr int kStuckTicks = 60;
constexpr float kGoalSphereRadius = 0.5f;
constexpr float kIdleFidgetDelay = 10.0f;  ///< seconds of idling before a fidget
constexpr float kIdleResetSpread = 3.0f;
constexpr float kFidgetSpread = 6.0f;
constexpr unsigned kFidgetGroup = static_cast<unsigned>(AnimKind::Fidget);
constexpr unsigned kIdleGroup = static_cast<unsigned>(AnimKind::Idle);

/// Seconds of idling, shared by all followers.
float s_idleClock = 0;

kesh::DebugOption s_disableFollowerAI("navigation/disable follower AI", 0, 0, 2);
/// The goal and the leader's two distances as debug spheres; this host draws none.
kesh::DebugOption s_followControlDebug("navigation/followcontrol debug", 0, 0, 2);
kesh::DebugOption s_renderNearestPathPoints("navigation/render nearest path points", 0, 0, 2);

// Built on first use, so it does not depend on the order in which static objects are constructed.
// Nothing here deletes it, so it stays valid until the program ends.
vorn::GameStateVar& disableFollowing() {
    static vorn::GameStateVar* value = [] {
        auto* made = new vorn::GameStateVar;
        made->init("disableFollowing", 0.0f);
        return made;
    }();
    return *value;
}

// Forces the variable into being during static initialisation instead of at the first call of
// `disabled`.
const bool kDisableFollowingDefined = (disableFollowing(), true);

MessageHandlerRegistration s_playerMessage("player_message", [](AIDispatch*, const vorn::Message&) {});

bool isIdleAnim(int anim) {
    return anim >= critteranim::Idle && anim <= critteranim::Idle + 9;
}

// The range stops short of `IdleReset`, which `pickIdleAnim` handles as a step of its own between
// moving and idling.
bool isFidgetAnim(int anim) {
    return anim == critteranim::IdlePim || (anim >= critteranim::Idle + 10 && anim < critteranim::IdleReset);
}

/// The two plain idles loop; every other idle pose plays once.
unsigned idleFlags(int anim) {
    return anim == critteranim::IdlePim || anim == critteranim::Idle ? kPlayLoop : kPlayOnce;
}

// A box of zero size collects the candidates from the tree, then `containsPoint` tests each one
// against its field geometry. Fields without a type name are passed over, and the name must match
// "noPass" exactly, including case.
bool pointInNoPassField(const kesh::Vec3f& point) {
    kesh::StackArray<vorn::Thing*> around;
    vorn::g_sim->thingTree->find(kesh::BoundingBox(point, point), around);
    for (vorn::Thing* thing : around) {
        plim::PlimCollisionResult result;
        if (thing->containsPoint(nullptr, point, plim::collision::kField, &result) && result.groundType.name &&
            std::strcmp(result.groundType.name, "noPass") == 0)
            return true;
    }
    return false;
}

kesh::Vec2f xy(const kesh::Vec3f& v) {
    return v.xy();
}

}  // namespace

bool FollowPlayerMission::disabled() {
    return disableFollowing().get() != 0 || s_disableFollowerAI.get() != 0;
}

// The fallbacks repeat the initial values in `Tuning`, so a changed default has to be changed in
// both places.
void FollowPlayerMission::initFollowControlAttributes() {
    const vorn::ConfigTable table("followControl");
    tuning.distMax = table.getFloat("DIST_MAX", 5.0f);
    tuning.distMin = table.getFloat("DIST_MIN", 2.0f);
}

void FollowPlayerMission::setTarget(Critter* newLeader, const kesh::Vec3f& newOffset) {
    leader = newLeader;
    offset = newOffset;
}

// Messages that arrive while following is disabled are dropped, not kept: a hold sent then has no
// effect once following is enabled again. A hold is first recorded as a request, because the child
// may have to walk out of an avoid zone before it can stand.
void FollowPlayerMission::onMessage(const vorn::Message& message) {
    if (disabled())
        return;
    if (message.type == vorn::MessageType::HoldFollowing)
        followState = FollowState::HoldRequested;
    else if (message.type == vorn::MessageType::ResumeFollowing)
        followState = FollowState::Following;
}

kesh::FrameResult FollowPlayerMission::update() {
    if (state == 0) {
        owner().setAnim(critteranim::Idle1, kPlayOnce);
        state = 1;
    }
    if (!critter())
        return kesh::FrameResult::Yield;
    if (disabled()) {
        // The probe has to come before `handleIdle`, which reads the reference frame and the local
        // ground point that the probe stores.
        vorn::SimCollisionResult ground;
        probeGround(&ground);
        handleIdle();
        return kesh::FrameResult::Yield;
    }
    Critter* followed = leader.get();
    if (!followed)
        return kesh::FrameResult::Yield;  // the leader has gone: the step is skipped
    switch (followState) {
    case FollowState::Following: return updateFollowing();
    case FollowState::HoldRequested:
        // Inside an avoid zone the child keeps following and the request stays pending, so the
        // hold begins on the first tick outside every enabled zone.
        if (inBadPlace())
            return updateFollowing();
        setIdleAnim(1.0f);
        followState = FollowState::Holding;
        return kesh::FrameResult::Yield;
    case FollowState::Holding: {
        // A zone can also be switched on or moved over a child that already holds. It then walks
        // as if following, while the state stays `Holding`, and it stands again once it is clear.
        if (inBadPlace())
            return updateFollowing();
        const int current = critter()->getAnimId();
        if (isIdleAnim(current) && !owner().animFinished())
            return kesh::FrameResult::Yield;
        // `pickIdleAnim` advances the shared idle clock when an idle pose is playing, and
        // `setIdleAnim` picks once more, so the pose set may differ from the one compared here.
        if (pickIdleAnim() != current)
            setIdleAnim(1.0f);
        return kesh::FrameResult::Yield;
    }
    case FollowState::WaitingAtBlockedGoal: {
        setIdleAnim(1.0f);
        const float heading = vorn::coords::heading(followed->getOrient());
        // The offset is given in the leader's frame, so it is turned by the leader's heading about
        // the vertical axis. Its height is dropped, which keeps the tested point level with the
        // leader's position.
        const kesh::Vec3f turned =
            kesh::Quat4f::fromAxisAngle(kesh::Vec3f::unitZ, heading).transform(kesh::Vec3f{offset.x, offset.y, 0});
        const kesh::Vec3f offsetPoint = followed->getPosition() + turned;
        // Following resumes when two things hold: the child is within one unit of the leader, and
        // the offset point has left the "noPass" field. A resume message also ends the wait.
        if ((critter()->getPosition() - followed->getPosition()).length() < kNearLeader &&
            !pointInNoPassField(offsetPoint)) {
            followState = FollowState::Following;
            return kesh::FrameResult::RunAgain;
        }
        return kesh::FrameResult::Yield;
    }
    }
    return kesh::FrameResult::Yield;
}

void FollowPlayerMission::setIdleAnim(float rate) {
    const int anim = pickIdleAnim();
    owner().setAnim(anim, idleFlags(anim));
    owner().setAnimRate(rate);
}

// Runs one tick of following. `critter()` is asked again after each move, and the tick ends early
// if it then returns null, so `self` must not be used across a move without that check.
kesh::FrameResult FollowPlayerMission::updateFollowing() {
    Critter* self = critter();
    const Species& species = self->getSpecies();
    const float dt = tickSeconds();
    MovementInfo info;
    info.position = self->getPosition();
    info.velocity = owner().getVelocity();
    info.goal = goalPoint();
    if (s_followControlDebug.get() != 0)
        gorel::queueDebugSphere(info.goal, kGoalSphereRadius, kesh::Color4f{1, 1, 0, 1});
    info.toGoal = info.goal - info.position;
    info.critter = self;
    info.distance = std::max(0.0f, info.toGoal.length() - self->getCollisionRadius());
    info.maxSpeed = species.runSpeed;
    // With a run speed of 6 the velocity may change by 6 / 15 = 0.4 per tick. A tick of zero
    // length gives a cap of zero instead of a division by zero.
    info.maxAccel = dt > 0 ? species.runSpeed / (dt * kAccelSteps) : 0.0f;

    kesh::Vec3f accel = calcArrivalAccel(info);
    if (accel.length() > info.maxAccel)
        accel = accel.normalized() * info.maxAccel;
    if (onNavPath && accel.xy().lengthSquared() == 0)
        leavePath();

    kesh::Vec3f velocity = info.velocity + accel * dt;
    float speed = velocity.xy().length();
    // The child faces along its velocity. At zero speed there is no direction to take a heading
    // from, so the present orientation is kept.
    kesh::Quat4f orient = speed > 0 ? vorn::coords::orient(vorn::coords::heading(velocity), 0, 0) : self->getOrient();
    bool turnDone = true;
    const float runSpeed = species.runSpeed;
    const float ratio = runSpeed > 0 ? std::clamp(speed / runSpeed, 0.0f, 1.0f) : 0.0f;
    // Below the stop ratio the child stands and turns towards `lookAtPoint`. On a path this is
    // left out, so that a slow start or a sharp bend does not halt it between points.
    if (ratio < kStopSpeedRatio && !onNavPath) {
        velocity.x = velocity.y = 0;
        speed = 0;
        orient = calcTurnToDirection(self->getOrient(), lookAtPoint - info.position, kTurnRate, turnDone);
    }

    // A stuck child off the path does not push on; it tests the way ahead. The velocity serves as
    // one second of travel and is raised to at least walk speed, so that a slow start still looks
    // far enough ahead. A clear segment lifts the flag, and the movement itself starts on the next
    // tick.
    if (stuck && !onNavPath) {
        kesh::Vec3f planned = velocity;
        if (planned.length() < species.walkSpeed)
            planned = planned.normalized() * species.walkSpeed;
        vorn::SimCollisionResult hit;
        hit.asker = self;
        if (!vorn::g_sim->thingTree->collideSegment(self, info.position, info.position + planned,
                                                    plim::collision::kSolidWorld, &hit))
            stuck = false;
    } else {
        owner().tryMoveGravity(orient, velocity, true, true, true);
        if (!(self = critter()))
            return kesh::FrameResult::Yield;
        // On a path, progress is measured in navigation cells: more than 60 ticks in a row in one
        // cell count as stuck. A short detour around an obstacle therefore raises no alarm.
        if (onNavPath) {
            sameCellTicks = self->navCell == ownLastCell ? sameCellTicks + 1 : 0;
            ownLastCell = self->navCell;
            stuck = sameCellTicks > kStuckTicks;
        } else {
            // Off the path, covering less than half of the expected distance counts as stuck. At
            // speed 4 and a tick of 0.05 s, 0.2 is expected and anything under 0.1 is stuck. At
            // speed 0 the limit is 0, so a standing child does not become stuck.
            const float moved = (self->getPosition() - info.position).xy().length();
            stuck = moved < 0.5f * speed * dt;
        }
    }
    if (stuck) {
        // The child turns towards its point of interest, and the move with zero velocity still
        // goes through gravity, so it stays on the ground.
        orient = calcTurnToDirection(self->getOrient(), lookAtPoint - self->getPosition(), kTurnRate, turnDone);
        owner().tryMoveGravity(orient, kesh::Vec3f::zero, true, true, true);
        if (!(self = critter()))
            return kesh::FrameResult::Yield;
    }

    const int current = self->getAnimId();
    // A shot in progress is left to finish; any other animation may be replaced at once.
    if (current != critteranim::Shoot || owner().animFinished()) {
        int anim;
        unsigned flags = kPlayLoop;
        // Until the turn is done a standing child gets the walk animation, so that its feet move
        // while it rotates.
        if (stuck || (speed < species.walkSpeed / 10 && turnDone)) {
            anim = pickIdleAnim();
            flags = idleFlags(anim);
        } else {
            anim = speed <= species.walkSpeed ? critteranim::Walk : critteranim::Run;
        }
        if (anim != current)
            owner().setAnim(anim, flags);
        // Standing and turning poses are rated as if at walk speed, because a speed of zero would
        // give no usable playing rate.
        owner().setAnimRate(owner().calcAnimRate(anim, turnDone && speed > 0 ? speed : species.walkSpeed));
    }
    // `goalPoint` compares against this on the next tick to see whether the leader changed cell,
    // so it is stored after the goal has been computed.
    if (Critter* followed = leader.get())
        leaderLastCell = followed->navCell;
    return kesh::FrameResult::Yield;
}

// Asks for the acceleration that would reach the wanted velocity within one tick, then caps it. On
// a path the wanted speed is full, so the child does not brake at each point. Off the path it
// falls in proportion to the distance: 0.25 from the goal gives half speed. A child nearly at rest
// and close to the goal wants zero, which keeps it from creeping.
kesh::Vec3f FollowPlayerMission::calcArrivalAccel(const MovementInfo& info) const {
    const float d = info.distance;
    float wanted;
    if (onNavPath)
        wanted = info.maxSpeed;
    else if (owner().getVelocity().lengthSquared() < kRestingSpeedSquared && d < kArrivalSlowDown)
        wanted = 0;
    else
        wanted = std::clamp(info.maxSpeed * d / kArrivalSlowDown, 0.0f, info.maxSpeed);
    const kesh::Vec3f wantedVelocity = d > 0 ? info.toGoal * (wanted / d) : kesh::Vec3f::zero;
    const float dt = tickSeconds();
    kesh::Vec3f accel = dt > 0 ? (wantedVelocity - info.velocity) / dt : kesh::Vec3f::zero;
    if (accel.length() > info.maxAccel)
        accel = accel.normalized() * info.maxAccel;
    return accel;
}

// Collects a push from each near critter, the leader included, and each enabled avoid zone,
// weighted by how far the child has intruded. With `distMin` at 2, a critter 1.5 away weighs 0.5.
// The goal is then shifted by the summed weight along the mean heading.
bool FollowPlayerMission::separate(kesh::Vec3f& goal) {
    Critter* self = critter();
    const kesh::Vec3f at = self->getPosition();
    float average = 0;
    float totalWeight = 0;
    auto pushAway = [&](const kesh::Vec3f& from, float penetration) {
        const float away = vorn::coords::heading(at - from);
        totalWeight += penetration;
        // A running weighted mean of headings. After a weight of 1, a push of weight 3 moves the
        // mean 3/4 of the way to its own heading; wrapping the difference takes the shorter way
        // round.
        average += kesh::wrapAngle(away - average) * penetration / totalWeight;
    };
    for (Critter* other : Critter::getCritterList()) {
        if (other == self || other->hasAnyFeature(feature::kPimPack))
            continue;
        const float distance = (other->getPosition() - at).length();
        if (distance < tuning.distMin)
            pushAway(other->getPosition(), tuning.distMin - distance);
    }
    for (WendleAIAvoidNode& zone : WendleAIAvoidNode::s_list) {
        if (!zone.isEnabled())
            continue;
        const kesh::Vec3f centre = zone.getWorldPosition();
        const float distance = (centre - at).length();
        if (zone.getDistance() > distance) {
            inAvoidZone = true;
            pushAway(centre, zone.getDistance() - distance);
        }
    }
    if (totalWeight <= 0)
        return false;
    goal += vorn::coords::forwardAxis(average, 0) * totalWeight;
    return true;
}

// The first rule that applies decides: separation, then a look-at node, then standing still near a
// slow leader, then navigation. Returning the child's own position means "stay here". Callers must
// make sure there is a leader, since it is used without a check.
kesh::Vec3f FollowPlayerMission::goalPoint() {
    Critter* self = critter();
    Critter* followed = leader.get();
    const kesh::Vec3f at = self->getPosition();
    inAvoidZone = false;
    lookAtPoint = followed->getPosition();
    kesh::Vec3f fromLeader = at - followed->getPosition();
    // Beyond `distMax` the goal lies on the line to the leader, `distMax` short of it: from 8 away
    // with 5 allowed, the goal is 3 ahead. Within that distance the goal is the child's own
    // position.
    if (fromLeader.length() > tuning.distMax)
        fromLeader = fromLeader.normalized() * tuning.distMax;
    kesh::Vec3f goal = followed->getPosition() + fromLeader;

    if (separate(goal)) {
        // The first enabled spot decides, because both paths through the body return: walk there
        // if outside its distance, otherwise stay.
        for (WendleAISafeSpotNode& spot : WendleAISafeSpotNode::s_list) {
            if (!spot.isEnabled())
                continue;
            const kesh::Vec3f place = spot.getWorldPosition();
            if ((place - at).length() > spot.getDistance()) {
                lookAtPoint = place;
                return place;
            }
            return at;
        }
        return goal;
    }
    for (WendleAILookAtMeNode& node : WendleAILookAtMeNode::s_list) {
        if (!node.isEnabled())
            continue;
        // The gaze switches between the node and the leader, with a new random period after each
        // switch. The timer runs only while an enabled node is reached here.
        lookTimer += tickSeconds();
        if (lookTimer >= lookPeriod) {
            lookAtLeader = !lookAtLeader;
            lookTimer = 0;
            lookPeriod = kesh::rrand(5.0f, 15.0f);
        }
        const kesh::Vec3f place = node.getWorldPosition();
        if (!lookAtLeader)
            lookAtPoint = place;
        return (place - at).length() <= node.getDistance() ? at : place;
    }

    const float leaderSpeed = followed->getVelocity().length();
    const nav::Cell* ownCell = self->navCell;
    if (!inAvoidZone && leaderSpeed < followed->getSpecies().runSpeed && (goal - at).length() <= kCloseEnough &&
        (!ownCell || ownCell->getType() == nav::CellType::Floor)) {
        leavePath();
        return at;
    }
    // Without a cell or a path nothing else vouches for the ground, so the goal is kept only if
    // solid ground lies beneath it; otherwise the child stays rather than walk over an edge.
    if (!self->navCell && !onNavPath) {
        vorn::SimCollisionResult ground;
        ground.asker = self;
        const kesh::Vec3f below = goal - kesh::Vec3f{0, 0, self->bodyZRadius() + kGroundReach};
        if (!self->zProbe(goal, below, plim::collision::kSolidWorld, &ground))
            return at;
    }
    // A failed path is not tried again until the leader enters another cell, which saves a
    // fruitless build on every tick.
    if (followed->navCell != leaderLastCell)
        noPath = false;
    goal = navigationGoal(goal);
    if (pointInNoPassField(goal)) {
        followState = FollowState::WaitingAtBlockedGoal;
        return at;
    }
    return goal;
}

kesh::Vec3f FollowPlayerMission::navigationGoal(const kesh::Vec3f& goal) {
    Critter* self = critter();
    Critter* followed = leader.get();
    const kesh::Vec3f at = self->getPosition();
    if (!self->isNavigationAvailable() || !followed->navCell)
        return goal;
    if (noPath)
        return at;
    const float selfZ = self->bodyZRadius();
    const float leaderZ = followed->bodyZRadius();
    // The direct test works on x and y alone, so the vertical extents must overlap first. With
    // half-heights of 1, a leader 3 higher does not overlap and is reached by a path, even if it
    // stands right above.
    const bool overlapping =
        at.z - selfZ <= followed->getPosition().z + leaderZ && followed->getPosition().z - leaderZ <= at.z + selfZ;
    if (overlapping && nav::Mesh::testDirectMove(self->navCell, xy(at), xy(followed->getPosition()),
                                                 self->getCollisionRadius(), nav::maskOf(nav::CellType::Floor))) {
        leavePath();
        return goal;
    }
    nav::Path* path = self->getNavPath();
    // A path never built has current = last = -1 and must be built before its points are read.
    const bool keep = onNavPath && path->isBuilt() && path->current <= path->last;
    if (!keep) {
        if (!self->buildNavPath(followed)) {
            noPath = true;
            leavePath();
            return at;
        }
        onNavPath = true;
    }
    // The current index has to be brought up to date before it is read, or the child would steer
    // for a point it has already passed.
    self->updateNavPathPosn();
    if (!path->isBuilt() || path->current < 0) {
        leavePath();
        return at;
    }
    return path->getPoint(path->current);
}

// Clears the tick count too, so that a later path does not start out half stuck. The `noPath` mark
// is left alone.
void FollowPlayerMission::leavePath() {
    onNavPath = false;
    sameCellTicks = 0;
}

bool FollowPlayerMission::inBadPlace() const {
    const Critter* self = critter();
    if (!self)
        return false;
    for (WendleAIAvoidNode& zone : WendleAIAvoidNode::s_list)
        if (zone.isEnabled() && (zone.getWorldPosition() - self->getPosition()).length() < zone.getDistance())
            return true;
    return false;
}

void FollowPlayerMission::handleIdle() {
    Critter* self = critter();
    if (self->getAnimId() != critteranim::Idle1 || owner().animFinished())
        owner().setAnim(critteranim::Idle1, kPlayLoop);
    handlePlatform();
    owner().followPlatform();
    if ((self = critter()))
        owner().tryMoveGravity(self->getOrient(), kesh::Vec3f::zero, true, true, true);
}

// Moving poses lead to `IdleReset`, then to the plain idle; after ten seconds on the clock a
// finished idle gives way to a fidget, and a finished fidget to an idle again. Although const,
// this changes the shared clock, so each extra call during an idle makes fidgets come sooner.
int FollowPlayerMission::pickIdleAnim() const {
    const Critter* self = critter();
    const int current = self->getAnimId();
    const bool finished = owner().animFinished();
    if (isIdleAnim(current)) {
        s_idleClock += tickSeconds();
        if (s_idleClock >= kIdleFidgetDelay && finished)
            return owner().pickAnim(kFidgetGroup, critteranim::Idle + 10, true, false);
        return current;
    }
    if (current == critteranim::IdleReset) {
        if (!finished)
            return current;
        s_idleClock = kesh::rrand(kIdleResetSpread);
        return critteranim::Idle;
    }
    if (isFidgetAnim(current)) {
        if (!finished)
            return current;
        s_idleClock = kesh::rrand(kFidgetSpread);
        return owner().pickAnim(kIdleGroup, critteranim::Idle, false, true);
    }
    return critteranim::IdleReset;
}

FollowPlayerMission* followPlayerMission(AIDispatch* dispatch, Critter* leader, const kesh::Vec3f& offset) {
    if (!dispatch)
        return nullptr;
    auto* mission = new FollowPlayerMission;
    // The target is set before the mission is spawned, because `update` does nothing useful
    // without a leader.
    mission->setTarget(leader, offset);
    dispatch->spawn(mission);
    return mission;
}

}  // namespace game
