/*
 * Spawns bees near a child and steps the world, reading their behaviour from animation, position,
 * the targetable flag and whether they still exist. Durations are written in seconds and turned
 * into ticks by ticksOf(). Bees share attack counts that outlast a test, so SetUp() raises
 * "newHiveOpened", which the next bee made takes as the sign to clear them.
 */
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/script/SharedValue.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/enemies/EnemyWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace game {
namespace {

using kesh::Vec3f;

// The child's distance decides the case: at 6 it is within the attack range of 10, while at 14 it
// is inside the detection range of 30 but can't be attacked.
constexpr char kBees[] = R"(
    bee = {resourceName = "foe", baseCollisionRadius = 0.3, specialAI = "bee3", attackSpinRate = 720,
           detectDistance = 30, maxAttackRange = 10, minAttackDelay = 0.2, maxAttackDelay = 0.5},
)";

class BeeTest : public EnemyWorldTest {
protected:
    void SetUp() override {
        disc.load(R"(file:graph{name = "characters/bee/fx_bee_crash", {"transform", "root"}}
                     file:graph{name = "characters/bee/fx_bee_explode", {"transform", "root"}})");
        defineFoes(kBees);
        addFloor(0);
        // Counts left by bees of earlier tests are cleared by the next bee made.
        vorn::GameStateVar::set("newHiveOpened", 1);
    }

    // Rounds down to whole ticks, so the time run can be up to one tick short.
    int ticksOf(float seconds) const { return static_cast<int>(seconds / gameScheduler.getFrameTime()); }
    static bool charging(const Critter& bee) { return bee.getAnimId() == critteranim::find("charge"); }
    // Delivers the damage message directly, so no projectile has to find a moving bee.
    static void hit(Critter& bee) {
        bee.onMessage(WendleDamageMessage(nullptr, bee.getPosition(), 1, DamageType::Shot, {0, 1, 0}));
    }
};

TEST_F(BeeTest, RisesHoversChargesAndStartsAgainFromItsSpawnPoint) {
    spawnChild({0, 6, 0.5f});
    Critter& bee = spawnWith("bee", "bee_type3", {0, 0, 1});
    // The attack mission takes the bee's place as its spawn point when it is made, which sets the alert flag.
    std::optional<Vec3f> spawn;
    float highest = 0;
    bool wasTargetable = false, backAtSpawn = false;
    for (int i = 0; i < ticksOf(15) && !backAtSpawn; ++i) {
        tick();
        if (!spawn && bee.attacking)
            spawn = bee.getPosition();
        if (!spawn)
            continue;
        highest = std::max(highest, bee.getPosition().z - spawn->z);
        wasTargetable |= bee.targetable;
        // A bee also sits at its spawn point before it rises. Requiring that it was targetable and
        // no longer is makes this the return after a charge.
        backAtSpawn = wasTargetable && !bee.targetable && (bee.getPosition() - *spawn).length() < 0.5f;
    }
    ASSERT_TRUE(spawn);
    // Passes from 2.25 above the spawn point.
    EXPECT_GT(highest, 3 - 0.75f) << "up to its hover point, which it overshoots as it slows";
    EXPECT_TRUE(wasTargetable) << "it charged";
    EXPECT_TRUE(backAtSpawn);
    EXPECT_EQ(vorn::SharedValue::find("newHiveOpened")->value, 0) << "the new bee took the news";
}

TEST_F(BeeTest, APlayerOutOfRangeOnlyGetsHoveredAt) {
    // The longest attack delay is 0.5 s, so ten seconds give the bee ample time to charge if range
    // did not stop it.
    spawnChild({0, 14, 0.5f});
    Critter& bee = spawnWith("bee", "bee_type3", {0, 0, 1});
    for (int i = 0; i < ticksOf(10); ++i) {
        tick();
        ASSERT_FALSE(charging(bee)) << i;
    }
}

TEST_F(BeeTest, NoMoreThanTwoBeesAttackAtOnce) {
    spawnChild({0, 6, 0.5f});
    std::vector<Critter*> bees;
    for (float x : {-2.0f, 0.0f, 2.0f})
        bees.push_back(&spawnWith("bee", "bee_type3", {x, 0, 1}));
    int most = 0;
    for (int i = 0; i < ticksOf(15); ++i) {
        tick();
        most = std::max(most, static_cast<int>(std::count_if(bees.begin(), bees.end(),
                                                             [](Critter* bee) { return charging(*bee); })));
    }
    // Exactly two: the limit is reached as well as kept, with a third bee ready.
    EXPECT_EQ(most, 2);
}

TEST_F(BeeTest, TheThirdHitTumblesTheBeeForOneAndAHalfSecondsAndRemovesIt) {
    // Out of attack range, so no charge gets in the way of the hits.
    spawnChild({0, 14, 0.5f});
    kesh::WeakPtr<Critter> bee = &spawnWith("bee", "bee_type3", {0, 0, 1});
    tick(ticksOf(3));
    // Each hit before the last tumbles it for 1 s; then it aims for a second, and a hit then counts.
    for (int i = 0; i < 2; ++i) {
        hit(*bee);
        // Outlasts the tumble of 1 s by 0.2 s, which puts the next hit inside the aiming second.
        tick(ticksOf(1.2f));
        ASSERT_TRUE(bee);
        // Health stays at 1 after both hits, so it says nothing about how near the bee is to its
        // end.
        EXPECT_EQ(bee->getHealth(), 1);
    }
    hit(*bee);
    tick(ticksOf(1.4f));
    ASSERT_TRUE(bee) << "the dying tumble is longer";
    // 1.4 s and then 1.7 s after the last hit lie on either side of the second and a half.
    tick(ticksOf(0.3f));
    EXPECT_FALSE(bee);
}

TEST_F(BeeTest, ACritterBoxBeeDisappearsAfterItsFirstCharge) {
    spawnChild({0, 6, 0.5f});
    kesh::WeakPtr<Critter> bee = &spawnWith("bee", "bee_critterbox", {0, 0, 1});
    bool charged = false;
    for (int i = 0; i < ticksOf(12) && bee; ++i) {
        tick();
        // The tick may have removed the bee, so the weak pointer is tested before it is followed.
        charged |= bee && bee->targetable;
    }
    EXPECT_TRUE(charged);
    EXPECT_FALSE(bee);
}

}  // namespace
}  // namespace game
