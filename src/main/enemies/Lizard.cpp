/*
 * Drives a creature that runs along a path, spits at both ends and tests for touch on each update
 * of its patrol control. The control is a patrol mission that holds the path, the current point
 * and the direction, and the walk and idle missions work on that same object through a raw
 * pointer. At an end the walk mission pushes the spit, then the turn, then asks the control for
 * the idle mission and pops itself. Detection resets the patrol through the control's state, and a
 * cooldown delays the next detection.
 */
#include "main/enemies/Lizard.h"

#include "elem/kesh/math/Random.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/world/AIPath.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/HenchmenPatrol.h"
#include "main/ai/MissionArgs.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/enemies/EnemyArgs.h"
#include "main/enemies/PimTouch.h"
#include "main/items/Projectile.h"
#include "main/items/ProjectileData.h"

namespace game {

using kesh::FrameResult;

namespace {

constexpr char kSpitKind[] = "characters/lizard/fx/fx_lizard_spit";
constexpr int kSpitLifetimeTicks = 50;
// A point counts as reached within this squared distance.
constexpr float kPointReachedSq = 0.005f;

// To and fro along the path: at an end it spits, turns about with the turn's own motion and rests.
class LizardPatrolWalkLoopMission : public AIMission {
public:
    enum class Step { AtPoint = 0, Running = 1, Spat = 2, Rest = 4 };

    // Since step starts at Running, a new walk first heads for the control's current position and
    // tests for an end only after arriving there.
    explicit LizardPatrolWalkLoopMission(HenchmenControl* control) : control(control) { control->setNearestPoint(); }

    FrameResult update() override {
        switch (step) {
        case Step::AtPoint:
            // The direction is changed before the spit is pushed, and step is already Spat, so
            // when the spit pops, the next update goes on to the turn.
            if (atAnEnd()) {
                control->setNextPoint();
                control->flipDirection();
                lizardspitmission(dispatch);
                step = Step::Spat;
                return FrameResult::RunAgain;
            }
            control->setNextPoint();
            step = Step::Running;
            return run();
        case Step::Running: return run();
        case Step::Spat:
            animDeltaXYZMission(dispatch, "turn", kPlayOnce, true, 0.25f, 1.0f);
            step = Step::Rest;
            return FrameResult::RunAgain;
        case Step::Rest: control->startIdleMission(); return FrameResult::Pop;
        }
        return FrameResult::Yield;
    }

private:
    // An end counts only while heading out of the path. With 5 points, point 4 is an end when
    // forward is true, but not after the flip, so a new walk starting there goes on to another
    // point instead of spitting again.
    bool atAnEnd() const {
        const int last = control->getPath()->numPathPoints() - 1;
        return (control->currentPoint == 0 && !control->forward) || (control->currentPoint == last && control->forward);
    }

    FrameResult run() {
        Critter& self = *critter();
        if (self.getAnimId() != control->walkAnim)
            dispatch->setAnim(control->walkAnim, kPlayLoop);
        kesh::Vec3f d = control->getCurrentPos() - self.getPosition();
        // Height is dropped so that a point above or below the body can still be reached; 0.005
        // squared is about 0.07 units.
        d.z = 0;
        if (d.lengthSquared() <= kPointReachedSq) {
            step = Step::AtPoint;
            return FrameResult::Yield;
        }
        const kesh::Vec3f velocity = d.normalized() * control->walkSpeed;
        // The animation's own ground speed grows with scale: a walk speed of 2 with walkAnimSpeed
        // 1 and scale 2 gives a rate of 1. The test also keeps a zero from becoming a divisor.
        const float animSpeed = control->walkAnimSpeed * self.getScale();
        if (animSpeed > 0)
            dispatch->setAnimRate(control->walkSpeed / animSpeed);
        bool aligned = false;
        // Only the orientation is turned step by step. The velocity points straight at the target
        // at once, and the aligned result is not waited for.
        const kesh::Quat4f turned = calcTurnToDirection(self.getOrient(), d, control->walkTurnSpeed, aligned);
        dispatch->tryMoveGravity(turned, velocity, true, control->walkIgnoresCritters, true);
        return FrameResult::Yield;
    }

    // Not owned: the control must outlive this mission.
    HenchmenControl* control;
    Step step = Step::Running;
};

// Stands still, plays "attack_1" and lets the glob fly from the mouth at "throwTime" into it.
class LizardSpitMission : public AIMission {
public:
    explicit LizardSpitMission(const Species& species)
        : missileSpeed(species.configTable.getFloat("missileSpeed", 5.0f)),
          throwTime(species.configTable.getFloat("throwTime", 0.0f)) {}

