/*
 * Runs a henchman's patrol and breaks it off for an attack when the player is noticed. The walk or
 * idle runs in a thread of its own while this control keeps watch; on detection the control kills
 * that thread, plays a reaction, and pushes the attack mission. When the attack ends, the control
 * picks the nearest path point, starts the way back or an idle, and forks again to resume its
 * watch. The patrol missions share the current point and direction held here.
 */
#include "main/ai/HenchmenControl.h"

#include "elem/kesh/math/Random.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/GenericTransform.h"
#include "elem/vorn/world/AIPath.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/FaceChildrenForAnimMission.h"
#include "main/ai/HenchmenPatrol.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"

#include <cstring>

namespace game {

using kesh::FrameResult;

namespace {

// Turns a full viewing angle in degrees into half of it in radians: 90 becomes about 0.785, and so
// does -90. Zero stays zero, which blinds the critter, and 360 or more gives pi, which drops the
// angle test.
float readHalfAngle(float degrees) {
    if (degrees == 0)
        return 0;
    if (degrees >= 360)
        return kesh::kPi;
    return std::abs(degrees) * 0.017453292f * 0.5f;
}

// A path whose ends lie at least one unit apart is walked as a line; with closer ends it counts as
// a loop.
bool pathIsLine(const vorn::AIPath* path) {
    if (!path || path->numPathPoints() < 2)
        return false;
    kesh::Vec3f first = path->getPathPoint(0).position;
    kesh::Vec3f last = path->getPathPoint(path->numPathPoints() - 1).position;
    return (last - first).lengthSquared() >= 1.0f;
}

}  // namespace

// The current point starts at the last one, so the first forward step wraps to point 0. The
// critter must not be null, while the path may be.
HenchmenControl::HenchmenControl(vorn::AIPath* path, Critter* critter)
    : currentPoint(path ? std::max(path->numPathPoints() - 1, 0) : 0), walkAnim(critteranim::Walk), path(path),
      walkMission(pathIsLine(path) ? henchmenPatrolWalkLineMission : henchmenPatrolWalkLoopMission),
      idleMission(henchmenPatrolIdleMission) {
    const Species& species = critter->getSpecies();
    const vorn::ConfigTable& table = species.configTable;
    detectDistance = table.getFloat("detectDistance", 10.0f);
    detectHalfAngle = readHalfAngle(table.getFloat("detectAngle", 360.0f));
    attackTurnSpeed = table.getFloat("attackTurnSpeed", -1.0f);
    if (attackTurnSpeed < 0)
        attackTurnSpeed = species.turnSpeed;
    turnOnDetect = table.getBool("turnOnDetect", true);
    walkSpeed = species.walkSpeed;
    walkAnimSpeed = species.walkAnimSpeed;
    walkTurnSpeed = species.turnSpeed;
    if (vorn::Body* body = critter->getBody())
        body->highQualityAlpha = true;
}

// A value of -1 selects the species' own setting, replacing whatever an earlier call had set.
void HenchmenControl::setPatrolWalk(int anim, float speed, float animSpeed, float turnSpeed) {
    const Species& species = critter()->getSpecies();
    walkAnim = anim;
    walkSpeed = speed == -1 ? species.walkSpeed : speed;
    walkAnimSpeed = animSpeed == -1 ? species.walkAnimSpeed : animSpeed;
    walkTurnSpeed = turnSpeed == -1 ? species.turnSpeed : turnSpeed;
}

void HenchmenControl::init() {
    startPatrolThread();
}

void HenchmenControl::startPatrolThread() {
    if (isWalkPathValid())
        startWalkMission();
    else
        startIdleMission();
    // The patrol mission has to be started before the fork, which lets this control go on watching
    // beside it.
    dispatch->getDispatcher().fork(this);
}

// Needs a path, which the caller checks. Point 0 seeds the search, so `nearest` needs no large
// start value; on a tie the lower index stays.
void HenchmenControl::setNearestPoint() {
    kesh::Vec3f at = critter()->getPosition();
    float nearest = 0;
    for (int i = 0; i < path->numPathPoints(); ++i) {
        float distanceSq = (path->getPathPoint(i).position - at).lengthSquared();
        if (i == 0 || distanceSq < nearest) {
            nearest = distanceSq;
            currentPoint = i;
        }
    }
}

void HenchmenControl::setNextPoint() {
    int count = path->numPathPoints();
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again. Going back from point 0 of 4 gives -1, then 3.
    if (count > 0)
        currentPoint = ((currentPoint + (forward ? 1 : -1)) % count + count) % count;
}

// With no path or no points the critter's own position is returned, so callers get a place that
// exists.
kesh::Vec3f HenchmenControl::getCurrentPos() const {
    int count = path ? path->numPathPoints() : 0;
    if (count == 0)
        return critter()->getPosition();
    return path->getPathPoint((currentPoint % count + count) % count).position;
}

bool HenchmenControl::isPlayerVisible() const {
    return isPlayerVisibleToCritter(critter(), detectDistance, detectHalfAngle);
}

bool HenchmenControl::isWalkPathValid() const {
    return path && path->numPathPoints() > 1;
}

void HenchmenControl::pickRandomDirection() {
    forward = kesh::irand(2u) != 0;
}

void HenchmenControl::startWalkMission() {
    if (walkMission)
        walkMission(dispatch, this);
}

void HenchmenControl::startIdleMission() {
    if (idleMission)
        idleMission(dispatch, this);
}

FrameResult HenchmenControl::update() {
    while (true) {
        std::optional<FrameResult> result;
        switch (patrolState) {
        case PatrolState::Start:
            startPatrolThread();
            patrolState = PatrolState::Patrol;
            continue;
        case PatrolState::Patrol:
            if (patrolJustRestarted) {
                patrolJustRestarted = false;
                return FrameResult::Yield;
            }
            if (!probeDetectQuarrells())
                return FrameResult::Yield;
            // The probe has already moved the state to Detect, so the reaction begins in this same
            // tick.
            continue;
        case PatrolState::Detect: result = handleDetect(); break;
        case PatrolState::Attack: result = handleAttack(); break;
        case PatrolState::FindPath: result = handleFindPath(); break;
        }
        if (result)
            return *result;
    }
}

// Without an attack mission the patrol is never broken off. A critter already marked as attacking
// reacts even if the player is out of sight.
bool HenchmenControl::probeDetectQuarrells() {
    if (!attackMission || patrolState == PatrolState::Detect || patrolState == PatrolState::Attack)
        return false;
    if (!isPlayerVisible() && !critter()->attacking)
        return false;
    // The patrol must end before the reaction is pushed, or both would steer the critter at once.
    dispatch->getDispatcher().killNewerThreads(getThread());
    patrolState = PatrolState::Detect;
    return true;
}

std::optional<FrameResult> HenchmenControl::handleDetect() {
    // Set before the reaction is pushed, so the control goes on to the attack when it resumes. A
    // species with no Detect animation attacks at once.
    patrolState = PatrolState::Attack;
    if (!dispatch->isValidAnim(critteranim::Detect))
        return std::nullopt;
    if (turnOnDetect) {
        faceChildrenForAnimMission(dispatch, critteranim::Detect, kPlayOnce, attackTurnSpeed, 0.25f);
    } else {
        dispatch->setAnim(critteranim::Detect, kPlayOnce);
        waitForAnimDoneMission(dispatch);
    }
    return FrameResult::RunAgain;
}

std::optional<FrameResult> HenchmenControl::handleAttack() {
    // Once the attack mission pops, the control resumes here with the return to the patrol.
    patrolState = PatrolState::FindPath;
    if (!attackMission)
        return std::nullopt;
    attackMission(dispatch);
    return FrameResult::RunAgain;
}

std::optional<FrameResult> HenchmenControl::handleFindPath() {
    patrolState = PatrolState::Patrol;
    if (isWalkPathValid()) {
        // The chase may have led far from the point last walked to, so the patrol picks up at the
        // closest one.
        setNearestPoint();
        if (critter()->isNavigationAvailable())
            henchmanFindPathMission(dispatch, this);
        else
            startIdleMission();
    } else {
        startIdleMission();
    }
    // The fork runs this control again at once: detecting then could restart an attack that ends at once, for ever.
    patrolJustRestarted = true;
    return FrameResult::Fork;
}

bool HenchmenControl::handleException(const char* name) {
    if (name && std::strcmp(name, "hurt") == 0)
        restartCounter = 0;
    return true;
}

// Tests distance, heights included, and then the angle between the critter's heading and the
// child; nothing in between is checked for blocking the view. A child in a stealth zone is not
// seen at any distance.
bool isPlayerVisibleToCritter(const Critter* critter, float distance, float halfAngle) {
    if (halfAngle == 0)
        return false;
    const Critter* child = AIMission::controlledChild();
    if (!child || child->inStealthZone)
        return false;
    kesh::Vec3f d = child->getPosition() - critter->getPosition();
    if (d.lengthSquared() >= distance * distance)
        return false;
    if (halfAngle >= kesh::kPi)
        return true;
    // Wrapping matters where headings jump at pi: 3.0 and -3.0 differ by 6.0, but the real turn is
    // only about 0.28.
    float delta = wrapAngle(vorn::coords::heading(d) - vorn::coords::heading(critter->getOrient()));
    return std::abs(delta) <= halfAngle;
}

// Returns false and leaves `out` untouched when there is no body or the marker is not found, which
// id 0 stands for.
bool getAttachmentXform(const Critter* critter, const char* marker, kesh::Mat4f* out) {
    const vorn::Body* body = critter->getBody();
    int id = body ? body->findTransformID(marker) : 0;
    if (id == 0)
        return false;
    vorn::GenericTransform transform;
    body->getTransform(id, &transform);
    kesh::Vec3f origin = critter->getPosition();
    // The marker's matrix is relative to the body, whose origin sits `anchorZ` above the critter's
    // position.
    origin.z += critter->getSpecies().anchorZ;
    *out = transform.matrix * critter->getOrient().toMatrix4(origin);
    return true;
}

}  // namespace game
