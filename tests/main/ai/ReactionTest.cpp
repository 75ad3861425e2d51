/*
 * Sends damage and alert messages to critters and checks their answer in health, flags, animation
 * and removal. Most tests go through onMessage, where the specialAI entry of the species decides
 * which reaction is seen, while the fallback handler is called directly with the critter's
 * dispatch. Health changes at once but animations follow on a later tick, so the tests tick before
 * they look at one and let a flinch run out before the next blow.
 */
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/WendleDamageMessage.h"
#include "support/game/GuardWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace critteranim;

constexpr char kSpecies[] = R"(species = {
    guard = {resourceName = "guard", baseCollisionRadius = 0.5, hitPoints = 3},
    henchguard = {resourceName = "guard", specialAI = "henchman", baseCollisionRadius = 0.5, hitPoints = 3,
                  hearingDistance = 10, deathVelocity = 0, deathFadeTime = 2},
    squashguard = {resourceName = "guard", specialAI = "squashable", baseCollisionRadius = 0.5, hitPoints = 3},
    kid = {resourceName = "hench", baseCollisionRadius = 0.5, hitPoints = 6},
})";

class ReactionTest : public GuardWorldTest {
protected:
    void SetUp() override {
        defineSpecies(kSpecies);
        addFloor(0);
    }

    // The blow comes from no sender, at the target's own position. With the default id, repeated
    // calls count as separate blows.
    static void hit(Critter& target, int amount, int id = vorn::DamageMessage::kNoId,
                    DamageType type = DamageType::Melee) {
        target.onMessage(WendleDamageMessage(nullptr, target.getPosition(), amount, type, {0, 1, 0}, id));
    }

    /// The ticks until the critter is gone, at most `limit`.
    int ticksToGo(Critter& critter, int limit) {
        // The critter is destroyed during a tick, which would leave the reference dangling, so the
        // loop looks only at the weak pointer. A critter still there at the end yields `limit`,
        // which is why callers test for less than it.
        kesh::WeakPtr<Critter> alive = &critter;
        int ticks = 0;
        while (alive && ticks < limit) {
            tick();
            ++ticks;
        }
        return ticks;
    }
};

TEST_F(ReactionTest, TheDefaultHandlerHurtsHealsAndDefeats) {
    Critter& guard = spawnWith("guard", "idle", {0, 0, 1});
    // A negative amount heals, even beyond the maximum, and lifts that with it: 3 + 2 makes both
    // 5. The flinch is played all the same.
    hit(guard, -2);
    EXPECT_EQ(guard.getHealth(), 5);
    EXPECT_EQ(guard.getMaxHealth(), 5);
    tick();
    EXPECT_EQ(guard.getAnimId(), Ouch);
    tick(20);

    hit(guard, 4);
    EXPECT_EQ(guard.getHealth(), 1);
    tick(20);
    hit(guard, 1);  // exactly what is left
    EXPECT_EQ(guard.getHealth(), 0);
    EXPECT_TRUE(guard.noTouchDamage);
    EXPECT_FALSE(guard.targetable);
    tick();
    EXPECT_EQ(guard.getAnimId(), HitSlump);
    hit(guard, 1);
    EXPECT_EQ(guard.getHealth(), 0) << "invulnerable once defeated";
    EXPECT_LT(ticksToGo(guard, 300), 300);
}

TEST_F(ReactionTest, TheFallbackReactionFlinchesWhileHurtAndDestroysACritterWithNoHealth) {
    Critter& guard = spawnWith("guard", nullptr, {0, 0, 1});
    AIDispatch& dispatch = dispatchOf(guard);
    const WendleDamageMessage blow(nullptr, guard.getPosition(), 1, DamageType::Melee, {0, 1, 0});
    // An alert carries no damage, so no mission thread may start.
    defaultCritterMessageHandler(&dispatch, vorn::Message(vorn::MessageType::Alert));
    tick();
    EXPECT_EQ(threadCount(guard), 0) << "only damage makes it react";

    defaultCritterMessageHandler(&dispatch, blow);
    tick();
    EXPECT_EQ(guard.getAnimId(), Ouch);
    EXPECT_TRUE(guard.invulnerable);
    EXPECT_FALSE(guard.targetable);
    defaultCritterMessageHandler(&dispatch, blow);  // ignored while it flinches
    tick(30);
    EXPECT_FALSE(guard.invulnerable);
    EXPECT_TRUE(guard.targetable);
    EXPECT_EQ(guard.getHealth(), 3) << "the reaction leaves the health to the message's receiver";
    EXPECT_EQ(threadCount(guard), 0);

    // The handler does not subtract the blow itself, so the health is set by hand. At 0 the same
    // blow that made the guard flinch destroys it.
    guard.setHealth(0);
    defaultCritterMessageHandler(&dispatch, blow);
    EXPECT_LT(ticksToGo(guard, 5), 5);
}

TEST_F(ReactionTest, TheHenchmanHandlerTakesABlowOnceAndABlowWithoutIdEveryTime) {
    Critter& henchman = spawnWith("henchguard", "idle", {0, 0, 1});
    hit(henchman, 1, 5);
    // The second blow with id 5 is dropped, so the health goes from 3 to 2 and not to 1.
    hit(henchman, 1, 5);
    EXPECT_EQ(henchman.getHealth(), 2);
    // The flinch has to pass before the next blow can count.
    tick(30);
    hit(henchman, 1);
    tick(30);
    hit(henchman, 1);
    EXPECT_EQ(henchman.getHealth(), 0);
}

TEST_F(ReactionTest, AHeardChildAlertsTheHenchmanWithinItsHearingDistance) {
    Critter& henchman = spawnWith("henchguard", "idle", {0, 0, 1});
    Critter& child = spawnChild({0, 12, 1});
    // One message serves both cases: it points at the child, so the distance is measured from
    // where she stands on delivery, first 12 and then 9 against a hearingDistance of 10.
    const vorn::Message noise(vorn::MessageType::Alert, &child);
    henchman.onMessage(noise);
    EXPECT_FALSE(henchman.attacking);
    child.warp({0, 9, 1}, child.getOrient(), nullptr);
    henchman.onMessage(noise);
    EXPECT_TRUE(henchman.attacking);
}

TEST_F(ReactionTest, ADefeatedHenchmanFadesForItsFadeTimeAndGoes) {
    // No slide: 2 s at 30 ticks a second, counted from the first tick of the defeat.
    Critter& henchman = spawnWith("henchguard", "idle", {0, 0, 1});
    // Three points are the whole health, so this one blow defeats.
    hit(henchman, 3);
    EXPECT_EQ(ticksToGo(henchman, 300), 60);
}

TEST_F(ReactionTest, ASquashDefeatsASquashableCritterAtOnce) {
    Critter& squashable = spawnWith("squashguard", "idle", {0, 0, 1});
    // One point out of three would not defeat by its amount; the damage type decides here.
    hit(squashable, 1, vorn::DamageMessage::kNoId, DamageType::Squash);
    tick(2);
    EXPECT_EQ(squashable.getAnimId(), findOrAdd("defeat_squash"));
    EXPECT_FALSE(squashable.targetable);
    EXPECT_LT(ticksToGo(squashable, 300), 300);
}

}  // namespace
}  // namespace game
