/*
 * Runs rats along paths chosen by the rat controller, as a state machine advanced on each update.
 * A spawn warps the rat to the path's start, a random wait follows, then it walks point by point,
 * and at the end it spawns again on a newly picked path. The player's distance is refreshed before
 * each step, and handleState, called from the walk, decides on a reaction. The kitchen rat reacts
 * by running to a hole; the cellar rat shares the walk but bites and then pauses its biting.
 */
#include "elem/kesh/math/Random.h"
#include "elem/vorn/world/AIPath.h"
#include "elem/vorn/world/Coords.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/FaceChildrenForAnimMission.h"
#include "main/ai/MissionArgs.h"
#include "main/ai/MovementMissions.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/enemies/EnemyArgs.h"
#include "main/enemies/Rats.h"
#include "main/minigames/RatLevel.h"
#include "main/nav/Cell.h"

#include <cfloat>
#include <cstring>

namespace game {

using kesh::FrameResult;

namespace {

constexpr nav::TypeMask kPathRatNavAttributes = nav::maskOf(nav::CellType::Floor);
// Within 0.4 of a point the rat heads for the next.
constexpr float kPointReachedSq = 0.16f;
constexpr float kHoleArrivalRadius = 0.4f;
constexpr float kHoleTurnSpeed = 520;
constexpr int kBitePauseTicks = 180;

kesh::Vec2f forwardOf(float heading) {
    return vorn::coords::forwardAxis(heading, 0).xy();
}

}  // namespace

// FLT_MAX stands for no player in range, so every "closer than" test fails until trackPlayer finds
// one.
Rat_KitchenMission::Rat_KitchenMission(AIDispatch* owner, const char* args)
    : direction(forwardOf(0)), playerDistance(FLT_MAX) {
    setDispatch(owner);
    setState(State::Spawn);
    Critter& self = *owner->getCritter();
    heading = vorn::coords::heading(self.getOrient());
    self.enableNavigation(kPathRatNavAttributes);
    readArgs(args, 4);
}

void Rat_KitchenMission::readArgs(const char* args, int count) {
    const MissionArgs words(args);
    int* const fields[] = {&pathLow, &pathHigh, &holeLow, &holeHigh};
    // Only the first word is lowered by one: "3 7" gives pathLow 2 and pathHigh 7. Fields without
    // a word keep their values.
    for (int i = 0; i < count && i < std::ssize(words.all()); ++i)
        *fields[i] = roundedNumber(words.all()[i]) - (i == 0 ? 1 : 0);
}

FrameResult Rat_KitchenMission::update() {
    // Must come before the step, which relies on this update's distances to the player and to the
    // target point.
    trackPlayer();
    if (biteTicks != 0)
        --biteTicks;
    for (;;)
        if (std::optional<FrameResult> result = step())
            return *result;
}

std::optional<FrameResult> Rat_KitchenMission::step() {
    switch (getState()) {
    case State::Spawn: return spawn() ? FrameResult::Yield : FrameResult::Pop;
    case State::StartPause:
        // The wait is pushed on top, and the state is already Walk, so walking begins once the
        // wait is over.
        waitTimeMission(dispatch, kesh::rrand(0.2f, longestStartPause()));
        setState(State::Walk);
        return FrameResult::RunAgain;
    case State::Walk:
    case State::Pause:
        // The index may run one past the end. With 5 points, reaching point 4 makes it 5;
        // updatewalk still aims at point 4 on that update, and the next one finds the index out of
        // range and ends the path.
        if (pointIndex >= 0 && pointIndex < path->numPathPoints()) {
            if (pointDistanceSq < kPointReachedSq)
                ++pointIndex;
            updatewalk();
        } else {
            setState(State::PathDone);
        }
        return FrameResult::Yield;
    case State::PathDone: setState(State::Spawn); return FrameResult::Yield;
    case State::Bite:
    case State::Biting: return updateAttack();
    case State::Noticed:
    case State::PickHole:
    case State::RunToHole: break;
    }
    // Only the kitchen rat reaches these.
    const Species& species = dispatch->getSpecies();
    Critter& self = *critter();
    switch (getState()) {
    case State::Noticed:
        startAnimMission(dispatch, critteranim::Idle1);
        setState(State::PickHole);
        return FrameResult::RunAgain;
    case State::PickHole:
        // Without a controller the state stays as it is and the pick is tried again on the next
        // update.
        if (!g_ratctrl)
            return FrameResult::Yield;
        hole = g_ratctrl->pickHole(self.getPosition(), holeLow, holeHigh);
        turnToMission(dispatch, hole, -1);
        dispatch->setAnim(critteranim::Run, kPlayLoop);
        if (species.runAnimSpeed > 0)
            dispatch->setAnimRate(speed / (species.runAnimSpeed * self.getScale()));
        setState(State::RunToHole);
        return FrameResult::RunAgain;
    case State::RunToHole:
        navigateToPointMission(dispatch, hole, nullptr, species.runSpeed, species.runAnimSpeed, kHoleArrivalRadius,
                               {.ignoreCritters = true, .turnRate = kHoleTurnSpeed});
        // Set before the run begins, so when the navigation mission ends, the rat goes through
        // PathDone to a fresh spawn.
        setState(State::PathDone);
        return FrameResult::RunAgain;
    default: return FrameResult::Yield;
    }
}

// Point 1 is the starting place and point 2 gives the facing; with only two points, or no
// horizontal gap between them, the rat keeps its orientation. Returns false without a usable path,
// which makes step pop the mission.
bool Rat_KitchenMission::spawn() {
    path = g_ratctrl ? g_ratctrl->pickPath(pathLow, pathHigh) : nullptr;
    // A path needs a start and somewhere to run to.
    if (!path || path->numPathPoints() < 2) {
        path = nullptr;
        return false;
    }
    pointIndex = 1;
    const kesh::Vec3f start = path->getPathPoint(1).position;
    Critter& self = *critter();
    kesh::Quat4f facing = self.getOrient();
    if (path->numPathPoints() > 2) {
        const kesh::Vec3f ahead = path->getPathPoint(2).position - start;
        if (ahead.xy().lengthSquared() > 0)
            facing = vorn::coords::orient(vorn::coords::heading(ahead), 0, 0);
    }
    self.warp(start, facing, self.getCell());
    heading = vorn::coords::heading(facing);
    direction = forwardOf(heading);
    dispatch->setAnim(critteranim::Run, kPlayLoop);
    // Motion left from the previous path is cleared, so each run accelerates from rest.
    speed = 0;
    velocity = {};
    setState(State::StartPause);
    pointIndex = firstTargetPoint();
    return true;
}

// A player beyond the species' awareness is treated like no player at all. The distance includes
// height, while the direction keeps only the horizontal part: an offset of (3, 0, 4) gives
// distance 5 and direction (0.6, 0).
void Rat_KitchenMission::trackPlayer() {
    const Critter& self = *critter();
    const kesh::Vec3f q = self.getPosition();
    if (path && pointIndex >= 0 && pointIndex < path->numPathPoints())
        pointDistanceSq = (path->getPathPoint(pointIndex).position - q).xy().lengthSquared();
    const Critter* player = controlledChild();
    if (!player) {
        playerDistance = FLT_MAX;
        return;
    }
    const kesh::Vec3f toPlayer = player->getPosition() - q;
    const float distance = toPlayer.length();
    if (distance > dispatch->getSpecies().awareness) {
        playerDistance = FLT_MAX;
        return;
    }
    playerDistance = distance;
    playerDirection = distance > 0 ? toPlayer.xy() / distance : direction;
}

// A pause is a slowdown, not a stop: updatewalk brings the speed towards 0, and once it is below
// 0.5 the rat walks again. A pause drawn while already that slow is cancelled in the same call.
void Rat_KitchenMission::randomPauseAndSpeedTest() {
    if (getState() != State::Pause && chanceThisTick(10, tickRate()))
        setState(State::Pause);
    if (speed < 0.5f)
        setState(State::Walk);
}

void Rat_KitchenMission::handleState() {
    // A kitchen rat never bites: whoever comes near, even within reach, sends it off to a hole.
    if (playerDistance < dispatch->getSpecies().awareness)
        setState(State::Noticed);
    else
        randomPauseAndSpeedTest();
}

void Rat_KitchenMission::updatewalk() {
    // May change the state, but the rest of this update still moves the rat; a new state is acted
    // on by the next step.
    handleState();
    const Species& species = dispatch->getSpecies();
    Critter& self = *critter();
    const float rate = tickRate();
    const float target = getState() == State::Pause ? 0.0f : species.walkSpeed;
    const float limit = 60 / rate;
    // Closes 1/runSpeed of the gap per tick, within the limit. From 0 towards 2 with runSpeed 4 at
    // 60 ticks a second, the speed goes 0.5, then 0.875.
    if (species.runSpeed > 0)
        speed += std::clamp((target - speed) / species.runSpeed, -limit, limit);

    const int last = path->numPathPoints() - 1;
    const kesh::Vec3f point = path->getPathPoint(std::min(pointIndex, last)).position;
    // At 60 ticks a second r is 12 degrees. The aim strays up to 6 degrees either side of the
    // target point, and r is also the turn limit passed on below.
    const float r = 4 * kesh::kPi / rate;
    const float towards = vorn::coords::heading((point - self.getPosition()).xy());
    wanderHeading = wrapAngle(towards + 0.5f * kesh::rrand(-r, r));
    const kesh::Vec2f m = forwardOf(calcTurnToHeading(heading, wanderHeading, r));

    velocity = m * speed;
    // The velocity is scaled before speed is overwritten; the other way round the ratio would be 1
    // and the cap would have no effect.
    if (speed > species.runSpeed) {
        velocity = velocity * (species.runSpeed / speed);
        speed = species.runSpeed;
    }
    // A zero velocity has no heading, so the last one is kept.
    if (speed > 0) {
        heading = vorn::coords::heading(velocity);
        direction = forwardOf(heading);
    }
    if (species.walkAnimSpeed > 0)
        dispatch->setAnimRate(speed / (species.walkAnimSpeed * self.getScale()));
    dispatch->tryMoveGravity(vorn::coords::orient(heading, 0, 0), {velocity.x, velocity.y, 0}, true, true, true);
}

// The base gets no words, so only the two path numbers are read here and the hole range keeps its
// defaults. The shortest pair, such as "1 4", has three characters; anything shorter is ignored.
Rat_CellarMission::Rat_CellarMission(AIDispatch* owner, const char* args) : Rat_KitchenMission(owner, nullptr) {
    if (args && std::strlen(args) > 2)
        readArgs(args, 2);
}

void Rat_CellarMission::handleState() {
    // The bite distance comes from the tuning shared with the boid rats, which the first of those
    // to be constructed loads from its species' table.
    if (playerDistance < dispatch->getSpecies().awareness && biteTicks == 0 && playerDistance < s_rat.biteDistance)
        setState(State::Bite);
    else
        randomPauseAndSpeedTest();
}

// The damage is sent as soon as the bite starts, not when the animation lands. Biting then lasts
// until the animation ends, another one replaces it, or the player is gone or out of reach,
// measured horizontally.
FrameResult Rat_CellarMission::updateAttack() {
    Critter& self = *critter();
    Critter* player = controlledChild();
    if (getState() == State::Bite) {
        faceChildrenForAnimMission(dispatch, critteranim::Attack1, kPlayOnce, -1.0f, 0.25f);
        if (player)
            sendRatBite(self, *player);
        setState(State::Biting);
        return FrameResult::RunAgain;
    }
    const bool inReach = player && (player->getPosition() - self.getPosition()).xy().length() <= s_rat.biteDistance;
    if (self.getAnimId() == critteranim::Attack1 && !dispatch->animFinished() && inReach)
        return FrameResult::Yield;
    dispatch->setAnim(critteranim::Run, kPlayLoop);
    // Update lowers this by one each time, so 180 is three seconds at 60 updates a second.
    biteTicks = kBitePauseTicks;
    setState(State::Walk);
    // The facing mission may have turned the body, so heading and direction are read back from it
    // before walking resumes.
    heading = vorn::coords::heading(self.getOrient());
    velocity = {};
    speed = 0;
    direction = forwardOf(heading);
    return FrameResult::Yield;
}

}  // namespace game
