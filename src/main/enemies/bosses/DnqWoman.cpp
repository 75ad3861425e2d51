// Each woman's own mission: she spins from stop to stop, throws her clouds, reels when hit and leaves when beaten.
#include "main/enemies/bosses/DnqPair.h"

#include "elem/vorn/body/Body.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/enemies/bosses/BossKit.h"

#include <algorithm>

namespace game {

using kesh::FrameResult;
using kesh::Vec3f;

namespace {

using State = DNQ2BossAttackMission::State;

constexpr float kArrivalDistance = 0.5f;
constexpr float kAcceleration = 10.0f;
// Animation rates apply to the spins and throws, while the turning speed comes from the species
// through spinRate.
constexpr float kSpinRate = 1.3f;
constexpr float kThrowRate = 1.5f;
constexpr float kDefeatedTime = 1.0f;
constexpr std::size_t kMaxMissileFX = 127;
constexpr char kMuzzle[] = "characters/dunquelle1/fx_puff_muzzle";
constexpr int kFirstWoman = 0;

float spinRate(const Critter& critter) {
    return critter.getSpecies().attackSpinRate;
}

}  // namespace

DNQ2BossAttackMission::DNQ2BossAttackMission(Critter& woman) {
    // A hit left over from before must not count against a woman who has just been made.
    gbDNQBossBeenHit = false;
    woman.attacking = true;
}

DNQ2BossAttackMission::~DNQ2BossAttackMission() {
    // The controller holds this mission through a WeakPtr and treats a null one as Done, so the
    // links are cleared before the object goes.
    clearWeakPtrList();
    if (Critter* self = critter())
        self->attacking = false;
}

// Every command sets a state and returns at once. The controller knows it has been carried out
// when getState gives Idle again, so a new command should wait for that.
void DNQ2BossAttackMission::spinToTargetPos(const Vec3f& stop, float topSpeed, const char* anim, bool attack) {
    state = State::Travel;
    target = stop;
    maxSpeed = topSpeed;
    attackOnArrival = attack;
    // Each leg starts from rest. At 10 units per second squared, a top speed of 6 is reached after
    // about 0.6 seconds.
    speed = 0;
    if (Critter* self = critter())
        direction = (stop - self->getPosition()).horizontal().normalized();
    dispatch->setAnim(anim, kPlayLoop);
    dispatch->setAnimRate(kSpinRate);
}

void DNQ2BossAttackMission::launchAttack(int throws, float pause, float projectile) {
    throwsLeft = throws;
    throwPause = pause;
    projectileSpeed = projectile;
    startThrowAnim();
    state = State::Throw;
}

void DNQ2BossAttackMission::startThrowAnim() {
    // Cleared for each throw of a volley, since launch sets it to keep one animation from
    // releasing twice.
    thrown = false;
    dispatch->setAnim("attack_1", kPlayOnce);
    dispatch->setAnimRate(kThrowRate);
    if (womanType == kFirstWoman)
        if (Critter* self = critter())
            self->attachThing("m_gun", kMuzzle);
}

// This is the one state in which a hit counts. The same animation also loops in Idle after a leg
// or a volley, but she cannot be hurt then.
void DNQ2BossAttackMission::doGloat(float time) {
    timer = time;
    state = State::Gloat;
    dispatch->setAnim("gloat", kPlayLoop);
}

void DNQ2BossAttackMission::doSpinOnSpot(float time, const char* anim) {
    dispatch->setAnim(anim, kPlayLoop);
    dispatch->setAnimRate(kSpinRate);
    timer = time;
    state = State::Spin;
}

void DNQ2BossAttackMission::setMissileFX(const char* fx, float frame) {
    // A null pointer is stored as an empty name, because a std::string must not be assigned from
    // null.
    missileFX.assign(fx ? fx : "");
    if (missileFX.size() > kMaxMissileFX)
        missileFX.resize(kMaxMissileFX);
    attackFrame = frame;
}

FrameResult DNQ2BossAttackMission::update() {
    Critter* self = critter();
    if (!self)
        return FrameResult::Yield;
    // The flags return to their protected values on every tick, and runState then lifts them for
    // the states that need it. A new state is therefore invulnerable unless it says otherwise.
    self->invulnerable = true;
    self->flashEnabled = false;
    self->targetable = false;
    self->noTouchDamage = false;
    justRecoveredFromHit = false;

    // Both women share one flag, so each looks only at hits marked with her own type and leaves
    // the other's alone.
    if (gbDNQBossBeenHit && giBossType == womanType) {
        if (state == State::Gloat) {
            // hitsLeft has not yet been lowered, so a value of 1 means this hit is the last and
            // she slumps.
            dispatch->setAnim(hitsLeft <= 1 ? "hit_slump" : "ouch", kPlayOnce);
            state = State::HitReaction;
        } else {
            // Drops hits taken outside a gloat. An accepted hit is cleared here too, on the
            // following tick, when the state is already HitReaction.
            gbDNQBossBeenHit = false;
        }
    }

    const Tail tail = runState(*self);
    // Tested before the warp, because defeated has just destroyed the critter.
    if (popNow)
        return FrameResult::Pop;
    if (tail == Tail::Skip)
        return FrameResult::Yield;

    // Read after runState, so Hold keeps the orientation she has once the state has run.
    kesh::Quat4f orient = self->getOrient();
    if (tail == Tail::Face) {
        if (Critter* player = controlledChild()) {
            bool aligned = false;
            orient = calcTurnToDirection(orient, player->getPosition() - self->getPosition(), spinRate(*self), aligned);
        }
    }
    self->warp(self->getPosition(), orient, self->getCell());
    return FrameResult::Yield;
}

DNQ2BossAttackMission::Tail DNQ2BossAttackMission::runState(Critter& self) {
    const float dt = tickSeconds();
    switch (state) {
    case State::Idle: return Tail::Face;
    case State::Travel: travel(self); return Tail::Hold;
    case State::TravelAttackEnd:
        if (dispatch->animFinished()) {
            dispatch->setAnim("gloat", kPlayLoop);
            state = State::Idle;
        }
        return Tail::Face;
    case State::Spin:
        timer -= dt;
        if (timer <= 0)
            state = State::Idle;
        return Tail::Face;
    case State::Gloat:
        self.invulnerable = false;
        self.targetable = true;
        self.flashEnabled = true;
        timer -= dt;
        if (timer <= 0)
            state = State::Idle;
        return Tail::Face;
    case State::Throw: throwProjectile(self); return Tail::Face;
    // During the pause she neither turns nor is warped, unlike in the throw itself.
    case State::PauseBetweenThrows: pauseBetweenThrows(); return Tail::Skip;
    case State::HitReaction:
        self.noTouchDamage = true;
        hitReaction();
        return Tail::Hold;
    // Recover is not Idle, so the controller keeps her partner on covering fire until this
    // animation ends.
    case State::Recover:
        if (dispatch->animFinished()) {
            dispatch->setAnim("tired", kPlayLoop);
            state = State::Idle;
        }
        return Tail::Face;
    case State::Defeated: defeated(self); return Tail::Hold;
    }
    return Tail::Face;
}

void DNQ2BossAttackMission::travel(Critter& self) {
    // Height is ignored, so a stop above or below her still counts as reached.
    const Vec3f toTarget = (target - self.getPosition()).horizontal();
    if (toTarget.length() < kArrivalDistance) {
        if (attackOnArrival) {
            dispatch->setAnim("attack_2_end", kPlayOnce);
            dispatch->setAnimRate(kThrowRate);
            state = State::TravelAttackEnd;
        } else {
            dispatch->setAnim("gloat", kPlayLoop);
            state = State::Idle;
        }
        return;
    }
    const float dt = tickSeconds();
    direction = toTarget.normalized();
    const Vec3f next = self.getPosition() + direction * speed * dt;
    // The speed rises after next has been worked out, so the point she turns from uses the old
    // speed and the move below uses the new one.
    speed = std::min(speed + kAcceleration * dt, maxSpeed);
    bool aligned = false;
    const kesh::Quat4f orient = calcTurnToDirection(self.getOrient(), target - next, spinRate(self), aligned);
    dispatch->tryMoveGravity(orient, direction * speed, true, false, true);
}

void DNQ2BossAttackMission::throwProjectile(Critter& self) {
    if (dispatch->animFinished()) {
        state = State::PauseBetweenThrows;
        timer = throwPause;
        return;
    }
    const vorn::Body* body = self.getBody();
    // The projectile leaves partway through the animation: with an attackFrame of 0.35, on the
    // first tick whose progress is above 0.35.
    if (!thrown && body && body->getAnimProgress() > attackFrame)
        launch(self);
}

void DNQ2BossAttackMission::launch(Critter& self) {
    thrown = true;
    const Critter* player = controlledChild();
    // The aim is flat and taken at the moment of release. Without a player it is zero, and so is
    // the projectile's velocity.
    const Vec3f aim = player ? (player->getPosition() - self.getPosition()).horizontal().normalized() : Vec3f::zero;
    if (womanType == kFirstWoman)
        self.attachThing("m_gun", nullptr);
    // Without the marker the throw leaves from the woman herself.
    const Vec3f from = markerOrWorldMatrix(self, womanType == kFirstWoman ? "m_gun" : "m_fx").translation();
    launchMissile(self, missileFX.c_str(), from, aim * projectileSpeed, Vec3f::zero, vorn::EffectFlag::StopOnRelease);
}

void DNQ2BossAttackMission::pauseBetweenThrows() {
    timer -= tickSeconds();
    if (timer > 0)
        return;
    // The pause follows every throw, the last included. A volley of three goes 3, 2, 1, 0 and
    // turns Idle one pause after the third animation ends.
    --throwsLeft;
    if (throwsLeft <= 0) {
        dispatch->setAnim("gloat", kPlayLoop);
        state = State::Idle;
        return;
    }
    startThrowAnim();
    state = State::Throw;
}

void DNQ2BossAttackMission::hitReaction() {
    if (!dispatch->animFinished())
        return;
    --hitsLeft;
    // Raised once the reaction has played out, not at the blow, so the meter and the change of
    // roles wait for the animation.
    justRecoveredFromHit = true;
    if (hitsLeft <= 0) {
        dispatch->setAnim("hit_slump_idle", kPlayLoop);
        state = State::Defeated;
        timer = kDefeatedTime;
    } else {
        dispatch->setAnim("angry", kPlayOnce);
        state = State::Recover;
    }
}

void DNQ2BossAttackMission::defeated(Critter& self) {
    self.noTouchDamage = true;
    timer -= tickSeconds();
    if (timer <= 0) {
        // The popNow flag makes update return Pop in this same tick, so the mission does not go on
        // with a destroyed critter.
        self.destroyThing();
        popNow = true;
    }
}

void dnq2BossAttackMission(AIDispatch* dispatch) {
    if (Critter* self = dispatch->getCritter())
        dispatch->push(new DNQ2BossAttackMission(*self));
}

}  // namespace game
