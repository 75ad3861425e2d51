/*
 * Turns a blow or an alert into what the enemy does next. The message handlers judge what came in
 * and push a mission that plays the reaction tick by tick. A hurt enemy slides, recovers and pops
 * back to what it was doing; a defeated one kills the other threads, counts itself dead once, may
 * drop an item, and ends its thread as it is destroyed. While such a mission runs the critter is
 * invulnerable and untargetable, and only survivors get that undone.
 */
#include "main/ai/HenchmenReactions.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/util/FString.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/items/Item.h"
#include "main/player/SquadController.h"

#include <algorithm>

namespace game {

using kesh::FrameResult;
using namespace critteranim;

namespace {

constexpr float kKnockbackReach = 8.0f;
/// What an enemy drops is no numbered piece of a level.
constexpr int kNoItemNumber = -1;
constexpr kesh::Vec3f kUpward{0, 0, 0.1f};
constexpr char kStarsEffect[] = "characters/rat/fx_ratstars";

const vorn::ConfigTable& tableOf(AIDispatch* dispatch) {
    return dispatch->getSpecies().configTable;
}

// Holds for the length of a reaction. setRecovered() undoes it for survivors; the defeats leave it
// on until the critter is destroyed.
void setReacting(Critter& self) {
    self.targetable = false;
    self.invulnerable = true;
    self.flashEnabled = true;
}

void setRecovered(Critter& self) {
    self.targetable = true;
    self.invulnerable = false;
    self.flashEnabled = true;
}

void playOnce(AIDispatch* dispatch, int anim, bool ignoreCritters = false) {
    startAnimMission(dispatch, anim, {.ignoreCritters = ignoreCritters});
}

void startEffectOnCritter(vorn::EffectHandle& effect, const char* name, Critter& self,
                          vorn::EffectFlags flags = vorn::EffectFlags()) {
    plim::CellSet cells;
    self.getEffectCells(&cells);
    kesh::Mat4f origin = self.getWorldMatrix();
    effect.init(name, cells, flags, &self, &origin);
}

// Ticks of a fade over `seconds` at `rate` ticks per second; a fade of no length is over at once.
float fadeTicks(float seconds, float rate) {
    return std::max(seconds * rate, 0.0f);
}

// What all defeats may leave behind.
struct ItemDrop {
    explicit ItemDrop(const vorn::ConfigTable& table)
        : chance(table.getFloat("dropPercentChance", 0.0f)), offset(table.getFloat("dropOffset", 0.0f)),
          item(table.getString("dropItem", "health")) {}

    void drop(const Critter& self) const {
        // At a chance of 25, a roll of 25 or less drops the item. The test for zero comes first,
        // because a roll of exactly 0 would pass the comparison.
        if (chance > 0 && kesh::rrand(100.0f) <= chance) {
            kesh::Vec3f at = self.getPosition();
            at.z += offset;
            createDynamicItem(at, self.getCell(), self.getOrient(), item, kNoItemNumber);
        }
    }

    float chance;
    float offset;
    kesh::FString<60> item;
};

class HenchmenHurtMission : public HenchmenDamageMission {
public:
    using HenchmenDamageMission::HenchmenDamageMission;

    FrameResult update() override {
        slide();
        if (speed != 0)
            return FrameResult::Yield;
        setRecovered(*critter());
        return FrameResult::Pop;
    }
};

class HenchmenDefeatMission : public HenchmenDamageMission {
public:
    HenchmenDefeatMission(Critter& self, const vorn::ConfigTable& table)
        : HenchmenDamageMission(table.getFloat("deathFlightTime", 0.1f), table.getFloat("deathVelocity", 0.0f),
                                table.getFloat("frictionDecc", 100.0f)),
          fadeTime(table.getFloat("deathFadeTime", 2.0f)), drop(table) {
        // Done on construction, so the critter is protected from the moment of the push and not
        // only from the first update.
        setReacting(self);
        ignoreCritters = true;
    }

