/*
 * Drives two kinds of spider along the points of a path. A SpiderAIControl puts a walk mission on
 * the dispatcher and forks itself, so that it can watch for the player while the spider walks. The
 * missions take their target from the control and change its point index, which is state they
 * share. When the sense hook reports the player, the control ends the other threads and starts the
 * attack mission; the first kind sets no such hooks and just walks. The second kind's missions
 * each own a web effect, for which the control supplies origin, cells and length.
 */
#include "main/enemies/Spiders.h"

#include "elem/kesh/geometry/BoundingBox.h"
#include "elem/kesh/math/Random.h"
#include "elem/records/CellID.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/world/AIPath.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/SimCollision.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/HenchmenControl.h"
#include "main/ai/MissionArgs.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/enemies/EnemyArgs.h"

#include <algorithm>

namespace game {

using kesh::FrameResult;

namespace {

constexpr char kWebEffect[] = "characters/spider/fx_web";
constexpr float kWebReach = 20;
constexpr float kSurfaceHalfSize = 0.25f;
// Within this squared distance of a point the spider has reached it.
constexpr float kPointReachedSq = 0.3f;

// The control is passed as the effect's source and answers for its origin, cells and input, so it
// has to outlive the web. A web already running is left alone, and without a simulation none
// starts.
void startWeb(vorn::EffectHandle& web, SpiderAIControl& control, Critter& spider) {
    if (!web.empty() || !vorn::g_sim)
        return;
    web.init(kWebEffect, plim::CellSet::of(spider.getCellId()), {}, &control, &kesh::Mat4f::identity,
             vorn::g_sim->menuScheduler, vorn::EffectHandle::kEffectPriority);
}

void endWeb(vorn::EffectHandle& web) {
    if (!web.empty())
        web.stop(true);
    web.uninit();
}

void moveBy(AIDispatch& dispatch, Critter& spider, const kesh::Vec3f& step) {
    dispatch.setVelocity(step);
    spider.move(dispatch.tickSeconds(), spider.getPosition() + step, spider.getOrient());
}

// Round the path's points, pausing at each and turning its up axis to the surface at the next.
class SpiderType1WalkMission : public AIMission {
public:
    explicit SpiderType1WalkMission(SpiderAIControl* control, const Critter& spider)
        : up(spider.getOrient().transformZAxis()), control(control) {}

    FrameResult update() override {
        Critter& self = *critter();
        switch (state) {
        case Begin:
            state = Walking;
            dispatch->setAnim(critteranim::Run, kPlayLoop);
            [[fallthrough]];
        case Walking: walk(); break;
        case Arrived:
            dispatch->setAnim(critteranim::Idle, kPlayLoop);
            // The state set below is for the time after the wait. walk() has already moved the
            // control on, so from here the current point is the next one to go to.
            waitTimeMission(dispatch, kesh::rrand(0.2f, 1.5f));
            state = Facing;
            break;
        case Facing: {
            dispatch->setAnim(critteranim::Run, kPlayLoop);
            const kesh::Vec3f newUp = checkNewUpVector(self);
            toOrientation = vorn::coords::orient(control->getCurrentPos() - self.getPosition(), newUp);
            fromOrientation = self.getOrient();
            up = newUp;
            turnTime = 0;
            state = Turning;
            break;
        }
        case Turning:
            turnTime += tickSeconds();
            // The turn takes one second. At 1.02 s the clamp gives the slerp 1, so the last step
            // lands on toOrientation and does not go past it.
            self.move(tickSeconds(), self.getPosition(),
                      kesh::slerp(std::min(turnTime, 1.0f), fromOrientation, toOrientation));
            if (turnTime > 1)
                state = Walking;
            break;
        }
        return FrameResult::Yield;
    }

private:
    enum { Begin = 0, Walking = 1, Arrived = 2, Facing = 3, Turning = 4 };