    FrameResult update() override {
        Critter& self = *critter();
        // Called with zero velocity on every update, so gravity still acts while it stands.
        dispatch->tryMoveGravity(self.getOrient(), {}, true, false, true);
        switch (state) {
        case Start:
            dispatch->setAnim(critteranim::Attack1, kPlayOnce);
            state = Aiming;
            return FrameResult::Yield;
        case Aiming:
            // Animation time is first read on the update after the one that started the animation.
            // With no body there is nothing to wait for, and it fires at once.
            if (const vorn::Body* body = self.getBody(); body && body->getAnimTime() < throwTime)
                return FrameResult::Yield;
            handleFire();
            state = Finishing;
            [[fallthrough]];
        default: return dispatch->animFinished() ? FrameResult::Pop : FrameResult::Yield;
        }
    }

private:
    enum { Start = 0, Aiming = 1, Finishing = 2 };

    // A missing "mouth" marker or a zero axis means no glob, but the caller still moves on to
    // Finishing, so the spit always ends with its animation.
    void handleFire() {
        Critter& self = *critter();
        kesh::Mat4f mouth;
        if (!getAttachmentXform(&self, "mouth", &mouth))
            return;
        kesh::Vec3f v = mouth.row(1);
        // Raises the aim by half the axis length: a level axis (0, 1, 0) becomes (0, 1, 0.5),
        // about 27 degrees up. After scaling to speed 5 that is roughly (0, 4.5, 2.2).
        v.z += 0.5f * v.length();
        if (v.lengthSquared() == 0)
            return;
        v = v.normalized() * missileSpeed;
        auto* glob = new Projectile_Goo(mouth.translation(), self.getCellId(), v, {0, 0, -20}, nullptr);
        glob->initWithEffectHandle(nullptr, ProjectileData::find(kSpitKind), kProjectileEffectFlags,
                                   kSpitLifetimeTicks);
    }

    float missileSpeed;
    float throwTime;  ///< seconds into the spit
};

}  // namespace

LizardPimPatrolMission::LizardPimPatrolMission(vorn::AIPath* path, Critter* critter) : HenchmenControl(path, critter) {}

FrameResult LizardPimPatrolMission::update() {
    // Counts down before the touch test, so a bite on this update leaves the full cooldown in
    // place.
    if (biteCooldown != 0)
        --biteCooldown;
    if (pimTouchTest(*critter(), plim::collision::kSolidThings) == PimTouch::Bitten)
        biteCooldown = kBiteCooldownTicks;
    switch (patrolState) {
    case PatrolState::Start:
        init();
        patrolState = PatrolState::Patrol;
        return FrameResult::Yield;
    case PatrolState::Detect:
    case PatrolState::Attack:
        // Replaces whatever the cooldown held, even a bite from this same update. Going back to
        // Start makes init run again, and the random value varies how long probeDetectQuarrells
        // stays quiet.
        biteCooldown = kesh::irand(40, 142);
        patrolState = PatrolState::Start;
        return FrameResult::RunAgain;
    default: return FrameResult::Yield;
    }
}

// Refuses while the cooldown runs or a detection is already being handled. Otherwise a visible
// player or a critter that is attacking is enough; threads newer than the current one are killed,
// and update handles the Attack state.
bool LizardPimPatrolMission::probeDetectQuarrells() {
    if (biteCooldown != 0 || patrolState == PatrolState::Detect || patrolState == PatrolState::Attack)
        return false;
    if (!isPlayerVisible() && !critter()->attacking)
        return false;
    kesh::Dispatcher& dispatcher = dispatch->getDispatcher();
    dispatcher.killNewerThreads(dispatcher.getCurrentThread());
    patrolState = PatrolState::Attack;
    return true;
}

void lizardPatrolWalkLoopMission(AIDispatch* dispatch, HenchmenControl* control) {
    dispatch->push(new LizardPatrolWalkLoopMission(control));
}

void lizardPatrolIdleMission(AIDispatch* dispatch, HenchmenControl* control) {
    const int cycles = 1 + static_cast<int>(kesh::irand(3u));
    // At least one cycle, since the draw is added to 1. The direction is kept because the walk
    // loop has already flipped it.
    dispatch->push(new HenchmenPatrolIdleMission(control, cycles, HenchmenPatrolIdleMission::NextDirection::Keep));
}

void lizardspitmission(AIDispatch* dispatch) {
    dispatch->push(new LizardSpitMission(dispatch->getSpecies()));
}

void lizardMission(AIDispatch* dispatch, const char* args) {
    // Without a path nothing is pushed, so the critter gets no patrol from this call.
    vorn::AIPath* path = findPathWord(MissionArgs(args));
    if (!path)
        return;
    auto* control = new LizardPimPatrolMission(path, dispatch->getCritter());
    // The callbacks and walk settings are filled in before the push, so they are in place when the
    // control first runs.
    control->setWalkMission(lizardPatrolWalkLoopMission);
    control->setIdleMission(lizardPatrolIdleMission);
    control->walkIgnoresCritters = true;
    control->walkAnim = critteranim::Run;
    dispatch->push(control);
}

namespace {
// Ties the mission name to its function during static initialisation.
MissionRegistration lizardName("pim_lizard", lizardMission);
}  // namespace

}  // namespace game