    FrameResult update() override {
        Critter& self = *critter();
        if (started == 0)
            begin(self);
        FrameResult result = slide();
        // The fade waits until the slide is over. At 2 seconds and 30 ticks a second it lasts 60
        // ticks: started goes from 1 to 60 and alpha from 59/60 to 0, and the last tick destroys
        // the critter.
        if (speed == 0) {
            if (effect.empty())
                startEffectOnCritter(effect, kStarsEffect, self);
            float ticks = fadeTicks(fadeTime, tickRate());
            self.alpha = ticks > 0 ? 1 - started / ticks : 0.0f;
            if (started >= ticks) {
                self.destroyThing();
                // Ends the thread instead of popping, so that no mission below goes on with a
                // destroyed critter.
                return FrameResult::EndThread;
            }
            ++started;
        }
        return result;
    }

private:
    void begin(Critter& self) {
        self.solid = false;
        dispatch->getDispatcher().killOtherThreads();
        dispatch->setAnim(Defeat, kPlayOnce);
        self.countOwnerDead();
        // Turns to face against the push, towards where the blow came from. A push straight up has
        // no heading, so the facing stays.
        if (direction.x != 0 || direction.y != 0)
            self.warp(self.getPosition(), vorn::coords::orient(-direction, 0), self.getCell());
        started = 1;
        drop.drop(self);
    }

    float fadeTime;
    vorn::EffectHandle effect;
    ItemDrop drop;
};

// Fades on the spot from its first update, without a slide. Here started is 0 when the fade
// begins, so alpha is still 1 on the first tick.
class DefeatMission : public AIMission {
public:
    DefeatMission(Critter& self, const vorn::ConfigTable& table)
        : fadeTime(table.getFloat("deathFadeTime", 2.0f)), drop(table), deathEffect(table.getString("deathFX", "")) {
        self.solid = false;
        self.noTouchDamage = true;
        setReacting(self);
    }

    FrameResult update() override {
        Critter& self = *critter();
        if (started == 0) {
            dispatch->getDispatcher().killOtherThreads();
            self.countOwnerDead();
            drop.drop(self);
            afterFirstUpdate(self);
        }
        if (effect.empty() && !deathEffect.empty())
            startEffectOnCritter(effect, deathEffect.c_str(), self);
        float ticks = fadeTicks(fadeTime, tickRate());
        self.alpha = ticks > 0 ? 1 - started / ticks : 0.0f;
        if (started >= ticks) {
            self.destroyThing();
            return FrameResult::EndThread;
        }
        ++started;
        dispatch->tryMoveGravity(self.getOrient(), kesh::Vec3f::zero, true, true, true);
        return FrameResult::Yield;
    }

protected:
    virtual void afterFirstUpdate(Critter&) {}

private:
    int started = 0;
    float fadeTime;
    vorn::EffectHandle effect;
    ItemDrop drop;
    std::string deathEffect;
};

class DefeatSquashMission : public DefeatMission {
public:
    using DefeatMission::DefeatMission;

protected:
    void afterFirstUpdate(Critter& self) override {
        std::string squash = self.getSpecies().configTable.getString("squashFX", "fx_instances/fx_rat_pim_hit");
        kesh::Vec3f feet = self.getPosition();
        // Down from the body's centre to its feet: a z of 1.5 and a radius of 0.5 give 1.
        feet.z -= self.bodyZRadius();
        plim::CellSet cells = plim::CellSet::of(self.getCellId());
        kesh::Mat4f origin = self.getOrient().toMatrix4(feet);
        vorn::EffectHandle oneShot;
        oneShot.init(squash.c_str(), cells, vorn::EffectFlags(), nullptr, &origin);
        startAnimMission(dispatch, "defeat_squash", {.ignoreCritters = true});
    }
};

// Lasts as long as the defeat animation, with no fade. Without the animation the critter is
// destroyed in the first update, so the effect has to be started before that test.
class DeathEffectMission : public AIMission {
public:
    DeathEffectMission(Critter& self, const char* path, bool alignToGround, bool playDefeatAnim)
        : drop(self.getSpecies().configTable), effectPath(path ? path : ""), playDefeatAnim(playDefeatAnim),
          alignToGround(alignToGround) {
        setReacting(self);
    }
    ~DeathEffectMission() override { effect.stop(false); }