    void walk() {
        Critter& self = *critter();
        const kesh::Vec3f d = control->getCurrentPos() - self.getPosition();
        if (d.lengthSquared() > kPointReachedSq) {
            const kesh::Vec3f step = d.normalized() * (dispatch->getSpecies().walkSpeed * tickSeconds());
            self.move(tickSeconds(), self.getPosition() + step, self.getOrient());
            return;
        }
        state = Arrived;
        control->setNextPoint();
    }

    /// The normal of the surface found at the next point, or the spider's own up axis where there is none.
    kesh::Vec3f checkNewUpVector(const Critter& self) const {
        // Looks for solid world close about the next point, so a path point has to lie near the
        // surface that the spider is to stand on.
        const kesh::BoundingBox box = kesh::BoundingBox::around(control->getCurrentPos(), kSurfaceHalfSize);
        vorn::SimCollisionResult hit;
        if (vorn::g_sim && vorn::g_sim->thingTree &&
            vorn::g_sim->thingTree->collideBox(&self, box, plim::collision::kSolidWorld, &hit))
            return hit.normal;
        return self.getOrient().transformZAxis();
    }

    kesh::Quat4f fromOrientation, toOrientation;
    kesh::Vec3f up;
    float turnTime = 0;  ///< seconds
    SpiderAIControl* control;
};

// Down the thread to the last point and back up, pausing at both ends, slower as each end nears.
class SpiderType2WalkMission : public AIMission {
public:
    explicit SpiderType2WalkMission(SpiderAIControl* control) : control(control) {}
    // Ties the web to the mission: whichever way the mission ends, its effect ends with it.
    ~SpiderType2WalkMission() override { endWeb(web); }

    FrameResult update() override {
        switch (state) {
        case Begin:
            startWeb(web, *control, *critter());
            state = Descend;
            return FrameResult::Yield;
        case Descend:
            state = Descending;
            dispatch->setAnim("descend", kPlayLoop);
            [[fallthrough]];
        case Descending: threadStep(); return FrameResult::Yield;
        case AtBottom:
            dispatch->setAnim(critteranim::Idle2, kPlayLoop);
            waitTimeMission(dispatch, kesh::rrand(1.5f, 4.0f));
            state = Climbing;
            return FrameResult::Yield;
        case Climbing:
            dispatch->setAnim("ascend", kPlayLoop);
            threadStep();
            return FrameResult::Yield;
        case AtTop:
            waitTimeMission(dispatch, kesh::rrand(0.5f, 2.5f));
            state = Descend;
            return FrameResult::Yield;
        }
        return FrameResult::Yield;
    }

private:
    enum { Begin = 0, Descend = 1, Descending = 2, AtBottom = 3, Climbing = 4, AtTop = 5 };

    void threadStep() {
        Critter& self = *critter();
        const kesh::Vec3f d = control->getCurrentPos() - self.getPosition();
        const float s = d.lengthSquared();
        if (s > kPointReachedSq) {
            // The step grows with the squared distance, which gives the slowdown. At walkSpeed 2
            // and 60 ticks a second, 2 units away gives 2 * 4 * 0.5 / 60, about 0.07; from 6 units
            // on, the cap of 0.6 holds.
            const float step = std::clamp(dispatch->getSpecies().walkSpeed * s * 0.5f * tickSeconds(), 0.0f, 0.6f);
            moveBy(*dispatch, self, d.normalized() * step);
            return;
        }
        control->setNextPoint();
        // The index has already moved on, so it names the next target, not the point just reached.
        // On a path of two points, reaching point 1 wraps it to 0, which means the bottom;
        // reaching point 0 makes it 1, the last, which means the top.
        if (control->pointIndex == 0)
            state = AtBottom;
        else if (control->pointIndex == control->getPath()->numPathPoints() - 1)
            state = AtTop;
    }

