// Bees: they rise to a hover point above their spawn point, wobble there, and dive at the player a few at a time.
#include "elem/kesh/geometry/BoundingBox.h"
#include "elem/kesh/math/Random.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Message.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/HenchmenControl.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/Species.h"
#include "main/enemies/AttackerCount.h"

#include <array>
#include <cmath>

namespace game {

using kesh::FrameResult;
using kesh::Vec3f;

namespace {

constexpr char kCrashEffect[] = "characters/bee/fx_bee_crash";
constexpr char kExplodeEffect[] = "characters/bee/fx_bee_explode";

/// Bees pulling back, aiming, charging, or tumbling on their way to a charge.
AttackerCount giNumBeesAttacking;
/// Level logic sets it to 1 when a new hive opens; the next bee made clears the count and it.
vorn::GameStateVar gNewHiveOpened("newHiveOpened", 0);

// The world matrix is read at the moment of the call, so a caller has to start the effect before
// it warps or destroys the bee.
void startEffectAt(const Critter& bee, const char* name) {
    plim::CellSet cells;
    bee.getEffectCells(&cells);
    const kesh::Mat4f at = bee.getWorldMatrix();
    vorn::EffectHandle effect;
    effect.init(name, cells, {}, nullptr, &at);
}

// A zero vector stays zero instead of being divided by its own length; a bee given such a
// direction does not move along it.
Vec3f unit(const Vec3f& v) {
    return v.lengthSquared() > 0 ? v.normalized() : Vec3f::zero;
}

// Clearing z before normalizing gives a full-length heading in the ground plane: (3, 4, 12)
// becomes (0.6, 0.8, 0). A target straight above or below gives zero.
Vec3f horizontalUnit(Vec3f v) {
    v.z = 0;
    return unit(v);
}

// Runs one bee as a state machine, one step a tick. The usual round is Rise, Hover, PullBack, Aim,
// Charge, then a warp to the spawn point and Rise again. A hit during the round leads to Tumble,
// which rejoins it at Aim, or to Dying when no hits are left. The bees share giNumBeesAttacking: a
// slot is normally taken on leaving Hover and given back when the charge ends, and Hover waits
// while the slots are full. Damage arrives as a health of 0, which beeMessageHandler sets and the
// next update picks up.
class BeeAttackMission : public AIMission {
public:
    enum State { Rise = 0, Hover = 1, PullBack = 2, Aim = 3, Charge = 4, Tumble = 5, Dying = 6 };

    explicit BeeAttackMission(Critter* bee) : alerted(bee) {
        bee->attacking = true;
        spawnPoint = hoverPoint = bee->getPosition();
        // Each bee gets its own hover point: a draw from 0 to 100 shifts x and y by +2 down to -2
        // and lifts z by 3.75 down to 2.25. A draw of 25 gives +1 in x.
        hoverPoint.x += 2 - kesh::rrand(0, 100) * 0.04f;
        hoverPoint.y += 2 - kesh::rrand(0, 100) * 0.04f;
        hoverPoint.z += 3 + 0.75f - kesh::rrand(0, 100) * 0.015f;
        direction = unit(hoverPoint - spawnPoint);
        const vorn::ConfigTable& table = bee->getSpecies().configTable;
        maxAttackSpeed = table.getFloat("maxAttackSpeed", 40.0f);
        delayAfterPullBack = table.getFloat("delayAfterPullBack", 0.1f);
        minAttackDelay = table.getFloat("minAttackDelay", 0.5f);
        attackDelayStep = table.getFloat("maxAttackDelay", 3.0f) / 100;
        maxAttackRange = table.getFloat("maxAttackRange", 20.0f);
        numHits = static_cast<int>(table.getFloat("numHits", 3.0f));
        waitTimeAfterHit = table.getFloat("waitTimeAfterHit", 1.0f);
        maxAttackingBees = static_cast<int>(table.getFloat("maxAttackingBees", 2.0f));
        invulnerableToGeometryTime = table.getFloat("invulnerableToGeometryTime", 0.5f);
        beeDeadFX = table.getString("beeDeadFX", kCrashEffect);
        // Must come after the table reads, because randomDelay uses minAttackDelay and
        // attackDelayStep, which have no initial value.
        attackTimer = randomDelay();
        hitsLeft = numHits;
        if (gNewHiveOpened.get() == 1) {
            giNumBeesAttacking.reset();
            gNewHiveOpened = 0;
        }
    }
    // The bee is reached through the weak pointer because it may be gone already: the mission
    // destroys the bee itself before it returns Pop.
    ~BeeAttackMission() override {
        if (Critter* bee = alerted.get())
            bee->attacking = false;
    }