    FrameResult update() override {
        Critter& self = *critter();
        if (started == 0) {
            dispatch->getDispatcher().killOtherThreads();
            if (playDefeatAnim)
                dispatch->setAnim(Defeat, kPlayOnce);
            self.countOwnerDead();
            started = 1;
            drop.drop(self);
        }
        if (effect.empty())
            startEffect(self);
        if (dispatch->animFinished() || !playDefeatAnim) {
            self.destroyThing();
            return FrameResult::EndThread;
        }
        return FrameResult::Yield;
    }

private:
    // Looks up to 2 below the critter for solid ground and lays the effect on it, tilted to the
    // slope. Without a hit, or without a world to ask, the effect starts at the critter's own
    // transform.
    void startEffect(Critter& self) {
        kesh::Mat4f origin = self.getWorldMatrix();
        vorn::SimCollisionResult hit;
        kesh::Vec3f from = self.getPosition();
        if (alignToGround && vorn::g_sim && vorn::g_sim->thingTree &&
            vorn::g_sim->thingTree->collideSegment(&self, from, from - kesh::Vec3f{0, 0, 2},
                                                   plim::collision::kSolidWorld, &hit))
            origin = vorn::coords::orient(self.getOrient(), hit.normal).toMatrix4(hit.point);
        plim::CellSet cells;
        self.getEffectCells(&cells);
        effect.init(effectPath.c_str(), cells, vorn::EffectFlag::StopOnRelease, &self, &origin);
    }

    int started = 0;
    vorn::EffectHandle effect;
    ItemDrop drop;
    kesh::FString<60> effectPath;
    bool playDefeatAnim;
    bool alignToGround;
};

// Phases: 0 start, 1 flight, 2 wall, 3 slump, 4 the choice between getting up and defeat, 5
// getting up, 6 waiting under the defeat. A step that returns nullopt hands over to the next phase
// within the same tick. Any other result goes back to the dispatcher, and the next update picks up
// at the phase set before it. The damage is taken in the first update, not on construction.
class KnockbackMission : public AIMission {
public:
    KnockbackMission(const kesh::Vec3f& source, int damage) : source(source), damage(damage) {}

    FrameResult update() override {
        while (true) {
            std::optional<FrameResult> result;
            switch (phase) {
            case 0: start(); continue;
            case 1: result = fly(); break;
            case 2: result = hitWall(); break;
            case 3: result = slump(); break;
            case 4: result = afterSlump(); break;
            case 5:
                playOnce(dispatch, HitGetup);
                setRecovered(*critter());
                return FrameResult::Pop;
            // Phase 6: the defeat stacked on top ends the thread itself, so nothing is left to do
            // here.
            default: return FrameResult::Yield;
            }
            if (result)
                return *result;
        }
    }

private:
    using Step = std::optional<FrameResult>;

    void start() {
        Critter& self = *critter();
        setReacting(self);
        dispatch->setAnim(HitFlightIdle, kPlayOnce);
        if (self.getHealth() - damage <= 0)
            self.noTouchDamage = true;
        self.decreaseHealth(damage);
        phase = 1;
    }

    Step fly() {
        Critter& self = *critter();
        float dt = tickSeconds();
        // Level with the critter, so the push away from the source has no vertical part.
        source.z = self.getPosition().z;
        kesh::Vec3f d = self.getPosition() - source;
        kesh::Vec3f velocity = d.normalized() * self.getSpecies().configTable.getFloat("ouchVelocity", 0.0f);
        // Counts the distance asked for, even where something blocks the move. At a speed of 10
        // and ticks of 0.04 seconds it grows by 0.4, so the flight ends after about 20 ticks
        // unless a wall or the animation ends it sooner.
        travelled += velocity.length() * dt;
        if (travelled >= kKnockbackReach || dispatch->animFinished() || !dispatch->isValidAnim(self.getAnimId())) {
            dispatch->setAnim(HitSlump, kPlayOnce);
            phase = 3;
            return std::nullopt;
        }
        kesh::Quat4f facing =
            d.lengthSquared() != 0 ? vorn::coords::orient(vorn::coords::heading(-d), 0, 0) : self.getOrient();
        kesh::Vec3f before = self.getPosition();
        dispatch->tryMove(dt, facing, velocity, false, false, true);
        vorn::SimCollisionResult hit;
        // Probes one step beyond where the critter got to, as a wall can stop the body before its
        // centre reaches it.
        if (vorn::g_sim && vorn::g_sim->thingTree &&
            vorn::g_sim->thingTree->collideSegment(&self, before, self.getPosition() + velocity * dt,
                                                   plim::collision::kSolidWorld, &hit)) {
            phase = 2;
            return std::nullopt;
        }
        return FrameResult::Yield;
    }