    SpiderAIControl* control;
    vorn::EffectHandle web;
};

// Straight back up to point 0, and there while the player stays near.
class SpiderType2AttackMission : public AIMission {
public:
    SpiderType2AttackMission(SpiderAIControl* control, Critter& spider) : control(control) {
        // Makes the top the target of getCurrentPos(). The index belongs to the control, so a walk
        // started afterwards goes on from it too.
        control->pointIndex = 0;
        startWeb(web, *control, spider);
    }
    ~SpiderType2AttackMission() override { endWeb(web); }

    FrameResult update() override {
        Critter& self = *critter();
        const kesh::Vec3f d = control->getCurrentPos() - self.getPosition();
        const float s = d.lengthSquared();
        if (s > kPointReachedSq) {
            dispatch->setAnim("ascend", kPlayLoop);
            // Twice the walk's factor, and at least 0.5 a tick so that the retreat does not slow
            // to a crawl near the top. That floor is just under the reach of about 0.55 units, the
            // root of 0.3.
            const float step = std::clamp(dispatch->getSpecies().walkSpeed * s * tickSeconds(), 0.5f, 100.0f);
            moveBy(*dispatch, self, d.normalized() * step);
            return FrameResult::Yield;
        }
        dispatch->setAnim(critteranim::Idle2, kPlayLoop);
        return spiderSense(dispatch, control) ? FrameResult::Yield : FrameResult::Pop;
    }

private:
    SpiderAIControl* control;
    vorn::EffectHandle web;
};

SpiderAIControl* makeControl(AIDispatch* dispatch, const char* args) {
    vorn::AIPath* path = findPathWord(MissionArgs(args));
    // A path without points is refused too: the control reads point 0 when it starts.
    if (!path || path->numPathPoints() == 0)
        return nullptr;
    auto* control = new SpiderAIControl(path);
    control->setDispatch(dispatch);
    return control;
}

}  // namespace

SpiderAIControl::SpiderAIControl(vorn::AIPath* path) : path(path), walkMission(spider1_WalkMission) {}

FrameResult SpiderAIControl::update() {
    for (;;) {
        switch (aiState) {
        case SpiderAIState::Start: {
            Critter& self = *critter();
            self.warp(path->getPathPoint(0).position, self.getOrient(), self.getCell());
            aiState = SpiderAIState::StartWalking;
            break;
        }
        case SpiderAIState::StartWalking:
            // The walk mission goes above the control, and the fork then lets the control run
            // beside it to use its sense hook. The state moves on so that neither step is
            // repeated.
            startWalkMission();
            dispatch->getDispatcher().fork(this);
            aiState = SpiderAIState::Walking;
            break;
        case SpiderAIState::Walking:
            // A sense hook that returns non-zero must have moved aiState on, or this loop would
            // spin without end in one tick; spiderSense() calls startDection() before it returns
            // 1. With no hook the control only yields.
            if (!senseMission || !senseMission(dispatch, this))
                return FrameResult::Yield;
            break;
        case SpiderAIState::Detected: return handleDetect();
        case SpiderAIState::Attack: return handleAttack();
        }
    }
}

FrameResult SpiderAIControl::handleDetect() {
    // Set before the attack is pushed, so that the control starts a fresh walk when it next runs,
    // unless the state is changed in the meantime.
    aiState = SpiderAIState::StartWalking;
    if (!attackMission)
        return FrameResult::Yield;
    // The walk runs in another thread than the control and has to go first, or it would keep
    // moving the spider during the attack.
    dispatch->getDispatcher().killOtherThreads();
    attackMission(dispatch, this);
    return FrameResult::RunAgain;
}

FrameResult SpiderAIControl::handleAttack() {
    return handleDetect();
}

kesh::Vec3f SpiderAIControl::getCurrentPos() const {
    return path->getPathPoint(pointIndex).position;
}

void SpiderAIControl::setNextPoint() {
    // Goes round: with three points the index runs 0, 1, 2 and then 0 again.
    pointIndex = pointIndex >= path->numPathPoints() - 1 ? 0 : pointIndex + 1;
}

void SpiderAIControl::startWalkMission() {
    walkMission(dispatch, this);
}

void SpiderAIControl::init() {
    startWalkMission();
    dispatch->getDispatcher().fork(this);
}

void SpiderAIControl::getEffectOrigin(kesh::Mat4f* origin) const {
    const Critter* self = critter();
    if (!self)
        return;
    // Only the attachment's place is used, not its rotation, so the web does not turn with it.
    // Where there is no such attachment the critter's world matrix serves.
    kesh::Mat4f gun;
    *origin = getAttachmentXform(self, "m_gun", &gun) ? kesh::Mat4f::fromTranslation(gun.translation())
                                                      : self->getWorldMatrix();
}

void SpiderAIControl::getEffectCells(plim::CellSet* cells) const {
    const Critter* self = critter();
    *cells = self ? plim::CellSet::of(self->getCellId()) : plim::CellSet{};
}

void SpiderAIControl::getEffectIOArrayInput(vorn::EffectIOArray* inputs) const {
    (*inputs)[0] = 0;
    const Critter* self = critter();
    kesh::Mat4f gun;
    if (!self || !getAttachmentXform(self, "m_gun", &gun) || !vorn::g_sim || !vorn::g_sim->thingTree)
        return;
    const kesh::Vec3f from = gun.translation();
    vorn::SimCollisionResult hit;
    // Input 0 is the free length straight up: a gun at height 3 under a ceiling at 10 gives 7. It
    // was set to 0 beforehand, so an early return, as with nothing solid within 20 units or a
    // critter in the way, leaves a length of 0.
    if (!vorn::g_sim->thingTree->collideSegment(self, from, from + kesh::Vec3f(0, 0, kWebReach),
                                                plim::collision::kSolid, &hit))
        return;
    if (hit.hitThing && hit.hitThing->isCritter())
        return;
    (*inputs)[0] = (hit.point - from).length();
}

void spider1_WalkMission(AIDispatch* dispatch, SpiderAIControl* control) {
    dispatch->push(new SpiderType1WalkMission(control, *dispatch->getCritter()));
}

void spider2_WalkMission(AIDispatch* dispatch, SpiderAIControl* control) {
    dispatch->push(new SpiderType2WalkMission(control));
}

void spider2_AttackkMission(AIDispatch* dispatch, SpiderAIControl* control) {
    dispatch->push(new SpiderType2AttackMission(control, *dispatch->getCritter()));
}

int spiderSense(AIDispatch* dispatch, SpiderAIControl* control) {
    const float awareness = dispatch->getSpecies().awareness;
    const Critter* player = AIMission::controlledChild();
    // An awareness of 0 turns the sense off. The range is exclusive: with awareness 5, a player
    // exactly 5 units away goes unnoticed.
    if (awareness == 0 || !player)
        return 0;
    if ((player->getPosition() - dispatch->getCritter()->getPosition()).lengthSquared() >= awareness * awareness)
        return 0;
    control->startDection();
    return 1;
}

void spidertype1Mission(AIDispatch* dispatch, const char* args) {
    if (SpiderAIControl* control = makeControl(dispatch, args)) {
        control->setWalkMission(spider1_WalkMission);
        dispatch->push(control);
    }
}

void spidertype2Mission(AIDispatch* dispatch, const char* args) {
    if (SpiderAIControl* control = makeControl(dispatch, args)) {
        // The hooks are set before the push, so the control has them from its first update.
        control->setWalkMission(spider2_WalkMission);
        control->setAttackMission(spider2_AttackkMission);
        control->setSenseMission(spiderSense);
        dispatch->push(control);
    }
}

namespace {
MissionRegistration spiderType1("spider_type1", spidertype1Mission);
MissionRegistration spiderType2("spider_type2", spidertype2Mission);
}  // namespace

}  // namespace game
