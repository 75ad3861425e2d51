/*
 * Drives a melee attack as a state machine whose steps either return a frame result or set a state
 * and carry on in the same tick. Pursuit runs at the child until it is in range, then windup and
 * swing follow, and the swing leads back to pursuit. Reactions such as the windup are separate
 * missions pushed on top, so the next state is set when they are pushed and takes effect once they
 * end. The derived missions replace single steps: one runs along a navigation path, the other
 * swaps the hit for an idle.
 */
#include "main/ai/HenchmenAttack.h"

#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/FaceChildrenForAnimMission.h"
#include "main/ai/HenchmenControl.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/nav/Path.h"

namespace game {

using kesh::FrameResult;
using namespace critteranim;

namespace {

constexpr float kReactionTween = 0.25f;
constexpr float kHitBoxHalfSize = 0.2f;
constexpr char kWeaponMarker[] = "m_gun";

float horizontalDistanceSq(const kesh::Vec3f& a, const kesh::Vec3f& b) {
    return (a.xy() - b.xy()).lengthSquared();
}

}  // namespace

// Needs a critter, whose species table supplies the distances. The default quit distance of -1
// means the chase is not given up for distance.
HenchmenAttackMission::HenchmenAttackMission(Critter* critter) : runAnim(Run), alerted(critter) {
    const vorn::ConfigTable& table = critter->getSpecies().configTable;
    attackDistance = table.getFloat("attackDistance", 1.5f);
    runAnimSpeed = table.getFloat("runAnimSpeed", 5.0f);
    quitDistance = table.getFloat("quitDistance", -1.0f);
    critter->attacking = true;
}

// The critter may be gone before the mission, hence the weak pointer.
HenchmenAttackMission::~HenchmenAttackMission() {
    if (Critter* self = alerted.get())
        self->attacking = false;
}

FrameResult HenchmenAttackMission::update() {
    while (true) {
        Step result;
        switch (attackState) {
        case AttackState::Pursuit: result = handlePursuit(); break;
        case AttackState::Windup: result = handleWindup(); break;
        case AttackState::Swing: result = handleSwing(); break;
        case AttackState::Blocked: result = handleBlocked(); break;
        case AttackState::Gloat: result = handleGloat(); break;
        default: return FrameResult::Yield;
        }
        if (result)
            return *result;
    }
}

HenchmenAttackMission::Step HenchmenAttackMission::handlePursuit() {
    const Critter* child = controlledChild();
    if (!child)
        return FrameResult::Pop;
    return handlePursuitState(child->getPosition());
}

// Both range checks measure to the child, while the run goes to `target`, which may be just a
// waypoint on the way. Quitting is tested before attacking, and heights are ignored in both.
HenchmenAttackMission::Step HenchmenAttackMission::handlePursuitState(const kesh::Vec3f& target) {
    const Critter* child = controlledChild();
    if (!child)
        return FrameResult::Pop;
    float distanceSq = horizontalDistanceSq(child->getPosition(), critter()->getPosition());
    if (quitDistance > 0 && distanceSq > quitDistance * quitDistance)
        return FrameResult::Pop;
    if (distanceSq <= attackDistance * attackDistance) {
        attackState = AttackState::Windup;
        return std::nullopt;
    }
    if (runToPoint(target))
        return FrameResult::Yield;
    attackState = AttackState::Blocked;
    return std::nullopt;
}

// Moves one tick towards the target and judges success by the ground distance before and after. A
// critter held by a wall, or already standing on the target, gains nothing and gets false, which
// pursuit treats as blocked.
bool HenchmenAttackMission::runToPoint(const kesh::Vec3f& target) {
    Critter& self = *critter();
    const Species& species = dispatch->getSpecies();
    kesh::Vec3f d = target - self.getPosition();
    d.z = 0;
    float distanceSq = d.lengthSquared();
    float dt = tickSeconds();
    float speed = species.runSpeed;
    kesh::Vec3f velocity;
    // The last step is shortened so that it does not overshoot. With a run speed of 5 and a tick
    // of 0.1 s a full step is 0.5; at a distance of 0.3 the speed drops to 3. The test on `dt`
    // also keeps the division from a zero tick.
    if (dt > 0 && distanceSq < speed * dt * speed * dt) {
        velocity = d / dt;
        speed = velocity.length();
    } else if (distanceSq != 0) {
        velocity = d.normalized() * speed;
    }
    bool aligned;
    kesh::Quat4f orient = calcTurnToDirection(self.getOrient(), velocity, species.turnSpeed, aligned);
    dispatch->tryMoveGravity(orient, velocity, true, false, true);
    if (horizontalDistanceSq(target, self.getPosition()) >= distanceSq)
        return false;
    if (self.getAnimId() != runAnim)
        dispatch->setAnim(runAnim, kPlayLoop);
    float scaled = runAnimSpeed * self.getScale();
    // Playback follows the ground speed: at speed 3 with a runAnimSpeed of 5 and scale 1 the rate
    // is 0.6. A larger critter covers more ground per cycle, so its rate is lower.
    dispatch->setAnimRate(scaled != 0 ? speed / scaled : 1.0f);
    return true;
}

HenchmenAttackMission::Step HenchmenAttackMission::handleWindup() {
    faceChildrenForAnimMission(dispatch, AttackWindup, kPlayOnce, -1, kReactionTween);
    attackState = AttackState::Swing;
    return FrameResult::RunAgain;
}

// The animation id tells a swing under way from one yet to start. The weapon is tested on the
// starting tick as well, and on each later tick until the animation finishes.
HenchmenAttackMission::Step HenchmenAttackMission::handleSwing() {
    Critter& self = *critter();
    if (self.getAnimId() == Attack) {
        if (dispatch->animFinished()) {
            attackState = AttackState::Pursuit;
            return std::nullopt;
        }
    } else {
        dispatch->setAnim(Attack, kPlayOnce);
    }
    Critter* child = controlledChild();
    kesh::Mat4f weapon;
    // Without a child to hit or a weapon marker the swing still plays out, since the state is left
    // as it is.
    if (!child || child->isInvulnerable() || !getAttachmentXform(&self, kWeaponMarker, &weapon))
        return FrameResult::Yield;
    kesh::Vec3f p = weapon.translation();
    kesh::Vec3f half{kHitBoxHalfSize, kHitBoxHalfSize, kHitBoxHalfSize};
    kesh::BoundingBox hitBox(p - half, p + half);
    // The box is 0.4 units wide and centred on the marker. Damage is sent on each tick of overlap,
    // for as long as the child does not report itself invulnerable.
    if (hitBox.overlaps(child->getBooBounds())) {
        WendleDamageMessage damage(&self, child->getPosition(), dispatch->getSpecies().damage, DamageType::Melee,
                                   child->getPosition() - self.getPosition());
        child->onMessage(damage);
    }
    return FrameResult::Yield;
}

// RunAgain lets the pushed idle start within this tick; pursuit is tried again after it.
HenchmenAttackMission::Step HenchmenAttackMission::handleBlocked() {
    int idle = dispatch->pickAnim(static_cast<unsigned>(AnimKind::Idle), Idle, false, true);
    faceChildrenForAnimMission(dispatch, idle, kPlayOnce, -1, kReactionTween);
    attackState = AttackState::Pursuit;
    return FrameResult::RunAgain;
}

HenchmenAttackMission::Step HenchmenAttackMission::handleGloat() {
    faceChildrenForAnimMission(dispatch, Gloating, kPlayOnce, -1, kReactionTween);
    attackState = AttackState::Pursuit;
    return FrameResult::Yield;
}

// Falls back to a straight run when navigation is unavailable.
HenchmenAttackMission::Step SmartHenchmenAttackMission::handlePursuit() {
    Critter& self = *critter();
    const Critter* child = controlledChild();
    if (!child)
        return FrameResult::Pop;
    if (!self.isNavigationAvailable())
        return handlePursuitState(child->getPosition());
    // Planning anew only on a change of cell saves a search each tick. The cell is stored only
    // after a successful build, as a failed one ends the mission.
    if (child->navCell != goalCell) {
        if (!self.buildNavPath(child))
            return FrameResult::Pop;
        goalCell = child->navCell;
    }
    nav::Path* path = self.getNavPath();
    if (!path || !self.navCell || !path->isBuilt())
        return FrameResult::Pop;
    // The path is updated from the present position before its current point is read as the next
    // target.
    path->setFurthestReachablePosn(self.navCell, self.getPosition().xy(), self.getCollisionRadius(),
                                   self.getNavAttributes());
    return handlePursuitState(path->getPoint(path->current));
}

FrameResult HenchmenChaseMission::update() {
    if (started == 0) {
        startAnimMission(dispatch, Detect);
        ++started;
        return FrameResult::RunAgain;
    }
    return HenchmenAttackMission::update();
}

// No weapon box is tested here, so the chase deals no damage, though the inherited windup still
// plays.
HenchmenAttackMission::Step HenchmenChaseMission::handleSwing() {
    startAnimMission(dispatch, Idle2);
    attackState = AttackState::Pursuit;
    return std::nullopt;
}

void henchmenChaseMission(AIDispatch* dispatch) {
    dispatch->push(new HenchmenChaseMission(dispatch->getCritter()));
}

}  // namespace game
