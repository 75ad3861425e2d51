/*
 * Runs a swarming toad as a two-state machine: it waits on the ground, flicking its tongue while
 * the player is visible, then jumps and steers for the first part of the jump. The registered
 * setup pushes a patrol control whose idle mission pushes the swarm mission. Each pass of update
 * runs the current state, tests for contact with the player and advances the time in that state,
 * where zero marks the entry tick. A jump's heading, speed and target are fixed at take-off, and
 * the steering pushes then adjust the flight. The tongue's harm follows the attack animation's
 * clock, apart from the spray effect.
 */
#include "main/enemies/Toads.h"

#include "elem/kesh/geometry/BoundingBox.h"
#include "elem/kesh/math/Random.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/SimCollision.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/HenchmenControl.h"
#include "main/ai/Turning.h"
#include "main/critter/AttachedEffect.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/enemies/bosses/SkellanBoss.h"
#include "main/nav/Cell.h"
#include "main/nav/Mesh.h"
#include "main/nav/Path.h"

#include <algorithm>

namespace game {

using kesh::FrameResult;

namespace {

constexpr nav::TypeMask kToadNavAttributes = nav::maskOf(nav::CellType::Floor) | nav::maskOf(nav::CellType::Restricted);
constexpr float kDegrees = 0.0174533f;
constexpr char kSprayEffect[] = "characters/frog/fx/fx_tounge_spray";
constexpr char kHitEffect[] = "characters/frog/fx_frog_hit";

// Built on first use, so its construction does not depend on the order in which the files' globals
// are initialised.
vorn::GameStateVar& ignoreController() {
    static vorn::GameStateVar value("ignoreController");
    return value;
}

kesh::Vec2f forwardOf(float heading) {
    return vorn::coords::forwardAxis(heading, 0).xy();
}

}  // namespace

// The control may be null: the path is then null too, and updateIdle checks for the control before
// asking whether the player is visible.
ToadSwarmMission::ToadSwarmMission(AIDispatch* owner, HenchmenControl* control)
    : AIBoidControl(owner, control ? control->getPath() : nullptr, control) {
    const vorn::ConfigTable& table = owner->getSpecies().configTable;
    idleMinTime = table.getFloat("idleMinTime", 1);
    idleMaxTime = table.getFloat("idleMaxTime", 2);
    jumpAirTime = table.getFloat("jumpAirTime", 0.5f);
    // The table holds both turn limits in degrees: 40 becomes about 0.698 radians, the unit
    // setupJump compares with wrapped angles.
    jumpCruiseTurn = table.getFloat("jumpCruiseTurn", 40) * kDegrees;
    jumpMaxTurn = table.getFloat("jumpMaxTurn", 40) * kDegrees;
    jumpCruiseSpeed = table.getFloat("jumpCruiseSpeed", 5);
    jumpMaxSpeed = table.getFloat("jumpMaxSpeed", 10);
    jumpAggression = table.getFloat("jumpAggression", 2);
    homingDistance = table.getFloat("homingDistance", 5);
    tongueLength = table.getFloat("tongueLength", 3);
    tongueExtendTime = table.getFloat("tongueExtendTime", 0.25f);
    tongueSpitTime = table.getFloat("tongueSpitTime", 0.25f);
    tongueSpitJumpTime = table.getFloat("tongueSpitJumpTime", 0.25f);
    tongueEffectJoint = table.getString("tongueEffectJoint", "tongue_1");
}

FrameResult ToadSwarmMission::update() {
    for (;;) {
        const State before = getState();
        // A state returns nullopt when it has just switched, so the loop runs the new state in the
        // same tick. Jump yields on its entry pass, which ends the loop.
        const std::optional<FrameResult> result = before == State::Idle ? updateIdle() : updateJump();
        testForCollision();
        // A change of state resets the clock to exactly 0, which both states test to do their
        // entry work. Adding the tick here instead would skip that work.
        timeInState = getState() == before ? timeInState + tickSeconds() : 0;
        if (result)
            return *result;
    }
}

void ToadSwarmMission::playNow(int anim, unsigned flags) {
    if (vorn::Body* body = critter()->getBody())
        body->blendTime = 0;
    dispatch->setAnim(anim, flags);
}

std::optional<FrameResult> ToadSwarmMission::updateIdle() {
    Critter& self = *critter();
    if (timeInState == 0) {
        playNow(critteranim::Idle, kPlayLoop);
        idleTime = kesh::rrand(idleMinTime, idleMaxTime);
        // A toad near the player waits for a shorter time: a drawn wait of 1.5 s with an
        // aggression of 2 becomes 0.75 s. An aggression of 0 leaves the wait as drawn, which also
        // avoids dividing by zero.
        const Critter* player = controlledChild();
        if (player && (player->getPosition() - self.getPosition()).xy().length() <= homingDistance &&
            jumpAggression != 0)
            idleTime /= jumpAggression;
    }
    // The wait is checked only when no flick is under way, so a flick that has begun plays to its
    // end even if idleTime has passed.
    if (self.getAnimId() != critteranim::Attack || dispatch->animFinished()) {
        if (timeInState >= idleTime) {
            setState(State::Jump);
            return std::nullopt;
        }
        if (henchmen && henchmen->isPlayerVisible()) {
            playNow(critteranim::Attack, kPlayOnce);
            // Rearms the spray, which goes out once per flick when the animation reaches
            // tongueSpitTime.
            tongueDone = false;
        } else {
            playNow(critteranim::Idle, kPlayLoop);
        }
    } else if (const vorn::Body* body = self.getBody(); !tongueDone && body && body->getAnimTime() >= tongueSpitTime) {
        tongueGob();
        tongueDone = true;
    }
    return FrameResult::Yield;
}

std::optional<FrameResult> ToadSwarmMission::updateJump() {
    if (timeInState == 0) {
        setupJump();
        playNow(critteranim::Jump, kPlayOnce);
        // On the entry pass the end of the animation is not asked about, since the jump has only
        // just been started.
        tongueDone = false;
    } else if (dispatch->animFinished()) {
        setState(State::Idle);
        return std::nullopt;
    }
    if (!tongueDone && timeInState >= tongueSpitJumpTime) {
        tongueGob();
        tongueDone = true;
    }
    // Steering and movement stop after jumpAirTime, while the state lasts until the jump animation
    // ends. With 0.5 s of air time and a longer animation, the toad spends the rest of it without
    // being moved here.
    if (timeInState < jumpAirTime) {
        const kesh::Vec2f push = cruise() + attackPlayer() + stayInTerritory() + avoidWalls() + avoidOtherToads() +
                                 avoidThing(skellanBossCritter);
        // The order matters: the summed push goes into the movement, the territory then limits it,
        // and the velocity that results is what the move uses.
        calculateMovement(push);
        constrainMovementToTerritory();
        dispatch->tryMoveGravity(vorn::coords::orient(heading, 0, 0), {velocity.x, velocity.y, 0}, true, true, true);
    }
    return FrameResult::Yield;
}

// A random hop keeps the cruise speed and turns by up to jumpCruiseTurn either way. A homing jump
// picks the speed that covers the distance to its target in jumpAirTime. Either way the speed is
// capped at getMaxSpeed before it is applied.
void ToadSwarmMission::setupJump() {
    Critter& self = *critter();
    const Critter* player = controlledChild();
    const kesh::Vec2f toad = self.getPosition().xy();
    const float h = heading;
    // Cleared for each jump, so that after a random hop attackPlayer adds no push towards the
    // target left here.
    homing = false;
    jumpTarget = player ? player->getPosition().xy() : toad;
    targetSpeed = jumpCruiseSpeed;
    kesh::Vec2f d = jumpTarget - toad;

    const bool hopAtRandom =
        !player || d.length() > homingDistance || player->invulnerable || ignoreController().get() != 0;
    if (hopAtRandom) {
        setHeading(h + kesh::rrand(-jumpCruiseTurn, jumpCruiseTurn));
    } else {
        homing = true;
        // With a nav path the toad aims at the furthest path point it can reach directly; without
        // one it aims straight at the player.
        if (self.buildNavPath(player)) {
            nav::Path& path = *self.getNavPath();
            path.setFurthestReachablePosn(self.navCell, toad, self.getCollisionRadius(), self.getNavAttributes());
            jumpTarget = path.getPoint(path.current).xy();
            d = jumpTarget - toad;
        }
        float distance = d.length();
        const float wanted = vorn::coords::heading(d);
        const float turn = wrapAngle(wanted - h);
        // A turn beyond the limit shortens the jump in proportion. With a limit of 40 degrees and
        // 80 needed, the ratio is 2, so 4 units become 2, and 0.5 s in the air gives a speed of 4.
        const float ratio = jumpMaxTurn > 0 ? std::abs(turn) / jumpMaxTurn : 0.0f;
        if (ratio > 1)
            distance /= ratio;
        targetSpeed = jumpAirTime > 0 ? distance / jumpAirTime : 0.0f;
        // The turn is cut to the limit but keeps its sign, so the toad still turns the shorter way
        // round.
        const float newHeading = std::abs(turn) <= jumpMaxTurn ? wanted : h + std::copysign(jumpMaxTurn, turn);
        if (ratio > 1) {
            jumpTarget = toad + forwardOf(newHeading) * targetSpeed;
            kesh::CollisionResult blocked;
            const float z = self.getPosition().z;
            if (self.navCell &&
                nav::Mesh::testCollision(self.navCell, {toad.x, toad.y, z}, {jumpTarget.x, jumpTarget.y, z},
                                         self.getNavAttributes(), &blocked)) {
                // When a wall is in the way, the toad aims halfway to it and the speed is worked
                // out again. A wall 3 units off gives a target at 1.5 and, with 0.5 s in the air,
                // a speed of 3.
                jumpTarget = (toad + blocked.point.xy()) * 0.5f;
                targetSpeed = jumpAirTime > 0 ? (jumpTarget - toad).length() / jumpAirTime : 0.0f;
            }
        }
        setHeading(newHeading);
    }
    if (getMaxSpeed() < targetSpeed) {
        targetSpeed = getMaxSpeed();
        jumpTarget = toad + forwardOf(heading) * targetSpeed;
    }
    setVelocity(targetSpeed);
}

// Pushes towards the target when the present speed would arrive late, and away from it otherwise,
// so as to arrive as the air time ends. With 2 units and 0.4 s left it needs a speed of 5: at 4 it
// is pushed on, at 6 held back.
kesh::Vec2f ToadSwarmMission::attackPlayer() const {
    if (!homing)
        return {};
    const kesh::Vec2f d = jumpTarget - position();
    const float distance = d.length();
    if (distance == 0)
        return {};
    const float rate = tickRate();
    const float length = std::min(distance, rate > 0 ? urgencyPerTick() * getMaxSpeed() : distance);
    const float timeLeft = jumpAirTime - timeInState;
    const bool behind = timeLeft <= 0 || distance / timeLeft > speed;
    return d / distance * (behind ? length : -length);
}

kesh::Vec2f ToadSwarmMission::avoidOtherToads() const {
    kesh::Vec2f away;
    // The list links the swarm missions themselves, so the toad must leave itself out.
    for (const ToadSwarmMission* toad = first(); toad; toad = toad->next())
        if (toad != this)
            away += avoidThing(toad->getDispatch()->getCritter());
    return away;
}

// Rises evenly to full length at tongueExtendTime, then falls back as evenly. With a length of 3
// and 0.25 s, it gives 1.5 at 0.125 s, 3 at 0.25 s and 0 at 0.5 s. Later times give negative
// values, which testForCollision takes as no reach.
float ToadSwarmMission::tongueReach(float t) const {
    if (tongueExtendTime <= 0)
        return 0;
    return t <= tongueExtendTime ? tongueLength * t / tongueExtendTime : tongueLength * (2 - t / tongueExtendTime);
}

// The body is tested first, in either state, and a touch returns at once so that one pass does not
// hurt the player twice. The tongue counts only during the attack animation, so the spray let out
// in a jump does no harm here.
void ToadSwarmMission::testForCollision() {
    Critter* player = controlledChild();
    if (!player || player->invulnerable || !vorn::g_sim || !vorn::g_sim->thingTree)
        return;
    Critter& self = *critter();
    vorn::ThingTree& tree = *vorn::g_sim->thingTree;
    kesh::BoundingBox box;
    self.getSpecies().popsicle.getPopsicleBounds(self.getPosition(), box);
    vorn::SimCollisionResult hit;
    if (tree.collideBox(&self, box, plim::collision::kSolid, &hit) && hit.hitThing == player) {
        hurtSomeone(hit);
        return;
    }
    const vorn::Body* body = self.getBody();
    if (self.getAnimId() != critteranim::Attack || !body)
        return;
    const float reach = tongueReach(body->getAnimTime());
    if (reach <= 0)
        return;
    const kesh::Vec3f from = self.getPosition();
    const kesh::Vec3f to = from + self.getOrient().transformYAxis() * reach;
    if (tree.collideSegment(&self, from, to, plim::collision::kSolid, &hit) && hit.hitThing == player)
        hurtSomeone(hit);
}

// The contact must name a thing that was hit, since it is used unchecked; both callers have
// already matched it with the player.
void ToadSwarmMission::hurtSomeone(const vorn::SimCollisionResult& contact) {
    Critter& self = *critter();
    vorn::Thing* victim = contact.hitThing;
    const kesh::Vec3f at = self.getPosition();
    victim->onMessage(
        WendleDamageMessage(&self, at, self.getSpecies().damage, DamageType::Melee, victim->getPos() - at));
    vorn::EffectHandle hit;
    const kesh::Mat4f place = kesh::Mat4f::fromTranslation(contact.point);
    hit.init(kHitEffect, plim::CellSet::of(self.getCellId()), {}, nullptr, &place);
}

void ToadSwarmMission::tongueGob() {
    Critter& self = *critter();
    new AttachedEffect(kSprayEffect, {}, &self, tongueEffectJoint.c_str(), self.getScheduler(), true);
}

// Called as the control's idle mission. Navigation is enabled before the current cell is looked
// up, and setupJump later passes that cell to its path and wall tests.
void toadSwarmMission(AIDispatch* dispatch, HenchmenControl* control) {
    dispatch->push(new ToadSwarmMission(dispatch, control));
    Critter& self = *dispatch->getCritter();
    self.enableNavigation(kToadNavAttributes);
    self.findCurrentNavCell();
}

void setupSwarmingToad(AIDispatch* dispatch, const char*) {
    auto* control = new HenchmenControl(nullptr, dispatch->getCritter());
    control->setIdleMission(toadSwarmMission);
    dispatch->push(control);
}

namespace {
// Ties the name "toad_patrol" to the setup function during static initialisation.
MissionRegistration toadPatrol("toad_patrol", setupSwarmingToad);
}  // namespace

}  // namespace game