    void critterBoxBee() { critterBox = true; }

    // A health of 0 is the signal for a hit. During Tumble the signal is dropped and the health
    // goes back to 1, so a tumbling bee loses no further hits. beenHit changes the state before
    // the switch, so the tumble starts in the same tick.
    FrameResult update() override {
        Critter& bee = *critter();
        if (bee.getHealth() == 0 && state != Tumble)
            beenHit();
        else
            bee.setHealth(1);
        // Cleared every tick and set again by charge, so the bee can be targeted only while it
        // charges.
        bee.targetable = false;
        switch (state) {
        case Rise: return rise();
        case Hover: return hover();
        case PullBack: return pullBack();
        case Aim: return aim();
        case Charge: return charge();
        case Tumble:
        case Dying: return tumble();
        }
        return FrameResult::Yield;
    }

private:
    // The random part is added to the minimum, so "maxAttackDelay" is not the upper limit: with
    // the defaults 0.5 and 3, a draw of 50 gives 0.5 + 50 * 0.03 = 2 seconds, and the longest wait
    // is 3.5.
    float randomDelay() const { return minAttackDelay + kesh::rrand(0, 100) * attackDelayStep; }
    float dt() const { return tickSeconds(); }

    void warp(const Vec3f& position, const kesh::Quat4f& orient) {
        Critter& bee = *critter();
        bee.warp(position, orient, bee.getCell());
    }

    // Without a player the bee keeps its orientation.
    void turnTowardsPlayer(float rate) {
        Critter& bee = *critter();
        kesh::Quat4f orient = bee.getOrient();
        if (const Critter* player = controlledChild()) {
            bool aligned = false;
            orient = calcTurnToDirection(orient, player->getPosition() - bee.getPosition(), rate, aligned);
        }
        warp(bee.getPosition(), orient);
    }

    // The only movement counted in units a tick.
    FrameResult rise() {
        Critter& bee = *critter();
        const Vec3f at = bee.getPosition() + direction * speed;
        warp(at, bee.getOrient());
        // Coming within 0.3 of the hover point only starts the braking; the bee drifts on until
        // its speed falls below 0.
        if ((at - hoverPoint).lengthSquared() < 0.3f * 0.3f)
            rising = false;
        speed = rising ? std::min(speed + 0.5f * dt(), 1.0f) : speed - 2 * dt();
        if (speed < 0) {
            state = Hover;
            // The wobble is centred where the bee really stopped, not on hoverPoint, and all
            // phases start at 0, where the sine is 0. Either one done otherwise would make the bee
            // jump on its first hover tick.
            wobbleCentre = at;
            speed = 0;
            for (float& rate : wobbleRate)
                rate = kesh::rrand(0, 100) * 0.06f;
            wobblePhase = {};
        }
        return FrameResult::Yield;
    }