    Step hitWall() {
        dispatch->tryMoveGravity(critter()->getOrient(), kesh::Vec3f::zero, false, false, true);
        animDeltaXYZMission(dispatch, HitWall, static_cast<int>(kPlayOnce), true, 0.25f, 1.0f);
        phase = 3;
        return FrameResult::RunAgain;
    }

    Step slump() {
        Critter& self = *critter();
        kesh::Quat4f facing = self.getOrient();
        if (const Critter* child = controlledChild()) {
            const kesh::Vec3f toChild = child->getPosition() - self.getPosition();
            if (toChild.xy().lengthSquared() != 0)
                facing = vorn::coords::orient(vorn::coords::heading(toChild), 0, 0);
        }
        // Both tests are needed: after a wall hit the finished animation is HitWall, and HitSlump
        // has yet to start.
        bool slumped = self.getAnimId() == HitSlump && dispatch->animFinished();
        kesh::Vec3f velocity =
            slumped ? kesh::Vec3f::zero : dispatch->getVelocity() * dispatch->getSpecies().reactionCoeff;
        dispatch->tryMoveGravity(facing, velocity, false, false, true);
        if (slumped)
            phase = 4;
        else if (self.getAnimId() != HitSlump)
            dispatch->setAnim(HitSlump, kPlayOnce);
        return phase == 4 ? Step() : Step(FrameResult::Yield);
    }

    Step afterSlump() {
        Critter& self = *critter();
        if (self.getHealth() > 0) {
            playOnce(dispatch, HitSlumpIdle);
            phase = 5;
            return FrameResult::RunAgain;
        }
        self.deactivateInvention();
        henchmenDefeatMission(dispatch);
        phase = 6;
        return FrameResult::RunAgain;
    }

