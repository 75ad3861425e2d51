/*
 * Steers rats that roam a territory, react to the player and bite. Each update counts down the
 * bite pause, drops rats that have not been drawn lately, and then runs states until one gives a
 * result. A running rat measures the player, lets handleState choose the state, and only then
 * works out its movement. One kind adds up vector pushes and is drawn to the player; the other
 * blends headings and panics when the player is close. Both look at the other live rats through a
 * shared list, and two helpers place a rat when it spawns.
 */
#include "elem/kesh/math/Random.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Coords.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/FaceChildrenForAnimMission.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/enemies/EnemyArgs.h"
#include "main/enemies/Rats.h"
#include "main/framework/FrameClock.h"
#include "main/nav/Cell.h"
#include "main/nav/Mesh.h"

#include <cfloat>

namespace game {

using kesh::FrameResult;

// One tuning for all rats, read by the cellar rat as well.
RatTuning s_rat;

namespace {

constexpr nav::TypeMask kBoidNavAttributes = nav::maskOf(nav::CellType::Floor) | nav::maskOf(nav::CellType::Restricted);

kesh::Vec2f forwardOf(float heading) {
    return vorn::coords::forwardAxis(heading, 0).xy();
}

kesh::Quat4f upright(float heading) {
    return vorn::coords::orient(heading, 0, 0);
}

// The position of a critter whose body's origin (its feet) is at `foot`.
kesh::Vec3f standingOn(const Critter& critter, const kesh::Vec3f& foot) {
    // The anchor offset grows with scale: with anchorZ -0.5 and scale 2, the position is 1 above
    // the foot.
    return foot - kesh::Vec3f(0, 0, critter.getSpecies().anchorZ * critter.getScale());
}

}  // namespace

void sendRatBite(Critter& rat, Critter& player) {
    const kesh::Vec3f at = player.getPosition();
    WendleDamageMessage bite(&rat, at, rat.getSpecies().damage, DamageType::Melee, at - rat.getPosition());
    player.onMessage(bite);
}

RatBoidMission::RatBoidMission(AIDispatch* owner, vorn::AIPath* path, HenchmenControl* henchmen)
    : AIPlayerTrackingBoid(owner, path, henchmen), wanderHeading(heading) {
    // Only the first rat reads its table; later ones use that value whatever their own species
    // says.
    if (!s_rat.loaded) {
        s_rat.biteDistance = owner->getSpecies().configTable.getFloat("biteDistance", s_rat.biteDistance);
        s_rat.loaded = true;
    }
    Critter& self = *owner->getCritter();
    self.enableNavigation(kBoidNavAttributes);
    self.findCurrentNavCell();
}

// Slowing and Idle aim for a standstill, everything else for the walk speed; the panic speed comes
// from the scared rat's override.
float RatBoidMission::getTargetSpeed() const {
    const State now = getState();
    return now == State::Slowing || now == State::Idle ? 0.0f : dispatch->getSpecies().walkSpeed;
}

float RatBoidMission::getMaxSpeed() const {
    return dispatch->getSpecies().runSpeed;
}

FrameResult RatBoidMission::update() {
    if (s_dbgRatDisableAI)
        return FrameResult::Yield;
    if (pauseTicks != 0)
        --pauseTicks;
    if (!updateVisibility())
        return FrameResult::Yield;
    // An empty result means the state has changed and the new one should run in this same update,
    // as when Start becomes Run.
    for (;;) {
        std::optional<FrameResult> result;
        switch (getState()) {
        case State::Start: setState(State::Run); break;
        case State::Run:
        case State::Slowing:
        case State::Panic: result = updateRun(); break;
        case State::Idle: result = updateIdle(); break;
        case State::Bite: result = updateAttack(); break;
        }
        if (result)
            return *result;
    }
}

bool RatBoidMission::updateVisibility() {
    Critter& self = *critter();
    // Unsigned subtraction stays right when the counter wraps: a count of 2 against a last frame
    // of 4294967294 gives 4.
    const unsigned undrawn = static_cast<unsigned>(gFrameCount) - static_cast<unsigned>(self.getLastRenderFrame());
    if (undrawn > kHideAfterFrames) {
        // The flag makes the rat unschedule once, on the change to hidden, and lets the code below
        // notice its return.
        if (!hidden) {
            hidden = true;
            self.unschedule();
        }
        return false;
    }
    if (hidden) {
        hidden = false;
        if (kesh::Scheduler* scheduler = self.getScheduler()) {
            const std::uint32_t frame = scheduler->getCurrentFrame();
            // If this priority's turn in the current frame is still to come, the rat runs in this
            // frame, otherwise in the next.
            const bool thisFrame = scheduler->isFuture(frame, static_cast<unsigned>(self.getPriority()));
            self.scheduleAt(thisFrame ? frame : frame + 1);
        }
    }
    return true;
}

void RatBoidMission::handleState() {
    const float d = playerDistance;
    const State now = getState();
    // With the player in tracking range, a bite takes precedence, even over panic, if the pause
    // has run out. Otherwise a slowing rat goes back to running. An idle rat skips this branch.
    if (d < trackingDistance && now != State::Idle) {
        if (pauseTicks == 0 && d < s_rat.biteDistance)
            setState(State::Bite);
        else if (now != State::Panic)
            setState(State::Run);
        return;
    }
    if (now == State::Slowing) {
        // Idle starts as soon as the speed falls below walking speed, not at a full stop: with a
        // walk speed of 2, at 1.9.
        if (speed < dispatch->getSpecies().walkSpeed)
            setState(State::Idle);
    } else if (now != State::Panic && chanceThisTick(10, tickRate())) {
        setState(State::Slowing);
    }
}

std::optional<FrameResult> RatBoidMission::updateRun() {
    trackPlayer3D();
    handleState();
    // Read again because handleState may have chosen Bite or Idle; the empty result then lets
    // update's loop run that state without losing a tick.
    const State now = getState();
    if (now != State::Run && now != State::Slowing && now != State::Panic)
        return std::nullopt;
    calculateRunMovement();
    Critter& self = *critter();
    if (self.getAnimId() != critteranim::Run)
        dispatch->setAnim(critteranim::Run, kPlayLoop);
    const Species& species = dispatch->getSpecies();
    const float animSpeed = species.walkAnimSpeed * self.getScale();
    if (animSpeed > 0)
        dispatch->setAnimRate(speed / animSpeed);
    dispatch->tryMoveGravity(upright(heading), {velocity.x, velocity.y, 0}, true, true, true);
    return FrameResult::Yield;
}

// Does no tracking of its own. The idle animation is set before the finish test, so the test
// applies to it and not to the run before it.
std::optional<FrameResult> RatBoidMission::updateIdle() {
    handleState();
    if (critter()->getAnimId() != critteranim::Idle1)
        dispatch->setAnim(critteranim::Idle1, kPlayOnce);
    if (dispatch->animFinished()) {
        setState(State::Run);
        return std::nullopt;
    }
    return FrameResult::Yield;
}

std::optional<FrameResult> RatBoidMission::updateAttack() {
    Critter& self = *critter();
    Critter* player = controlledChild();
    // The current animation tells the first call from later ones: until it is "attack_1", this
    // pushes the facing mission and sends the damage at once.
    if (self.getAnimId() != critteranim::Attack1) {
        faceChildrenForAnimMission(dispatch, critteranim::Attack1, kPlayOnce, -1.0f, 0.25f);
        if (player)
            sendRatBite(self, *player);
        return FrameResult::RunAgain;
    }
    const bool inReach = player && (player->getPosition() - self.getPosition()).xy().length() <= s_rat.biteDistance;
    if (!dispatch->animFinished() && inReach)
        return FrameResult::Yield;
    // The pause must be set before running resumes, since updateRun follows in this same update
    // and handleState would otherwise choose Bite again straight away.
    pauseTicks = kBitePauseTicks;
    setState(State::Run);
    // The facing mission may have turned the body, so the steering starts again from its actual
    // heading, at rest.
    setHeading(vorn::coords::heading(self.getOrient()));
    setVelocity(0);
    return std::nullopt;
}

// The wander heading drifts randomly, and the result turns from the current heading towards it. At
// 60 ticks a second r is 12 degrees, so the drift is up to 48 degrees a tick while the turn limit
// is 12.
float RatBoidMission::meanderHeading() {
    const float r = 4 * kesh::kPi / tickRate();
    wanderHeading = wrapAngle(wanderHeading + kesh::rrand(-4 * r, 4 * r));
    return calcTurnToHeading(heading, wanderHeading, r);
}

void RatWalkMission::calculateRunMovement() {
    kesh::Vec2f push = cruise();
    // The wander push has length 0.5 at 60 ticks a second.
    push += forwardOf(meanderHeading()) * (30 / tickRate());
    push += stayInTerritory();
    if (sAvoidWalls)
        push += avoidWalls();
    if (sAvoidOtherRats) {
        // The list holds every live boid rat of either kind, this one included, so it must skip
        // itself.
        for (RatBoidMission* rat = first(); rat; rat = rat->next())
            if (rat != this)
                push += avoidThing(rat->getDispatch()->getCritter());
    }
    // After a bite the rat keeps away from the player until the pause runs out, then is drawn
    // back.
    push += pauseTicks != 0 ? avoidPlayer() : gravitateToPlayer();
    calculateMovement(push);
    constrainMovementToTerritory();
}

ScaredyRatMission::ScaredyRatMission(AIDispatch* owner, vorn::AIPath* path, HenchmenControl* henchmen)
    : RatBoidMission(owner, path, henchmen) {
    const Species& species = owner->getSpecies();
    const vorn::ConfigTable& table = species.configTable;
    panicSpeed = table.getFloat("panicSpeed", 5.0f);
    panicTime = table.getFloat("panicTime", 1.0f);
    panicDistance = table.getFloat("panicDistance", 3.0f);
    panicTurnSpeed = table.getFloat("panicTurnSpeed", species.turnSpeed);
    // Puts the last panic further back than panicTime, measured from a clock of 0: with panicTime
    // 1 it is -2.
    panicStart = -1 - panicTime;
}

FrameResult ScaredyRatMission::update() {
    // Advances before the base update, which may return early, so panic time counts every update
    // that runs, even one that does no steering.
    clock += tickSeconds();
    return RatBoidMission::update();
}

float ScaredyRatMission::getTargetSpeed() const {
    return getState() == State::Panic ? panicSpeed : RatBoidMission::getTargetSpeed();
}

float ScaredyRatMission::getMaxSpeed() const {
    const float run = RatBoidMission::getMaxSpeed();
    // Takes the larger value so that the run speed does not cap a panic: 5 against a run speed of
    // 3 gives 5.
    return getState() == State::Panic ? std::max(panicSpeed, run) : run;
}

float ScaredyRatMission::getMaxTurn() const {
    if (getState() != State::Panic)
        return RatBoidMission::getMaxTurn();
    const float rate = tickRate();
    // The table holds degrees per second: 360 at 60 ticks a second allows 6 degrees a tick.
    return rate > 0 ? kesh::degToRad(panicTurnSpeed) / rate : 0.0f;
}

void ScaredyRatMission::handleState() {
    // A panic under way is not restarted, so its time runs from the first fright. The wander
    // heading is turned directly away from the player, and the meandering carries on from there.
    if (playerDistance <= panicDistance && getState() != State::Panic) {
        setState(State::Panic);
        panicStart = clock;
        wanderHeading = vorn::coords::heading(-toPlayer);
    }
    if (getState() == State::Panic && clock - panicStart >= panicTime) {
        // Returns so that the base cannot turn Slowing back into Run on this update. If the player
        // is still within panicDistance on the next, a new panic begins.
        setState(State::Slowing);
        return;
    }
    RatBoidMission::handleState();
}

void ScaredyRatMission::calculateRunMovement() {
    HeadingPush push;
    push.compile({meanderHeading(), 1});
    push.compile(steerFromTerritoryEdge());
    // The other rats are gathered apart and then compiled in as one push, rather than each going
    // into the main one.
    HeadingPush others;
    for (RatBoidMission* rat = first(); rat; rat = rat->next())
        if (rat != this)
            others.compile(steerFromThing(rat->getDispatch()->getCritter()));
    push.compile(others);
    push.compile(steerFromPlayer());
    push.compile(steerFromWalls());
    calculateMovement(push);
    constrainMovementToTerritory();
}

// Tries to put the rat one unit behind the camera, level with its view: an eye at (0, 0, 2)
// looking along +Y gives the spot (0, -1). Returns false, leaving the critter where it was, if
// that fails. The boid must be a RatBoidMission, as the cast does not check.
bool setInvisibleSpawnPosn(Critter* critter, AIPlayerTrackingBoid* boid) {
    auto* rat = static_cast<RatBoidMission*>(boid);
    const kesh::Vec3f centre = rat->territoryCentre;
    nav::Cell* cell = nav::Mesh::findNearestCell(centre, critter->getNavAttributes());
    vorn::Camera* camera = vorn::activeCamera();
    if (!cell || !camera)
        return false;
    kesh::Vec2f forward = camera->getOrient().transformYAxis().xy();
    // A camera looking straight up or down has no horizontal direction to step back along.
    if (forward.lengthSquared() == 0)
        return false;
    forward = forward.normalized();
    const kesh::Vec3f eye = camera->getEyePos();
    const kesh::Vec2f spot = eye.xy() - forward;
    // A radius of zero or less sets no limit.
    if (rat->territoryRadius > 0 && (spot - centre.xy()).length() > rat->territoryRadius)
        return false;
    nav::Cell* spotCell = nav::Mesh::testDirectMove(cell, centre.xy(), spot, critter->getCollisionRadius(), 1);
    if (!spotCell)
        return false;
    const float ground = nav::getHeightOnCellPlane(spotCell, spot);
    // Blends, with equal weight, the heading to the territory's centre and the one pointing away
    // from the camera.
    HeadingPush facing{vorn::coords::heading(centre.xy() - spot), 1};
    facing.compile({vorn::coords::heading(spot - eye.xy()), 1});
    const kesh::Vec3f foot(spot.x, spot.y, ground);
    critter->warp(standingOn(*critter, foot), nullptr, foot, upright(facing.heading), critter->getCell(), spotCell);
    return true;
}

void setSpawnOrientAwayFromPlayer(Critter* critter, RatBoidMission* boid) {
    const Critter* player = AIMission::controlledChild();
    const kesh::Vec3f centre = boid->territoryCentre;
    if (!player)
        return;
    const kesh::Vec3f p = player->getPosition();
    // In exactly this case the direction below would be the zero vector, which has no orientation.
    if (kesh::Vec3f(centre.x, centre.y, 0) == p)
        return;
    const kesh::Quat4f away = vorn::coords::orient(kesh::Vec3f(centre.x - p.x, centre.y - p.y, -p.z), 0);
    // The rat is placed at the territory's centre itself; only its facing depends on the player.
    critter->warp(standingOn(*critter, centre), nullptr, centre, away, critter->getCell(), nullptr);
}

}  // namespace game