    FrameResult hover() {
        const Vec3f wobble{0.3f * std::sin(wobblePhase[0]), 0.4f * std::sin(wobblePhase[1]),
                           0.2f * std::sin(wobblePhase[2])};
        for (int i = 0; i < 3; ++i)
            wobblePhase[i] += wobbleRate[i] * dt();
        warp(wobbleCentre + wobble, critter()->getOrient());
        turnTowardsPlayer(critter()->getSpecies().attackSpinRate);
        const Critter* player = controlledChild();
        if (!player)
            return FrameResult::Yield;
        const Vec3f at = critter()->getPosition();
        // Out of range the delay is drawn anew, so the player has to stay in range for one whole
        // delay before the bee attacks.
        if ((player->getPosition() - at).length() >= maxAttackRange) {
            attackTimer = randomDelay();
            return FrameResult::Yield;
        }
        attackTimer -= dt();
        // When the slots are full the timer stays run down, so the bee leaves on the first tick
        // that finds a slot free and the player in range.
        if (attackTimer > 0 || giNumBeesAttacking.get() >= maxAttackingBees)
            return FrameResult::Yield;
        state = PullBack;
        // Aims 1 unit above the player's position. This target only steers the pull back;
        // startCharge takes a fresh one.
        chargeTarget = player->getPosition() + Vec3f{0, 0, 1};
        direction = unit(chargeTarget - at);
        speed = 15;
        dispatch->setAnim("charge", kPlayLoop);
        giNumBeesAttacking.add();
        return FrameResult::Yield;
    }

    FrameResult pullBack() {
        Critter& bee = *critter();
        warp(bee.getPosition() - direction * speed * dt(), bee.getOrient());
        // From 15, losing 30 a second, the speed reaches 0.3 after about 0.49 seconds, by which
        // time the bee has backed off some 3.75 units.
        speed -= 30 * dt();
        if (speed <= 0.3f) {
            state = Aim;
            attackTimer = delayAfterPullBack;
        }
        return FrameResult::Yield;
    }

    // Entered from PullBack with delayAfterPullBack on the timer, or from Tumble with
    // waitTimeAfterHit.
    FrameResult aim() {
        turnTowardsPlayer(100);
        attackTimer -= dt();
        if (attackTimer <= 0)
            startCharge();
        return FrameResult::Yield;
    }

    void startCharge() {
        const Critter& bee = *critter();
        state = Charge;
        speed = 10;
        chargeTime = 0;
        swoopBaseZ = bee.getPosition().z;
        // A quarter turn has cosine 0, so the swoop begins exactly at swoopBaseZ, without a jump
        // in height.
        swoopPhase = kesh::kPi / 2;
        if (const Critter* player = controlledChild())
            chargeTarget = player->getPosition() + Vec3f{0, 0, 1};
        // The heading is fixed here for the whole charge, so a player who moves aside is not
        // followed.
        direction = horizontalUnit(chargeTarget - bee.getPosition());
        dispatch->setAnim("charge", kPlayLoop);
    }

    FrameResult charge() {
        Critter& bee = *critter();
        bee.targetable = true;
        Vec3f at = bee.getPosition() + Vec3f{direction.x, direction.y, 0} * speed * dt();
        // As the phase runs from pi/2 to pi, -cos goes from 0 to 1 and the height from swoopBaseZ
        // to the target's, in about 0.63 seconds. From 5 down to 1, the halfway phase gives 5 +
        // 0.707 * (1 - 5) = 2.17. After that the bee flies level.
        if (swoopPhase <= kesh::kPi) {
            at.z = swoopBaseZ - std::cos(swoopPhase) * (chargeTarget.z - swoopBaseZ);
            swoopPhase += 2.5f * dt();
        }
        warp(at, bee.getOrient());
        speed = std::min(speed + 10 * dt(), maxAttackSpeed);
        chargeTime += dt();
        if (!chargeEnds())
            return FrameResult::Yield;
        // Has to come before the critter box branch, which returns early; otherwise a destroyed
        // bee would keep its slot.
        giNumBeesAttacking.remove();
        if (critterBox) {
            bee.destroyThing();
            return FrameResult::Pop;
        }
        speed = 0;
        state = Rise;
        attackTimer = randomDelay();
        // Left false, rise would brake from speed 0 at once and the bee would hover at its spawn
        // point.
        rising = true;
        // A finished charge restores all hits, so the bee dies only if it takes numHits of them
        // before a charge ends.
        hitsLeft = numHits;
        direction = unit(hoverPoint - spawnPoint);
        dispatch->setAnim("fly_1", kPlayLoopAtOnce);
        warp(spawnPoint, bee.getOrient());
        return FrameResult::Yield;
    }