    int phase = 0;
    kesh::Vec3f source;
    int damage;
    float travelled = 0;
};

MessageHandlerRegistration henchmanName("henchman_message", henchmenMessageHandler);
MessageHandlerRegistration defaultName("message", knockbackHandler);
MessageHandlerRegistration squashableName("squashable_message", squashableMessageHandler);

}  // namespace

HenchmenDamageMission::HenchmenDamageMission(float flightTime, float speed, float friction)
    : flightTime(flightTime), speed(speed), friction(friction) {
    // Away along the child's facing; without a child, or from the carried form, straight up.
    const SquadController* party = SquadController::getController();
    // The direction is fixed at construction, so the child turning afterwards does not bend the
    // slide.
    const Critter* child = controlledChild();
    if (child && !(party && party->getActiveSlot() == kSlotPim))
        direction = child->getOrient().transformYAxis();
    else
        direction = kUpward;
    // Leaves the pace to the speed alone; kUpward is only 0.1 long.
    direction.normalize();
}

// Keeps full speed for flightTime, then brakes by friction. With 0.1 seconds, speed 10, friction
// 100 and ticks of 0.04 seconds the speed runs 10, 10, 6, 2, 0; the clamp keeps it from turning
// negative. A speed below zero, or a moving critter without friction, would never come to rest,
// and the missions built on this wait for exactly 0.
FrameResult HenchmenDamageMission::slide() {
    float dt = tickSeconds();
    elapsed += dt;
    if (elapsed > flightTime && speed > 0)
        speed = std::max(0.0f, speed - friction * dt);
    dispatch->tryMoveGravity(critter()->getOrient(), direction * speed, true, ignoreCritters, true);
    return FrameResult::Yield;
}

// A repeat of the last blow's id is ignored, so a blow reported twice in a row hurts once. Blows
// with kNoId skip that test.
BlowOutcome takeBlow(Critter& self, const vorn::DamageMessage& blow, int amount) {
    if (blow.id != vorn::DamageMessage::kNoId && blow.id == self.lastDamageId)
        return BlowOutcome::Ignored;
    self.lastDamageId = blow.id;
    // An enemy already at 0 takes nothing more, so its defeat is not pushed a second time.
    if (self.getHealth() <= 0)
        return BlowOutcome::Ignored;
    return self.decreaseHealth(amount) ? BlowOutcome::Defeated : BlowOutcome::Hurt;
}

void henchmenMessageHandler(AIDispatch* dispatch, const vorn::Message& message) {
    Critter* self = dispatch->getCritter();
    if (!self)
        return;
    if (const auto* damage = message.as<vorn::DamageMessage>()) {
        switch (takeBlow(*self, *damage, damage->amount)) {
        case BlowOutcome::Ignored: break;
        case BlowOutcome::Hurt: henchmenHurtMission(dispatch); break;
        case BlowOutcome::Defeated: henchmenDefeatMission(dispatch); break;
        }
    } else if (message.type == vorn::MessageType::Alert) {
        float hearing = tableOf(dispatch).getFloat("hearingDistance", 0.0f);
        const Critter* child = AIMission::controlledChild();
        // A hearing distance of 0 makes the enemy deaf. With 10, a child 6 away in x and 7 in y is
        // heard, as 36 + 49 = 85 is below 100. Only the flag is set here; no mission is pushed.
        if (!self->attacking && hearing != 0 && child &&
            (child->getCellPosition() - self->getPosition()).lengthSquared() < hearing * hearing)
            self->attacking = true;
    }
}

// Pushes no KnockbackMission: a survivor plays Ouch on the spot, and a deadly blow leads to a
// slump and then the defeat. Blow ids are not compared here; only invulnerability turns a blow
// away.
void knockbackHandler(AIDispatch* dispatch, const vorn::Message& message) {
    Critter* self = dispatch->getCritter();
    const auto* damage = message.as<vorn::DamageMessage>();
    if (!self || !damage) {
        defaultCritterMessageHandler(dispatch, message);
        return;
    }
    if (self->isInvulnerable())
        return;
    int remaining = self->getHealth() - damage->amount;
    if (remaining > 0) {
        self->setHealth(remaining);
        playOnce(dispatch, Ouch);
        return;
    }
    setReacting(*self);
    kesh::Quat4f facing = self->getOrient();
    if (const Critter* child = AIMission::controlledChild())
        facing = vorn::coords::orient(vorn::coords::heading(child->getOrient()) + kesh::kPi, 0, 0);
    dispatch->sit(facing);
    // The slump is stacked on top of the defeat, so it plays first and the fade follows.
    henchmenDefeatMission(dispatch);
    playOnce(dispatch, HitSlump);
    self->noTouchDamage = true;
    // Not the remainder, which can be negative: 5 health and 20 damage leave -15.
    self->setHealth(0);
}

void squashableMessageHandler(AIDispatch* dispatch, const vorn::Message& message) {
    const auto* damage = message.as<WendleDamageMessage>();
    // A squash is deadly whatever its amount and the health left, so takeBlow() is not asked.
    // Everything else goes on to the henchman's handler.
    if (damage && damage->damageType == DamageType::Squash && dispatch->getCritter()) {
        dispatch->push(new DefeatSquashMission(*dispatch->getCritter(), tableOf(dispatch)));
        return;
    }
    henchmenMessageHandler(dispatch, message);
}

void henchmenHurtMission(AIDispatch* dispatch) {
    const vorn::ConfigTable& table = tableOf(dispatch);
    dispatch->push(new HenchmenHurtMission(table.getFloat("ouchFlightTime", 0.1f),
                                           table.getFloat("ouchVelocity", 10.0f),
                                           table.getFloat("frictionDecc", 100.0f)));
    Critter& self = *dispatch->getCritter();
    if (dispatch->isValidAnim(Ouch))
        dispatch->setAnim(Ouch, kPlayOnce);
    // The mission itself takes this back once the slide has stopped.
    setReacting(self);
}

void henchmenDefeatMission(AIDispatch* dispatch) {
    dispatch->push(new HenchmenDefeatMission(*dispatch->getCritter(), tableOf(dispatch)));
}

void defeatMission(AIDispatch* dispatch) {
    dispatch->push(new DefeatMission(*dispatch->getCritter(), tableOf(dispatch)));
}

void defeatEffectMission(AIDispatch* dispatch, const char* effectPath, bool alignToGround, bool playDefeatAnim) {
    dispatch->push(new DeathEffectMission(*dispatch->getCritter(), effectPath, alignToGround, playDefeatAnim));
}

void knockbackMission(AIDispatch* dispatch, kesh::Vec3f source, int damage) {
    // The mission keeps its own copy of the source, whose height the flight overwrites on each
    // tick.
    dispatch->push(new KnockbackMission(source, damage));
}

}  // namespace game
