/*
 * Moves an enemy between walking its path and idling, through missions that replace one another on
 * the dispatcher. A patrol walk goes point by point: each update moves the control on to the next
 * path point, stacks a walk to it and decides anew once that walk is done. A mission that is over
 * pushes its successor and pops itself, so walk leads to idle and idle to walk; the way back after
 * an attack ends in the idle too. The control holds what they share: current point, direction and
 * speeds.
 */
#include "main/ai/HenchmenPatrol.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/world/AIPath.h"
#include "elem/vorn/world/Camera.h"
#include "elem/vorn/world/CameraStack.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/HenchmenControl.h"
#include "main/ai/MovementMissions.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/framework/FrameClock.h"

namespace game {

using kesh::FrameResult;

namespace {

constexpr float kArrivalRadius = 0.001f;
// Frames without a draw after which a character counts as off screen.
constexpr unsigned kOffScreenFrames = 30;

// The step that both walks share: on to the next point, and walk there.
FrameResult walkStep(AIDispatch* dispatch, HenchmenControl& control) {
    if (dispatch->getCritter()->getAnimId() != control.walkAnim)
        dispatch->setAnim(control.walkAnim, kPlayLoop);
    // The point moves on before its position is read; the other way round, the character would be
    // sent to where it already stands.
    control.setNextPoint();
    walkToPointMission(dispatch, control.getCurrentPos(), control.walkSpeed, control.walkAnimSpeed, kArrivalRadius,
                       {.ignoreCritters = control.walkIgnoresCritters, .turnRate = control.walkTurnSpeed});
    return FrameResult::RunAgain;
}

class HenchmenPatrolWalkLineMission : public AIMission {
public:
    explicit HenchmenPatrolWalkLineMission(HenchmenControl* control) : control(control) {}

    FrameResult update() override {
        int last = control->getPath()->numPathPoints() - 1;
        // setNextPoint wraps, so without this test the walk would cut from the last point straight
        // to the first. On four points it stops at 3 going forward and at 0 going back. The
        // direction is left for the idle to turn.
        if ((control->forward && control->currentPoint == last) || (!control->forward && control->currentPoint == 0)) {
            control->startIdleMission();
            return FrameResult::Pop;
        }
        return walkStep(dispatch, *control);
    }

private:
    HenchmenControl* control;
};

// Measures its turn by the distance between path points, so it stops at a point and can overshoot
// the limit. With a limit of 8 and points 3 apart the sum goes 3, 6, 9, and the idle comes at the
// third point.
class HenchmenPatrolWalkLoopMission : public AIMission {
public:
    explicit HenchmenPatrolWalkLoopMission(HenchmenControl* control) : control(control) {}

    FrameResult update() override {
        if (walkLimit == -1) {
            walked = 0;
            walkLimit = kesh::rrand(5.0f, 13.0f);
            lastPoint = control->getCurrentPos();
        } else {
            kesh::Vec3f reached = control->getCurrentPos();
            walked += (reached - lastPoint).length();
            if (walked > walkLimit) {
                control->startIdleMission();
                return FrameResult::Pop;
            }
            lastPoint = reached;
        }
        return walkStep(dispatch, *control);
    }

private:
    HenchmenControl* control;
    float walkLimit = -1;
    float walked = 0;
    kesh::Vec3f lastPoint;
};

// Updates twice: first to stack the navigation, then, once that is off the stack, to push the idle
// and pop. It walks at the species' own speeds, not at the control's patrol values.
class HenchmanFindPathMission : public AIMission {
public:
    explicit HenchmanFindPathMission(HenchmenControl* control) : control(control) {}