    /// Past the target by far, into the world once the bee may crash, or into a child.
    bool chargeEnds() {
        const Critter& bee = *critter();
        // The squared range is scaled by 1.5, so the distance limit is about 1.22 times the range:
        // 24.5 units for a range of 20.
        if ((bee.getPosition() - chargeTarget).lengthSquared() > 1.5f * maxAttackRange * maxAttackRange)
            return true;
        if (!vorn::g_sim || !vorn::g_sim->thingTree)
            return false;
        const float r = bee.getCollisionRadius(), h = bee.bodyZRadius();
        const kesh::BoundingBox box(bee.getPosition() - Vec3f{r, r, h}, bee.getPosition() + Vec3f{r, r, h});
        vorn::SimCollisionResult hit;
        if (!vorn::g_sim->thingTree->collideBox(&bee, box, plim::collision::kSolid, &hit) || !hit.hitThing)
            return false;
        Critter* victim = hit.hitThing->isCritter();
        // World geometry is ignored for the first invulnerableToGeometryTime seconds of a charge,
        // so a bee that starts close to a wall does not crash at once.
        if (!victim) {
            if (chargeTime < invulnerableToGeometryTime)
                return false;
            startEffectAt(bee, kCrashEffect);
            return true;
        }
        // Other critters do not stop the charge; the bee flies on through them.
        if (!victim->isChild())
            return false;
        startEffectAt(bee, kExplodeEffect);
        return true;
    }

    void beenHit() {
        Critter& bee = *critter();
        // Points at the player, and tumble moves against it, so the bee is knocked away. Without a
        // player the last direction stays in use.
        if (const Critter* player = controlledChild())
            direction = horizontalUnit(player->getPosition() - bee.getPosition());
        speed = 5;
        tumbleAngle = 0;
        fallAccel = 0;
        --hitsLeft;
        if (hitsLeft <= 0) {
            state = Dying;
            fallSpeed = 5;
            tumbleTimer = 1.5f;
            bee.setHealth(-1);
            startEffectAt(bee, beeDeadFX);
            giNumBeesAttacking.remove();
            return;
        }
        // In the other states of the round the bee holds a slot already. Tumble leads to Aim and
        // Charge, whose end gives a slot back, so a bee hit in Rise or Hover must take one here.
        // The limit is not checked, so the count can exceed maxAttackingBees.
        if (state == Rise || state == Hover)
            giNumBeesAttacking.add();
        state = Tumble;
        fallSpeed = 4.3f;
        tumbleTimer = 1;
        tumbleRate = 7 + kesh::rrand(0, 100) * 0.1f;
        // Has to be above 0 again, since beeMessageHandler ignores damage at 0 or below.
        bee.setHealth(1);
    }

    FrameResult tumble() {
        Critter& bee = *critter();
        Vec3f at = bee.getPosition() - direction * speed * dt();
        speed = std::max(speed - 2 * dt(), 0.0f);
        at.z += fallSpeed * dt();
        // The downward pull itself grows by 25 a second, so the height gained after t seconds is
        // about fallSpeed * t - 4.17 * t^3. A hit bee (4.3, for 1 second) ends about 0.13 above
        // where it was hit; a dying one (5, for 1.5 seconds) ends about 6.6 below.
        fallSpeed -= fallAccel * dt();
        fallAccel += 25 * dt();
        const kesh::Quat4f roll =
            std::abs(tumbleAngle) < 1e-6f ? kesh::Quat4f{} : kesh::Quat4f::fromAxisAngle({1, 0, 0}, tumbleAngle);
        warp(at, roll);
        tumbleAngle -= (state == Tumble ? tumbleRate : 18.0f) * dt();
        tumbleTimer -= dt();
        if (tumbleTimer > 0)
            return FrameResult::Yield;
        if (state == Dying) {
            bee.destroyThing();
            return FrameResult::Pop;
        }
        state = Aim;
        attackTimer = waitTimeAfterHit;
        // The roll has replaced the bee's heading, so it is set upright before turnTowardsPlayer,
        // which starts from the current orientation.
        warp(bee.getPosition(), kesh::Quat4f{});
        turnTowardsPlayer(1000 * tickRate());
        dispatch->setAnim("fly_1", kPlayLoop);
        return FrameResult::Yield;
    }

