/*
 * Steps two women through one fight from a controller critter that stays invulnerable and
 * untargetable. Each tick, update passes both women through updateDNQ, which waits for a woman's
 * mission to go Idle, reads the partner's step and gives the next command. Both share the stops,
 * the move speed, the opening spins and the hit total. Hits come in through the message handlers
 * as two globals, which the women's missions read; the controller learns of a hit later from their
 * state and flags. start must succeed before any stepping, and ending runs once both steps are
 * Done.
 */
#include "main/enemies/bosses/DnqPair.h"

#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterInit.h"
#include "main/critter/Species.h"
#include "main/enemies/BossMeter.h"
#include "main/enemies/bosses/BossKit.h"

#include <algorithm>

namespace game {

using kesh::FrameResult;
using kesh::Vec3f;

bool gbDNQBossBeenHit = false;
int giBossType = 0;

namespace {

using State = DNQ2BossAttackMission::State;
using Step = DNQControlAttackMission::Step;

/// The spin animations, taken in turn by both women.
constexpr const char* m_psAttackNames[] = {"attack_2", "attack_3", "attack_4"};
constexpr int kAttackNameCount = 3;

constexpr float kEndingTime = 2.0f;
// Neither mission reads this health: a woman is beaten when the hitsLeft of her own mission
// reaches zero.
constexpr int kWomanHealth = 100;

// The variable is built on the first call, so code in this unit can use it whatever the order of
// static setup. Zero is the value between gloats; otherwise it holds a number from 1 up, worked
// out in updateDNQ.
vorn::GameStateVar& gDNQSpotlight() {
    static vorn::GameStateVar spotlights("dnq_spotlights", 0);
    return spotlights;
}

// A woman who is gone counts as idle, so her partner never waits for her.
bool isIdle(const DNQ2BossAttackMission* woman) {
    return !woman || woman->getState() == State::Idle;
}

}  // namespace

DNQControlAttackMission::DNQControlAttackMission(Critter& controller) {
    const vorn::ConfigTable& table = controller.getSpecies().configTable;
    maxMovementSpeed = table.getFloat("maxMovementSpeed", 6);
    vulnerableTime = table.getFloat("vulnerableTime", 3);
    reduceVulnerableTimeAfterHitBy = table.getFloat("reduceVulnerableTimeAfterHitBy", 0.25f);
    pauseBetweenThrows = table.getFloat("pauseBetweenThrows", 0.3f);
    numHitsPerWoman = static_cast<int>(table.getFloat("numHitsPerWoman", 5));
    pauseInMiddle = table.getFloat("pauseInMiddle", 0.5f);
    attackFrameWoman1 = table.getFloat("attackFrameWoman1", 0.35f);
    attackFrameWoman2 = table.getFloat("attackFrameWoman2", 0.35f);
    attackFX1 = table.getString("DNQ1AttackFX", "characters/dunquelle1/fx_puff");
    attackFXSpeedBase1 = table.getFloat("DNQ1AttackFXSpeed", 20);
    attackFX2 = table.getString("DNQ2AttackFX", "characters/dunquelle2/fx/fx_perfumecloud");
    attackFXSpeedBase2 = table.getFloat("DNQ2AttackFXSpeed", 10);
    speedupMoveAfterHitBy = table.getFloat("speedupMoveAfterHitBy", 1);
    speedupDNQ1AttackAfterHitBy = table.getFloat("speedupDNQ1AttackAfterHitBy", 1);
    speedupDNQ2AttackAfterHitBy = table.getFloat("speedupDNQ2AttackAfterHitBy", 1);

    // Stops are looked up as dnq_attackpos1, dnq_attackpos2 and so on. The first name that is
    // missing or is not a locator ends the search, so a gap in the numbering hides the stops after
    // it.
    while (vorn::g_sim && numAttackPositions < kMaxAttackPositions) {
        const std::string name = "dnq_attackpos" + std::to_string(numAttackPositions + 1);
        vorn::Node* node = vorn::g_sim->getShapeNodeByName(name.c_str());
        const vorn::LocatorNode* locator = node ? node->isLocatorNode() : nullptr;
        if (!locator)
            break;
        attackPositions[numAttackPositions++] = locator->getWorldPosition();
    }
    stopIndex1 = 1;
    // The second woman starts about half the round away: five positions give 5 / 2 + 1 = 3,
    // against 1 for the first woman.
    stopIndex2 = numAttackPositions / 2 + 1;
    gDNQSpotlight() = 0;
    controller.attacking = true;
}

DNQControlAttackMission::~DNQControlAttackMission() {
    if (Critter* self = critter())
        self->attacking = false;
}

FrameResult DNQControlAttackMission::update() {
    Critter* self = critter();
    if (!self)
        return FrameResult::Yield;
    gDNQSpotlight() = 0;
    self->invulnerable = true;
    self->targetable = false;
    self->flashEnabled = false;

    switch (state) {
    case State::Start:
        // Waits without side effects until there is a player. After a refused start it yields here
        // on every tick, so the women are not made again.
        if (battleRefused || !controlledChild())
            return FrameResult::Yield;
        if (FrameResult result = start(*self); result != FrameResult::RunAgain)
            return result;
        break;
    case State::Battle:
        // The first woman is stepped before the second, so the second sees this tick's step1 while
        // the first sees the step2 of the tick before.
        if (step1 != Done) {
            // The test for the end needs step1 to be Done already when the tick begins. If the
            // first woman is the last to fall, Ending therefore begins one tick later.
            step1 = updateDNQ(woman1, woman2, step1, step2, attackPositions.data(), stopIndex1, attackFXSpeed1);
        } else if (step2 == Done) {
            state = State::Ending;
            endTimer = kEndingTime;
            return FrameResult::RunAgain;
        }
        if (step2 != Done)
            step2 = updateDNQ(woman2, woman1, step2, step1, attackPositions.data(), stopIndex2, attackFXSpeed2);
        break;
    case State::Ending: return ending(*self);
    }
    BossMeter::update(static_cast<float>(bossHits), false);
    return FrameResult::Yield;
}

FrameResult DNQControlAttackMission::start(Critter& self) {
    // The choreography needs somewhere to stand and both women.
    if (numAttackPositions == 0) {
        // Leaving here also keeps the remainders below from dividing by zero.
        battleRefused = true;
        return FrameResult::Yield;
    }
    moveSpeed = maxMovementSpeed;
    attackFXSpeed1 = attackFXSpeedBase1;
    attackFXSpeed2 = attackFXSpeedBase2;
    currentVulnerableTime = vulnerableTime;

    woman1 = makeWoman(self, "dunquelle1", attackPositions[stopIndex1 % numAttackPositions]);
    woman2 = makeWoman(self, "dunquelle2", attackPositions[stopIndex2 % numAttackPositions]);
    if (!woman1 || !woman2) {
        // One woman without the other cannot play the choreography, so whichever was made is
        // removed again.
        for (DNQ2BossAttackMission* woman : {woman1.get(), woman2.get()})
            if (woman && woman->getDispatch() && woman->getDispatch()->getCritter())
                woman->getDispatch()->getCritter()->destroyThing();
        battleRefused = true;
        return FrameResult::Yield;
    }
    woman1->setWomanType(0);
    woman1->setMissileFX(attackFX1.c_str(), attackFrameWoman1);
    woman1->setHits(numHitsPerWoman);
    // Exactly one woman has the covering flag at the start, and updateDNQ only ever swaps it, so
    // the roles stay opposite.
    woman1->setCoveringFireState(false);
    step1 = Enter;
    woman2->setWomanType(1);
    woman2->setMissileFX(attackFX2.c_str(), attackFrameWoman2);
    woman2->setHits(numHitsPerWoman);
    woman2->setCoveringFireState(true);
    step2 = Enter;

    // The meter counts hits, not health: with the default of 5 for each woman it starts full at
    // 10.
    bossHits = 2 * numHitsPerWoman;
    BossMeter::setPath(self.getSpecies().configTable, "bossHUD", "menus/hud/fx_hud_boss_meter");
    BossMeter::show(static_cast<float>(bossHits), static_cast<float>(bossHits));
    attackNameIndex = 0;
    state = State::Battle;
    return FrameResult::RunAgain;
}

DNQ2BossAttackMission* DNQControlAttackMission::makeWoman(Critter& self, const char* speciesName,
                                                          const Vec3f& position) {
    Critter* player = controlledChild();
    CritterInit init;
    init.species = findSpecies(speciesName);
    // She is placed one unit above the stop.
    init.position = position + Vec3f{0, 0, 1};
    init.orientation = self.getOrient();
    init.cell = player ? player->getCell() : self.getCell();
    init.maySleep = false;
    Critter* woman = init.species ? newCritter(init) : nullptr;
    auto* control = woman ? dynamic_cast<AIDispatch*>(woman->getControl()) : nullptr;
    // Without an AIDispatch there is nothing to run her mission, so the critter is destroyed and
    // not left standing idle.
    if (!control) {
        if (woman)
            woman->destroyThing();
        return nullptr;
    }
    woman->setHealth(kWomanHealth);
    // The scope covers both the construction and the push, so the mission is made under the
    // woman's dispatcher while the controller's own update is running.
    kesh::Dispatcher::ScopedSpawn scope(&control->getDispatcher());
    auto* mission = new DNQ2BossAttackMission(*woman);
    control->push(mission);
    return mission;
}

FrameResult DNQControlAttackMission::ending(Critter& self) {
    endTimer -= tickSeconds();
    if (endTimer > 0) {
        BossMeter::update(static_cast<float>(bossHits), false);
        return FrameResult::Yield;
    }
    BossMeter::hide(static_cast<float>(bossHits));
    self.destroyThing();
    dispatch->getDispatcher().killOtherThreads();
    return FrameResult::EndThread;
}

void DNQControlAttackMission::travel(DNQ2BossAttackMission& me, int& stopIndex, const Vec3f* positions,
                                     bool attackOnArrival, bool wrap) {
    // Fewer than five positions put a start stop past the end: stops are taken round the positions found.
    const int stop = stopIndex % numAttackPositions;
    // The speed is handed over when a leg begins, so a speedup from a hit is felt from the next
    // leg on.
    me.spinToTargetPos(positions[stop], moveSpeed, m_psAttackNames[attackNameIndex], attackOnArrival);
    stopIndex = wrap ? (stop + 1) % numAttackPositions : stopIndex + 1;
}

// stopIndex names the next stop, so the woman stands on the one before it. With six stops, index 0
// gives 5 and index 3 gives 2.
int DNQControlAttackMission::lastStop(int stopIndex) const {
    return stopIndex == 0 ? numAttackPositions - 1 : stopIndex - 1;
}

// Each hit speeds up both women, whoever took it. With the defaults the first hit takes the move
// speed from 6 to 7 and the projectile speeds from 20 to 21 and from 10 to 11.
void DNQControlAttackMission::countHit() {
    --bossHits;
    moveSpeed += speedupMoveAfterHitBy;
    attackFXSpeed1 += speedupDNQ1AttackAfterHitBy;
    attackFXSpeed2 += speedupDNQ2AttackAfterHitBy;
}

int DNQControlAttackMission::updateDNQ(DNQ2BossAttackMission* me, DNQ2BossAttackMission* other, int myStep,
                                       int otherStep, const Vec3f* positions, int& stopIndex, float projectileSpeed) {
    if (!me)
        return Done;
    // The last hit is counted here and not below, because this branch returns before the recovery
    // flag is read. It also shortens the survivor's gloats, by default from 3 to 2.75 seconds.
    if (me->getState() == DNQ2BossAttackMission::State::Defeated) {
        if (myStep == Done)
            return Done;
        countHit();
        currentVulnerableTime = std::max(0.0f, currentVulnerableTime - reduceVulnerableTimeAfterHitBy);
        return Done;
    }
    // The woman who was hit takes over the covering role and her partner becomes the next to
    // gloat. The flag stands until her next update, so one controller step between her updates
    // counts the hit once.
    if (me->getJustRecoveredFromHit()) {
        if (other)
            other->setCoveringFireState(me->getCoveringFireState());
        me->setCoveringFireState(!me->getCoveringFireState());
        countHit();
    }

    const bool idle = isIdle(me);
    switch (myStep) {
    case Enter: travel(*me, stopIndex, positions, false, false); return Travelling;
    case Exposed:
        if (!idle) {
            // Gloats happen on even stops, so stops 0, 2 and 4 light spotlights 1, 2 and 3.
            gDNQSpotlight() = static_cast<float>(lastStop(stopIndex) / 2 + 1);
            return Exposed;
        }
        // She stays put until her partner has moved off or is beaten, which keeps the two in step.
        if (otherStep == Travelling || otherStep == Done) {
            travel(*me, stopIndex, positions, false, true);
            gDNQSpotlight() = 0;
            return Travelling;
        }
        return Exposed;
    case CoveringFire:
        if (!idle)
            return CoveringFire;
        // A lone survivor has no cover, so she alternates volleys of three with gloats of half
        // length.
        if (otherStep == Done) {
            me->doGloat(currentVulnerableTime * 0.5f);
            return Exposed;
        }
        // Cover is renewed one throw at a time while the partner gloats, reels or recovers. Once
        // the partner is idle, this woman leaves first and the partner follows on seeing
        // Travelling.
        if (otherStep == Exposed && !isIdle(other)) {
            me->launchAttack(1, pauseBetweenThrows, projectileSpeed);
            return CoveringFire;
        }
        travel(*me, stopIndex, positions, false, true);
        return Travelling;
    case Travelling:
        if (!idle)
            return Travelling;
        // An even next stop means she stands on an odd one, a halfway point where she only spins.
        // From stop 1 with index 2 she spins, goes to stop 2 with index 3, and the choice of
        // attack is made there.
        if (stopIndex % 2 == 0) {
            me->doSpinOnSpot(pauseInMiddle, m_psAttackNames[attackNameIndex]);
            return Spinning;
        }
        if (otherStep == Done) {
            me->launchAttack(3, pauseBetweenThrows, projectileSpeed);
            return CoveringFire;
        }
        // Both women draw on this one count, so the first spins of the fight, on even stops,
        // replace throws and gloats until it runs out.
        if (spinsLeft > 0) {
            --spinsLeft;
            me->doSpinOnSpot(pauseInMiddle, m_psAttackNames[attackNameIndex]);
            return Spinning;
        }
        if (me->getCoveringFireState()) {
            me->launchAttack(1, pauseBetweenThrows, projectileSpeed);
            return CoveringFire;
        }
        me->doGloat(currentVulnerableTime);
        attackNameIndex = (attackNameIndex + 1) % kAttackNameCount;
        return Exposed;
    case Spinning:
        if (!idle)
            return Spinning;
        // The attack ending is kept for legs towards an even stop after the opening spins. The
        // parity is read before travel advances stopIndex.
        travel(*me, stopIndex, positions, spinsLeft <= 0 && stopIndex % 2 == 0, true);
        return Travelling;
    default: return Done;
    }
}

void dnqControlAttackMission(AIDispatch* dispatch) {
    if (Critter* self = dispatch->getCritter())
        dispatch->push(new DNQControlAttackMission(*self));
}

void setupDNQControl(AIDispatch* dispatch, const char*) {
    pushStandingGuard(dispatch, dnqControlAttackMission);
}

namespace {

// The controller acts on no message; hits reach it through the women's missions.
void dnqControlMessageHandler(AIDispatch*, const vorn::Message&) {}

// Only damage is noted, and what it means is left to the woman's mission, which drops it unless
// she is gloating.
void dnq1BossMessageHandler(AIDispatch*, const vorn::Message& message) {
    if (!message.as<vorn::DamageMessage>())
        return;
    gbDNQBossBeenHit = true;
    giBossType = 0;
}

void dnq2BossMessageHandler(AIDispatch*, const vorn::Message& message) {
    if (!message.as<vorn::DamageMessage>())
        return;
    gbDNQBossBeenHit = true;
    giBossType = 1;
}

const MissionRegistration s_dnqControl("dnq2_boss", setupDNQControl);
const MessageHandlerRegistration s_dnqState("dunque_boss_state", dnqControlMessageHandler);
const MessageHandlerRegistration s_dnq1("dunquelle1_message", dnq1BossMessageHandler);
const MessageHandlerRegistration s_dnq2("dunquelle2_message", dnq2BossMessageHandler);
// Creates the spotlight variable during static setup, before any battle has asked for it.
const bool s_spotlightsBound = (gDNQSpotlight(), true);

}  // namespace

}  // namespace game
