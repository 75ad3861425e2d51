/*
 * Runs a small spider as a state machine, one state step per update. It waits a random delay, runs
 * to its post and watches, then chases the player, winds up, leaps and runs back to the post.
 * Damage arrives as a message that sets health to 0; the next update sees this, whatever the
 * state, and starts the defeat flight, which ends with the spider destroyed and perhaps a health
 * item in its place. The states share runSpeed, upSpeed, direction and delay, so a transition must
 * leave them as the next state expects.
 */
#include "main/enemies/DroppingSpider.h"

#include "elem/kesh/math/Random.h"
#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/enemies/bosses/BossKit.h"
#include "main/enemies/bosses/MommySpider.h"
#include "main/framework/Globals.h"
#include "main/items/Item.h"

#include <array>

namespace game {

using kesh::FrameResult;
using kesh::Vec3f;

namespace {

// Sideways offsets from the creation point, taken in turn, so that spiders made at one spot spread
// out to both sides; the ninth spider reuses the first offset.
constexpr std::array<float, 8> kSpawnOffsets{-2.5f, 0.75f, 2.5f, -0.75f, 1.75f, -1.25f, -1.75f, 1.25f};
int sSpawnIndex = 0;

constexpr float kRunAnimRate = 1.4f;
constexpr float kPostReach = 1.0f;
constexpr float kLeapUpSpeed = 8.0f;
constexpr float kLeapMinSeconds = 0.5f;
constexpr float kLandedHeightChange = 0.001f;
constexpr std::size_t kMaxItemName = 63;

MissionRegistration spiderName("dropping_spider", setupDropSpider);
MessageHandlerRegistration spiderMessageName("spider_message", dropSpiderMessageHandler);

Vec3f horizontalUnit(Vec3f v) {
    v.z = 0;
    return v.normalized();
}

}  // namespace

int DropSpiderAttackMission::nextSpawnIndex() {
    return sSpawnIndex;
}

// The start delay is random between 0 and 3 seconds, so spiders made together do not all set off
// together.
DropSpiderAttackMission::DropSpiderAttackMission(Critter* critter)
    : alerted(critter), delay(kesh::rrand(0.0f, 100.0f) * 0.03f) {
    const vorn::ConfigTable& table = critter->getSpecies().configTable;
    maxRunSpeed = table.getFloat("maxRunSpeed", 6.0f);
    strikingDistance = table.getFloat("strikingDistance", 3.5f);
    pauseBeforeAttack = table.getFloat("pauseBeforeAttack", 0.15f);
    attackSpeed = table.getFloat("attackSpeed", 8.0f);
    pauseAfterAttack = table.getFloat("pauseAfterAttack", 1.0f);
    attackTriggerDistance = table.getFloat("attackTriggerDistance", 12.0f);
    maxDistanceToRoam = table.getFloat("maxDistanceToRoam", 6.0f);
    giveHealthWhenPlayerLessThan = table.getFloat("giveHealthWhenPlayerLessThan", 25.0f);
    percentageChanceOfGivingHealth = table.getFloat("percentageChanceOfGivingHealth", 10.0f);
    healthItem = std::string(table.getString("healthItem", "health")).substr(0, kMaxItemName);
    critter->attacking = true;

    const Vec3f q = critter->getPosition();
    const float offset = kSpawnOffsets[static_cast<std::size_t>(sSpawnIndex)];
    // With the creation point at x 10, y 20 and an offset of -2.5, the post lies at x 7.5, y 22.5
    // and the spider starts at x 8.125, y 18.
    post = {q.x + offset, q.y + 2.5f, q.z};
    critter->warp({q.x + 0.75f * offset, q.y - 2.0f, q.z}, critter->getOrient(), critter->getCell());
    sSpawnIndex = (sSpawnIndex + 1) % static_cast<int>(kSpawnOffsets.size());
}

DropSpiderAttackMission::~DropSpiderAttackMission() {
    // The critter may be gone before its mission, hence the weak pointer; if it still exists, the
    // flag set in the constructor is cleared.
    if (Critter* self = alerted.get())
        self->attacking = false;
}

FrameResult DropSpiderAttackMission::update() {
    // Tested ahead of the switch, so a blow interrupts any state and the flight begins in this
    // same update.
    if (critter()->getHealth() == 0)
        beenHit();
    switch (spiderState) {
    case State::Waiting: return waitToStart();
    case State::ToPost: return runToPost();
    case State::Watching: return watch();
    case State::Chasing: return chase();
    case State::WindUp: return windUp();
    case State::Leaping: return leap();
    case State::Defeated: return fly();
    }
    return FrameResult::Yield;
}

void DropSpiderAttackMission::startRunAnim() {
    dispatch->setAnim("run", kPlayLoop);
    dispatch->setAnimRate(kRunAnimRate);
}

void DropSpiderAttackMission::runTowards(const Vec3f& point, float turnRate) {
    Critter& self = *critter();
    kesh::Quat4f orient = turnedTowards(self, point - self.getPosition(), turnRate);
    dispatch->tryMoveGravity(orient, orient.transformYAxis() * runSpeed, true, false, true);
}

FrameResult DropSpiderAttackMission::waitToStart() {
    delay -= tickSeconds();
    if (delay <= 0) {
        spiderState = State::ToPost;
        startRunAnim();
    }
    return FrameResult::Yield;
}

FrameResult DropSpiderAttackMission::runToPost() {
    Critter& self = *critter();
    const Vec3f before = self.getPosition();
    runTowards(post, self.getSpecies().attackSpinRate * 0.5f);
    const float dt = tickSeconds();
    // Within 1 unit of the post it brakes by 20 a second, so from a speed of 6 it stops in 0.3
    // seconds; farther out it gains 10 a second up to the maximum.
    if ((post - self.getPosition()).length() < kPostReach) {
        runSpeed -= 20.0f * dt;
        if (runSpeed <= 0) {
            dispatch->setAnim("idle", kPlayLoop);
            spiderState = State::Watching;
            delay = pauseAfterAttack;
        }
    } else {
        runSpeed += 10.0f * dt;
        if (runSpeed > maxRunSpeed) {
            runSpeed = maxRunSpeed;
            // At full speed it still moved less than 0.1 units this tick (0.01 is the square), so
            // it is taken as blocked and goes for the player instead.
            if ((self.getPosition() - before).lengthSquared() < 0.01f)
                spiderState = State::Chasing;
        }
    }
    return FrameResult::Yield;
}

FrameResult DropSpiderAttackMission::watch() {
    const Critter* player = controlledChild();
    // Without a player the spider holds still and the delay does not run down.
    if (!player)
        return FrameResult::Yield;
    Critter& self = *critter();
    dispatch->sit(turnedTowards(self, player->getPosition() - self.getPosition(), self.getSpecies().attackSpinRate));
    delay -= tickSeconds();
    if (delay > 0)
        return FrameResult::Yield;
    if ((player->getPosition() - self.getPosition()).length() < attackTriggerDistance) {
        spiderState = State::Chasing;
        startRunAnim();
    } else {
        // The player is too far off, so it looks again after a random 0 to 0.5 seconds.
        delay = kesh::rrand(0.0f, 100.0f) * 0.005f;
    }
    return FrameResult::Yield;
}

FrameResult DropSpiderAttackMission::chase() {
    const Critter* player = controlledChild();
    if (!player)
        return FrameResult::Yield;
    Critter& self = *critter();
    runTowards(player->getPosition(), self.getSpecies().attackSpinRate);
    runSpeed = std::min(runSpeed + 10.0f * tickSeconds(), maxRunSpeed);
    // Striking distance is tested before the roaming limit, so a player within reach is attacked
    // even when the spider has strayed too far from its post.
    if ((player->getPosition() - self.getPosition()).length() < strikingDistance) {
        spiderState = State::WindUp;
        // The direction is fixed here, before the wind-up, and the leap does not steer, so a
        // player who moves during the pause can be missed.
        direction = horizontalUnit(player->getPosition() - self.getPosition());
        runSpeed = attackSpeed;
        upSpeed = kLeapUpSpeed;
        dispatch->setAnim("attack", kPlayOnce);
        delay = pauseBeforeAttack;
    } else if ((post - self.getPosition()).length() > maxDistanceToRoam) {
        spiderState = State::ToPost;
    }
    return FrameResult::Yield;
}

FrameResult DropSpiderAttackMission::windUp() {
    delay -= tickSeconds();
    if (delay <= 0)
        spiderState = State::Leaping;
    return FrameResult::Yield;
}

FrameResult DropSpiderAttackMission::leap() {
    Critter& self = *critter();
    const float heightBefore = self.getPosition().z;
    const float dt = tickSeconds();
    dispatch->tryMoveGravity(self.getOrient(), {direction.x * runSpeed, direction.y * runSpeed, upSpeed}, true, false,
                             false);
    upSpeed -= 20.0f * dt;
    runSpeed -= 3.0f * dt;
    // windUp leaves delay at or just below 0, and from there it counts up as the time since the
    // leap began.
    delay += dt;
    // Height also barely changes at the top of the leap, about 0.4 seconds in (8 up, losing 20 a
    // second), so a landing is accepted only after 0.5 seconds.
    if (delay > kLeapMinSeconds && std::abs(self.getPosition().z - heightBefore) < kLandedHeightChange) {
        spiderState = State::ToPost;
        startRunAnim();
        runSpeed = 0;
    }
    return FrameResult::Yield;
}

void DropSpiderAttackMission::beenHit() {
    Critter& self = *critter();
    spiderState = State::Defeated;
    if (const Critter* player = controlledChild())
        direction = horizontalUnit(self.getPosition() - player->getPosition());
    else
        direction = -self.getOrient().transformYAxis();
    runSpeed = 7.0f;
    upSpeed = 10.0f;
    flightTime = 1.5f;
    dispatch->setAnim("defeat", kPlayOnce);
    // Below 0 rather than 0: update would otherwise start the flight again on every tick. The
    // message handler ignores further blows at this value too.
    self.setHealth(-1);
    self.targetable = false;
    self.touchDamageEnabled = false;
}

FrameResult DropSpiderAttackMission::fly() {
    Critter& self = *critter();
    const float dt = tickSeconds();
    dispatch->tryMoveGravity(self.getOrient(), {direction.x * runSpeed, direction.y * runSpeed, upSpeed}, false, false,
                             true);
    upSpeed -= 30.0f * dt;
    delay += dt;
    // Held at 0 so that the sideways motion never reverses: from 7, losing 6 a second, it is used
    // up after about 1.2 of the flight's 1.5 seconds.
    runSpeed = std::max(runSpeed - 6.0f * dt, 0.0f);
    flightTime -= dt;
    return flightTime <= 0 ? finishDefeat() : FrameResult::Yield;
}

FrameResult DropSpiderAttackMission::finishDefeat() {
    Critter& self = *critter();
    --giNumSpidersActive;
    // The item takes its position, cell and facing from the spider, so it must be made before
    // destroyThing. Group health at or below the limit only makes it possible; the percentage roll
    // must succeed too.
    if (globals.getGroupHealth() <= giveHealthWhenPlayerLessThan && percentChance(percentageChanceOfGivingHealth)) {
        Vec3f at = self.getPosition();
        at.z -= 0.75f;
        createDynamicItem(at, self.getCell(), self.getOrient(), healthItem.c_str(), -1);
    }
    self.destroyThing();
    return FrameResult::Pop;
}

void dropSpiderAttackMission(AIDispatch* dispatch) {
    dispatch->push(new DropSpiderAttackMission(dispatch->getCritter()));
}

void setupDropSpider(AIDispatch* dispatch, const char*) {
    pushStandingGuard(dispatch, dropSpiderAttackMission);
}

void dropSpiderMessageHandler(AIDispatch* dispatch, const vorn::Message& message) {
    Critter* self = dispatch->getCritter();
    if (!self || !message.as<WendleDamageMessage>() || self->getHealth() <= 0)
        return;
    // The sign of the maximum is read before the health changes; a negative maximum is then raised
    // to 0 as well.
    const bool negativeMaximum = self->getMaxHealth() < 0;
    self->setHealth(0);
    if (negativeMaximum)
        self->setMaxHealth(0);
}

}  // namespace game