    kesh::WeakPtr<Critter> alerted;
    int state = Rise;
    Vec3f hoverPoint;
    Vec3f wobbleCentre;
    Vec3f spawnPoint;
    // A unit vector or zero. Rise and Charge move along it, PullBack and Tumble against it.
    Vec3f direction;
    Vec3f chargeTarget;
    // Units a tick in Rise, units a second in the other states, so each change of state has to set
    // it anew or leave it near 0.
    float speed = 0;
    bool rising = true;
    float fallSpeed = 0;
    float fallAccel = 0;
    std::array<float, 3> wobblePhase{};
    std::array<float, 3> wobbleRate{};
    // Shared by the wait in Hover and both waits in Aim; whoever enters Aim sets it first.
    float attackTimer = 0;
    float tumbleTimer = 0;
    float tumbleAngle = 0;
    float tumbleRate = 0;
    float chargeTime = 0;
    float swoopPhase = 0;
    float swoopBaseZ = 0;
    int hitsLeft = 0;
    bool critterBox = false;

    float maxAttackSpeed;
    float delayAfterPullBack;
    float minAttackDelay;
    float attackDelayStep;  ///< "maxAttackDelay" / 100
    float maxAttackRange;
    int numHits;
    float waitTimeAfterHit;
    int maxAttackingBees;
    float invulnerableToGeometryTime;
    // Only the pointer is kept, so the text has to outlive the mission.
    const char* beeDeadFX;
};

void beeAttackMission(AIDispatch* dispatch) {
    if (Critter* bee = dispatch->getCritter())
        dispatch->push(new BeeAttackMission(bee));
}

void beeCritterboxAttackMission(AIDispatch* dispatch) {
    if (Critter* bee = dispatch->getCritter()) {
        auto* mission = new BeeAttackMission(bee);
        mission->critterBoxBee();
        dispatch->push(mission);
    }
}

// Both kinds of bee get the same control without a walk mission; they differ only in the function
// that makes the attack mission.
void setupControl(AIDispatch* dispatch, HenchmenControl::AttackMission attack) {
    Critter* bee = dispatch->getCritter();
    if (!bee)
        return;
    auto* control = new HenchmenControl(nullptr, bee);
    control->setWalkMission(nullptr);
    control->setAttackMission(attack);
    dispatch->push(control);
}

void setupBee(AIDispatch* dispatch, const char*) {
    setupControl(dispatch, beeAttackMission);
}

void setupBeeCritterBox(AIDispatch* dispatch, const char*) {
    setupControl(dispatch, beeCritterboxAttackMission);
}

// The amount of damage does not matter: any damage message counts as one hit. Several before the
// next update also count as one, because the first leaves the health at 0.
void beeMessageHandler(AIDispatch* dispatch, const vorn::Message& message) {
    Critter* bee = dispatch->getCritter();
    if (!bee || message.type != vorn::MessageType::Damage || bee->getHealth() <= 0)
        return;
    bee->setHealth(0);
    if (bee->getMaxHealth() < 0)
        bee->setMaxHealth(0);
}

// Constructed during static initialization, which pairs the names with their functions; nothing
// else here refers to the setup functions.
MissionRegistration beeName("bee_type3", setupBee);
MissionRegistration beeBoxName("bee_critterbox", setupBeeCritterBox);
MessageHandlerRegistration beeMessageName("bee3_message", beeMessageHandler);

}  // namespace

}  // namespace game
