/*
 * Moves a snake about its territory by combining several heading pushes into one turn each tick,
 * and now and then lets it slow down and rest. update() runs a small state machine: updateWalk()
 * and updatePause() first track the player, then let handleState() choose the state, and hand the
 * tick on when their own state has ended. One clock times both the bend and the panic, and the
 * list of live snakes lets each steer clear of the others.
 */
#include "main/enemies/Snake.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/vorn/world/Coords.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/MissionArgs.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/enemies/EnemyArgs.h"
#include "main/enemies/bosses/SkellanBoss.h"

#include <cmath>

namespace game {

using kesh::FrameResult;

namespace {

constexpr nav::TypeMask kSnakeNavAttributes = 0x11;
constexpr int kMaxPassesPerTick = 4;

}  // namespace

SnakeFollowMission::SnakeFollowMission(AIDispatch* owner, vorn::AIPath* path)
    : AIPlayerTrackingBoid(owner, path, nullptr) {
    const vorn::ConfigTable& table = owner->getSpecies().configTable;
    panicSpeed = table.getFloat("panicSpeed", 5.0f);
    panicTime = table.getFloat("panicTime", 1.0f);
    panicDistance = table.getFloat("panicDistance", 3.0f);
    pathFollowPriority = table.getFloat("pathFollowPriority", 0.5f);
    maxBend = table.getFloat("maxBend", 90.0f);
    bendPeriod = table.getFloat("bendPeriod", 1.0f);
    // Puts the last panic far enough back that the snake starts calm: with panicTime 1 this is -2,
    // and at clock 0 the elapsed 2 s exceed the 1 s of panic.
    panicStart = -1 - panicTime;
    // bendAt(0) is 0, so a random last bend makes the first push turn the snake by up to one
    // radian either way.
    lastBend = kesh::rrand(-1.0f, 1.0f);
    setHeading(kesh::rrand(-kesh::kPi, kesh::kPi));
}

float SnakeFollowMission::getTargetSpeed() const {
    if (clock - panicStart < panicTime)
        return panicSpeed;
    return getState() == State::Slowing ? 0.0f : dispatch->getSpecies().walkSpeed;
}

float SnakeFollowMission::getMaxSpeed() const {
    return 2 * dispatch->getSpecies().walkSpeed;
}

FrameResult SnakeFollowMission::update() {
    // A rest that ends at once (no body to play it) may lead straight into another: a few turns a tick at most.
    for (int pass = 0; pass < kMaxPassesPerTick; ++pass) {
        switch (getState()) {
        case State::Start: setState(State::Moving); continue;
        case State::Moving:
        case State::Slowing:
            if (updateWalk())
                return FrameResult::Yield;
            continue;
        case State::Resting:
            if (updatePause())
                return FrameResult::Yield;
            continue;
        }
    }
    return FrameResult::Yield;
}

void SnakeFollowMission::handleState() {
    // A near player also ends a rest early, as updatePause() calls this too.
    if (playerDistance < trackingDistance) {
        setState(State::Moving);
        return;
    }
    if (getState() == State::Moving && chanceThisTick(5, tickRate()))
        setState(State::Slowing);
    if (getState() == State::Slowing && speed < dispatch->getSpecies().walkSpeed / 2)
        setState(State::Resting);
}

// With maxBend 90 and bendPeriod 1 the bend is 0 at 0 s, 90 degrees at 0.5 s, 0 at 1 s and -90
// degrees at 1.5 s.
float SnakeFollowMission::bendAt(float seconds) const {
    return kesh::degToRad(std::sin(seconds * kesh::kPi / bendPeriod) * maxBend);
}

HeadingPush SnakeFollowMission::wendAndBend() {
    // Each call moves lastBend on, so this belongs once in a tick: a second call at the same clock
    // would push no bend at all.
    const float bend = bendAt(clock);
    const HeadingPush push{wrapAngle(heading + bend - lastBend), pathFollowPriority};
    lastBend = bend;
    return push;
}

HeadingPush SnakeFollowMission::avoidOtherSnakes() const {
    HeadingPush away;
    for (const SnakeFollowMission* snake = first(); snake; snake = snake->next())
        if (snake != this)
            away.compile(steerFromThing(snake->getDispatch()->getCritter()));
    return away;
}

bool SnakeFollowMission::updateWalk() {
    trackPlayer();
    handleState();
    if (getState() != State::Moving && getState() != State::Slowing)
        return false;
    HeadingPush push;
    push.compile(wendAndBend());
    push.compile(steerFromTerritoryEdge());
    push.compile(steerFromThing(skellanBossCritter));
    push.compile(avoidOtherSnakes());
    push.compile(steerFromPlayer());
    push.compile(steerFromWalls());
    // The start is renewed on each walking tick with the player this close, so the panic lasts
    // panicTime beyond the last such tick. It is set before the movement is worked out, since
    // getTargetSpeed() reads it.
    if (playerDistance <= panicDistance)
        panicStart = clock;
    calculateMovement(push);
    // A start asks for more than the snake's top speed, which it never goes beyond.
    if (speed > getMaxSpeed())
        setVelocity(getMaxSpeed());
    constrainMovementToTerritory();

    const Species& species = dispatch->getSpecies();
    const int gait = speed > (species.walkSpeed + panicSpeed) * 0.5f ? critteranim::Run : critteranim::Walk;
    if (critter()->getAnimId() != gait)
        dispatch->setAnim(gait, kPlayLoop);
    dispatch->tryMoveGravity(vorn::coords::orient(heading, 0, 0), {velocity.x, velocity.y, 0}, true, true, true);
    // Only a walking tick moves the clock. A rest therefore holds the bend where it was, and the
    // sine carries on afterwards without a jump.
    clock += tickSeconds();
    return true;
}

bool SnakeFollowMission::updatePause() {
    trackPlayer();
    handleState();
    if (getState() != State::Resting)
        return false;
    if (critter()->getAnimId() != critteranim::Idle)
        dispatch->setAnim(critteranim::Idle, kPlayOnce);
    if (dispatch->animFinished()) {
        setState(State::Moving);
        return false;
    }
    return true;
}

void setupSnake(AIDispatch* dispatch, const char* args) {
    dispatch->push(new SnakeFollowMission(dispatch, findPathWord(MissionArgs(args))));
    Critter& self = *dispatch->getCritter();
    self.enableNavigation(kSnakeNavAttributes);
    self.findCurrentNavCell();
}

void snakeMessageHandler(AIDispatch*, const vorn::Message&) {}

namespace {
MissionRegistration snakeFollow("snake_follow", setupSnake);
MessageHandlerRegistration snakeMessage("snake_message", snakeMessageHandler);
}  // namespace

}  // namespace game
