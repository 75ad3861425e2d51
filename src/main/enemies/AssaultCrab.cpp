/*
 * Drives one crab of the shooting gallery through a state machine that runs one state per update.
 * The crab waits, runs to a roaming point in front of the camera, watches the target, chases it
 * and leaps at the camera, then lands and plans again; a health of 0 sends it into the dying state
 * from any other. The states share speed and timer, whose meaning changes with the state, so each
 * change of state has to leave them fit for the next. Two global counters tie the crabs together:
 * one spreads their roaming points and the other limits how many leap at a time.
 */
#include "main/enemies/AssaultCrab.h"

#include "elem/kesh/math/Random.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/minigames/ShootingGallery.h"
#include "main/nav/Cell.h"
#include "main/nav/Mesh.h"
#include "main/nav/Path.h"

#include <algorithm>
#include <cmath>

namespace game {

using kesh::FrameResult;

// The sideways offset the next crab to start will take; start moves it on and wraps it round at
// the end of the table.
int acSpawnIndex = 0;
// Counts the crabs in a leap. prepare adds one and landing takes it off. beenHit takes one off
// whatever the crab was doing, so plan and runStraight raise a negative count to 0.
int acAttackCrabNum = 0;

namespace {

constexpr unsigned kNavAttributes = nav::maskOf(nav::CellType::Floor);
constexpr float kRunAnimRate = 1.4f;
constexpr float kReplanTime = 1.5f;
constexpr float kNextPointTime = 2.5f;
constexpr float kArrivalDistance = 1.0f;
constexpr float kStuckDistance = 0.1f;
constexpr float kAcceleration = 10.0f;
constexpr float kBraking = 20.0f;
// prepare holds a crab back while the count is above this number, so a count of 0, 1 or 2 lets it
// leap.
constexpr int kMaxLeapingCrabs = 2;
/// Under this gravity a leap arrives at the camera's height; the leap's own fall takes it off its vertical speed.
constexpr float kLeapGravity = 20.0f;
constexpr float kCameraReach = 0.7f;
constexpr int kLeapDamage = 4;
constexpr float kLeapDrag = 3.0f;
constexpr float kFallBackDrag = 2.0f;
constexpr float kLandingTime = 0.6f;
constexpr float kLandedHeightChange = 0.005f;
constexpr float kFlingSpeed = 7.0f;
constexpr float kFlingRise = 10.0f;
constexpr float kFlingGravity = 35.0f;
constexpr float kFlingDrag = 6.0f;
constexpr float kDeathTime = 1.5f;

kesh::Vec3f flatUnit(kesh::Vec3f v) {
    v.z = 0;
    // A vector with no horizontal part is returned as zero, since it has no direction to
    // normalize.
    return v.lengthSquared() > 0 ? v.normalized() : v;
}

float flatDistance(const kesh::Vec3f& a, const kesh::Vec3f& b) {
    return (a - b).horizontal().length();
}

/// Only the gallery makes its controller: a crab elsewhere, as in a pen, leaves no gallery meter behind.
Critter* galleryTarget() {
    ShootingGalleryController* controller = ShootingGalleryController::find();
    return controller ? controller->getTarget() : nullptr;
}

}  // namespace

// Clears the mark set in start, however the mission ends.
AssaultCrabAttackMission::~AssaultCrabAttackMission() {
    if (Critter* self = critter())
        self->attacking = false;
}

FrameResult AssaultCrabAttackMission::update() {
    Critter* self = critter();
    Critter* target = galleryTarget();
    // Without a gallery target the crab does nothing at all, and a health of 0 waits too.
    if (!self || !target)
        return FrameResult::Yield;
    // This comes before the state runs, so the fling begins in the same update.
    if (self->getHealth() == 0)
        beenHit();
    return runState(*self, *target);
}

FrameResult AssaultCrabAttackMission::runState(Critter& self, Critter& target) {
    switch (state) {
    case State::Start: start(self); break;
    case State::Wait:
        timer -= tickSeconds();
        if (timer <= 0)
            backToPlanning();
        break;
    case State::Plan: plan(self); break;
    case State::FollowPath: followPath(self); break;
    case State::NextPoint: nextPoint(self); break;
    case State::RunStraight: runStraight(self); break;
    case State::Watch: watch(self, target); break;
    case State::Chase: chase(self, target); break;
    case State::Prepare: prepare(self); break;
    case State::Leap:
    case State::FallBack: leap(self, target); break;
    case State::Dying: return dying(self);
    }
    return FrameResult::Yield;
}

void AssaultCrabAttackMission::start(Critter& self) {
    const vorn::ConfigTable& table = self.getSpecies().configTable;
    // Each setting falls back on the value the member already has when the species' table lacks
    // it.
    maxRunSpeed = table.getFloat("maxRunSpeed", maxRunSpeed);
    strikingDistance = table.getFloat("strikingDistance", strikingDistance);
    attackSpeed = table.getFloat("attackSpeed", attackSpeed);
    pauseAfterAttack = table.getFloat("pauseAfterAttack", pauseAfterAttack);
    pauseBeforeAttack = table.getFloat("pauseBeforeAttack", pauseBeforeAttack);
    attackTriggerDistance = table.getFloat("attackTriggerDistance", attackTriggerDistance);
    maxDistanceToRoam = table.getFloat("maxDistanceToRoam", maxDistanceToRoam);
    self.attacking = true;
    self.enableNavigation(kNavAttributes);

    const vorn::Camera* camera = vorn::activeCamera();
    // The camera's place is taken once, here; later leaps aim at this point even if the camera has
    // moved since.
    cameraPoint = camera ? camera->getPos() : self.getPosition();
    const kesh::Quat4f view = camera ? camera->getOrient() : self.getOrient();
    // The point lies 4.5 to 6.5 units ahead of the camera on the flat, shifted sideways by this
    // crab's offset, and is then put at the crab's own height.
    roamPoint = cameraPoint + flatUnit(view.transformYAxis()) * kesh::rrand(4.5f, 6.5f) +
                flatUnit(-view.transformXAxis()) * acSpawnOffsets[acSpawnIndex];
    roamPoint.z = self.getPosition().z;
    acSpawnIndex = (acSpawnIndex + 1) % static_cast<int>(acSpawnOffsets.size());
    speed = 0;
    // A random wait of 0 to 0.9 seconds keeps crabs that appear together from setting off in step.
    timer = kesh::rrand(0.0f, 30.0f) * 0.03f;
    state = State::Wait;
}

void AssaultCrabAttackMission::backToPlanning() {
    state = State::Plan;
    // While this timer runs, runForward turns the crab at half its rate, so it swings round in a
    // wider curve.
    timer = kReplanTime;
    playRun();
}

void AssaultCrabAttackMission::playRun() {
    dispatch->setAnim("run", kPlayLoop);
    dispatch->setAnimRate(kRunAnimRate);
}

void AssaultCrabAttackMission::plan(Critter& self) {
    acAttackCrabNum = std::max(acAttackCrabNum, 0);
    self.findCurrentNavCell();
    roamCell = nav::Mesh::findNearestCell(roamPoint, self.getNavAttributes());
    nav::Path* path = self.getNavPath();
    // Following a path needs a cell at both ends and a built path. If one is missing, the crab
    // runs straight at the point instead. followPath and nextPoint use the path without a null
    // test and rely on this check.
    if (self.navCell && roamCell && self.buildNavPath(roamCell, roamPoint, 0) && path && path->isBuilt()) {
        path->setFurthestReachablePosn(self.navCell, self.getPosition().xy(), self.getCollisionRadius(),
                                       self.getNavAttributes());
        state = State::FollowPath;
    } else {
        state = State::RunStraight;
    }
}

void AssaultCrabAttackMission::followPath(Critter& self) {
    timer -= tickSeconds();
    const nav::Path& path = *self.getNavPath();
    const kesh::Vec3f point = path.getPoint(path.current);
    runForward(self, point, true, false);
    if (flatDistance(self.getPosition(), point) < kArrivalDistance)
        state = State::NextPoint;
    else
        accelerate();
}

void AssaultCrabAttackMission::nextPoint(Critter& self) {
    nav::Path& path = *self.getNavPath();
    if (path.current <= path.last) {
        ++path.current;
        state = State::FollowPath;
        timer = kNextPointTime;
    } else {
        // With the points used up, the state stays NextPoint while the speed runs down over
        // several updates; slowDown then changes to Watch.
        slowDown();
    }
}

void AssaultCrabAttackMission::runStraight(Critter& self) {
    acAttackCrabNum = std::max(acAttackCrabNum, 0);
    timer -= tickSeconds();
    const kesh::Vec3f before = self.getPosition();
    runForward(self, roamPoint, true, false);
    if (flatDistance(self.getPosition(), roamPoint) < kArrivalDistance) {
        slowDown();
        return;
    }
    accelerate();
    // At full speed a crab that moved less than 0.1 units in this update is taken to be blocked
    // and goes for the target. The test waits for full speed, because the steps are short anyway
    // while it is speeding up.
    if (speed >= maxRunSpeed && (self.getPosition() - before).length() < kStuckDistance)
        state = State::Chase;
}

void AssaultCrabAttackMission::slowDown() {
    // Called once per update until the speed is used up: from 5 units per second this takes a
    // quarter of a second. The switch to Watch and its pause happen just once, at the end.
    speed -= kBraking * tickSeconds();
    if (speed > 0)
        return;
    speed = 0;
    dispatch->setAnim("idle", kPlayLoop);
    state = State::Watch;
    timer = pauseAfterAttack;
}

void AssaultCrabAttackMission::watch(Critter& self, Critter& target) {
    bool aligned = false;
    const kesh::Vec3f toTarget = target.getPosition() - self.getPosition();
    dispatch->sit(calcTurnToDirection(self.getOrient(), toTarget, self.getSpecies().attackSpinRate, aligned));
    timer -= tickSeconds();
    if (timer > 0)
        return;
    if (toTarget.length() >= attackTriggerDistance) {
        // A target that is too far off is looked at again after a random 0 to 0.35 seconds, and
        // the crab keeps turning towards it meanwhile.
        timer = kesh::rrand(0.0f, 70.0f) * 0.005f;
        return;
    }
    state = State::Chase;
    playRun();
}

void AssaultCrabAttackMission::chase(Critter& self, Critter& target) {
    runForward(self, target.getPosition(), false, true);
    accelerate();
    if ((target.getPosition() - self.getPosition()).length() < strikingDistance) {
        setUpLeap(self);
        // Striking distance is tested first, so a crab near its target leaps even when it has
        // strayed too far from its roaming point.
        state = State::Prepare;
    } else if ((roamPoint - self.getPosition()).length() > maxDistanceToRoam) {
        backToPlanning();
        speed = 0;
    }
}

void AssaultCrabAttackMission::setUpLeap(Critter& self) {
    const kesh::Vec3f toCamera = cameraPoint - self.getPosition();
    leapDirection = flatUnit(toCamera);
    const float d = toCamera.horizontal().length();
    // The speed grows with the distance, which keeps long leaps short in time: at 4 units with an
    // attackSpeed of 3 it is 5, and the flight takes 0.8 seconds.
    speed = d * 0.5f + attackSpeed;
    const float t = d / speed;
    // Solves height = v * t - g / 2 * t * t for v. With t = 0.8 and the camera 1 unit higher, v is
    // (6.4 + 1) / 0.8 = 9.25. A crab right under the camera has t = 0 and gets 0 instead of a
    // division by 0.
    verticalSpeed = t > 0 ? (kLeapGravity / 2 * t * t + cameraPoint.z - self.getPosition().z) / t : 0.0f;
    timer = pauseBeforeAttack;
}

void AssaultCrabAttackMission::prepare(Critter&) {
    timer -= tickSeconds();
    // Both the pause and a free place are needed. A crab without a place stays in this state and
    // asks again at the next update.
    if (timer > 0 || acAttackCrabNum > kMaxLeapingCrabs)
        return;
    ++acAttackCrabNum;
    dispatch->setAnim(kesh::irand(2) == 0 ? "attack_1" : "attack", kPlayOnce);
    state = State::Leap;
}

void AssaultCrabAttackMission::leap(Critter& self, Critter& target) {
    const float dt = tickSeconds();
    const float heightBefore = self.getPosition().z;
    kesh::Vec3f velocity = leapDirection * speed;
    velocity.z = verticalSpeed;
    dispatch->tryMoveGravity(self.getOrient(), velocity, true, true, false);
    if (state == State::Leap) {
        if ((self.getPosition() - cameraPoint).length() < kCameraReach) {
            target.onMessage(WendleDamageMessage(&self, self.getPosition(), kLeapDamage, DamageType::Shot, {}));
            state = State::FallBack;
            // From 0 the drag below makes the speed negative, so the crab drifts back against
            // leapDirection, away from the camera. Changing the state also keeps one leap from
            // doing damage twice.
            speed = 0;
        } else {
            speed -= kLeapDrag * dt;
        }
    } else {
        speed -= kFallBackDrag * dt;
    }
    verticalSpeed -= kLeapGravity * dt;
    timer += dt;
    // A landing is a height that hardly changes between updates. That is also true at the top of
    // the arc, which a rise of 9.25 reaches after about 0.46 seconds, so the test waits for 0.6 on
    // the timer that prepare left at or below 0.
    if (timer > kLandingTime && std::abs(self.getPosition().z - heightBefore) < kLandedHeightChange) {
        --acAttackCrabNum;
        backToPlanning();
        speed = 0;
    }
}

void AssaultCrabAttackMission::beenHit() {
    Critter& self = *critter();
    state = State::Dying;
    // The fling goes straight away from the target on the flat.
    if (Critter* target = galleryTarget())
        leapDirection = flatUnit(self.getPosition() - target->getPosition());
    speed = kFlingSpeed;
    verticalSpeed = kFlingRise;
    deathTimer = kDeathTime;
    dispatch->setAnim("defeat", kPlayOnce);
    // Below 0 the reaction does not run again.
    if (self.getMaxHealth() < -1)
        self.setMaxHealth(-1);
    self.setHealth(-1);
    --acAttackCrabNum;
}

FrameResult AssaultCrabAttackMission::dying(Critter& self) {
    // The body rises at 10 under a gravity of 35, so it peaks after about 0.29 seconds, some 1.4
    // units up.
    const float dt = tickSeconds();
    kesh::Vec3f velocity = leapDirection * speed;
    velocity.z = verticalSpeed;
    dispatch->tryMoveGravity(self.getOrient(), velocity, false, false, true);
    verticalSpeed -= kFlingGravity * dt;
    // The floor of 0 stops the drag from pulling the body back towards the target, unlike in
    // FallBack, where a negative speed is wanted.
    speed = std::max(0.0f, speed - kFlingDrag * dt);
    timer += dt;
    deathTimer -= dt;
    if (deathTimer > 0)
        return FrameResult::Yield;
    // The crab is not used again after this call, and Pop then ends the mission.
    self.destroyThing();
    return FrameResult::Pop;
}

void AssaultCrabAttackMission::runForward(Critter& self, const kesh::Vec3f& point, bool halfTurnWhileTimed,
                                          bool ignoreCritters) {
    float rate = self.getSpecies().attackSpinRate;
    if (halfTurnWhileTimed && timer > 0)
        rate /= 2;
    bool aligned = false;
    // The crab turns first and then moves along its new facing, not straight at the point, so its
    // path bends while it is still turning.
    const kesh::Quat4f orient = calcTurnToDirection(self.getOrient(), point - self.getPosition(), rate, aligned);
    dispatch->tryMoveGravity(orient, orient.transformYAxis() * speed, true, ignoreCritters, true);
}

void AssaultCrabAttackMission::accelerate() {
    speed = std::min(speed + kAcceleration * tickSeconds(), maxRunSpeed);
}

void setupAssaultCrab(AIDispatch* dispatch, const char*) {
    dispatch->push(new AssaultCrabAttackMission);
}

namespace {
// Ties the name "assault_crab" to the setup function during static initialization, so no other
// code here calls setupAssaultCrab.
const MissionRegistration s_assaultCrab("assault_crab", setupAssaultCrab);
}

}  // namespace game