    FrameResult update() override {
        if (!started) {
            started = true;
            const Species& species = dispatch->getSpecies();
            dispatch->setAnim(critteranim::Walk, kPlayLoop);
            navigateToPointMission(dispatch, control->getCurrentPos(), nullptr, species.walkSpeed,
                                   species.walkAnimSpeed, kArrivalRadius, {.turnRate = species.turnSpeed});
            return FrameResult::RunAgain;
        }
        control->startIdleMission();
        return FrameResult::Pop;
    }

private:
    HenchmenControl* control;
    bool started = false;
};

}  // namespace

HenchmenPatrolIdleMission::HenchmenPatrolIdleMission(HenchmenControl* control, int cycles, NextDirection nextDirection)
    : control(control), cycles(cycles), nextDirection(nextDirection) {}

// An idle removed while the character sleeps would otherwise leave it unscheduled.
HenchmenPatrolIdleMission::~HenchmenPatrolIdleMission() {
    wakeUp();
}

FrameResult HenchmenPatrolIdleMission::update() {
    if (handleSleep())
        return FrameResult::Yield;
    if (!started) {
        started = true;
        startIdleAnim();
    } else if (dispatch->animFinished()) {
        // With 2 cycles the first animation's end leaves 1 and starts another, the second leaves 0
        // and starts the walk. Without a valid path at that moment the count runs on below zero
        // and the idle continues.
        if (--cycles == 0 && control->isWalkPathValid()) {
            if (nextDirection == NextDirection::Reverse)
                control->flipDirection();
            else if (nextDirection == NextDirection::Random)
                control->pickRandomDirection();
            control->startWalkMission();
            return FrameResult::Pop;
        }
        startIdleAnim();
    }
    dispatch->sit(critter()->getOrient());
    return FrameResult::Yield;
}

void HenchmenPatrolIdleMission::startIdleAnim() {
    dispatch->setAnim(dispatch->pickAnim(static_cast<unsigned>(AnimKind::Idle), critteranim::Idle, false, true),
                      kPlayOnce);
}

// Past sleepDistance the character sleeps even in view; past the off-screen distance, only when it
// has not been drawn lately. With 40 and 15, at 20 from the camera it sleeps 31 frames after its
// last draw but not yet after 30. A sleepDistance of 0 turns both tests off.
bool HenchmenPatrolIdleMission::handleSleep() {
    const vorn::ConfigTable& table = dispatch->getSpecies().configTable;
    float sleepDistance = table.getFloat("sleepDistance", 0.0f);
    if (sleepDistance <= 0)
        return false;
    vorn::Camera* camera = vorn::activeCamera();
    if (!camera)
        return false;
    Critter& self = *critter();
    float distanceSq = (self.getPosition() - camera->getEyePos()).lengthSquared();
    if (distanceSq > sleepDistance * sleepDistance) {
        fallAsleep();
        return true;
    }
    float offScreen = table.getFloat("sleepDistanceOffScreen", 0.0f);
    // Unsigned subtraction stays right when the counter wraps: frame 5 against a last draw at
    // 4294967290 gives 11.
    unsigned undrawn = static_cast<unsigned>(gFrameCount) - static_cast<unsigned>(self.getLastRenderFrame());
    if (offScreen > 0 && distanceSq > offScreen * offScreen && undrawn > kOffScreenFrames) {
        fallAsleep();
        return true;
    }
    wakeUp();
    return false;
}

void HenchmenPatrolIdleMission::fallAsleep() {
    if (asleep)
        return;
    asleep = true;
    critter()->unschedule();
}

void HenchmenPatrolIdleMission::wakeUp() {
    if (!asleep)
        return;
    asleep = false;
    if (Critter* self = critter(); self && self->getScheduler())
        self->scheduleSoon();
}

void henchmenPatrolWalkLineMission(AIDispatch* dispatch, HenchmenControl* control) {
    dispatch->push(new HenchmenPatrolWalkLineMission(control));
    // A walk begins by moving on one point, so the first target is the one after the nearest.
    control->setNearestPoint();
}

void henchmenPatrolWalkLoopMission(AIDispatch* dispatch, HenchmenControl* control) {
    dispatch->push(new HenchmenPatrolWalkLoopMission(control));
}

void henchmenPatrolIdleMission(AIDispatch* dispatch, HenchmenControl* control) {
    int cycles = 1 + static_cast<int>(kesh::irand(5u));
    dispatch->push(new HenchmenPatrolIdleMission(control, cycles, HenchmenPatrolIdleMission::NextDirection::Random));
}

void henchmanFindPathMission(AIDispatch* dispatch, HenchmenControl* control) {
    dispatch->push(new HenchmanFindPathMission(control));
}

}  // namespace game
