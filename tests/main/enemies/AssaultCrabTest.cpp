/*
 * Runs assault crabs against a gallery target placed just in front of the camera and follows them
 * by position, animation and health. Two globals tie the crabs together: acSpawnIndex picks the
 * next spawn offset, and acAttackCrabNum counts the crabs leaping, of which three are allowed at a
 * time. SetUp() zeroes both before any crab is made, and some tests then set the count by hand to
 * play the part of other crabs.
 */
#include "main/enemies/AssaultCrab.h"

#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/framework/Globals.h"
#include "main/minigames/ShootingGallery.h"
#include "support/game/GuardWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

using kesh::Vec3f;

// The watcher's trigger distance of 0 keeps it from leaping, so it can be observed standing at its
// spot. The viewer is the target and the crabs have a single hit point.
constexpr char kSpecies[] = R"(species = {
    crab = {resourceName = "guard", baseCollisionRadius = 0.3, hitPoints = 1, maxRunSpeed = 6},
    watcher = {resourceName = "guard", baseCollisionRadius = 0.3, hitPoints = 1, maxRunSpeed = 6,
               attackTriggerDistance = 0},
    viewer = {resourceName = "guard", baseCollisionRadius = 0.3, hitPoints = 10, specialAI = "gstarget"},
})";

class AssaultCrabTest : public GuardWorldTest {
protected:
    void SetUp() override {
        defineSpecies(kSpecies);
        addFloor(0);
        acSpawnIndex = 0;
        acAttackCrabNum = 0;
        // The target takes its health from the party's.
        globals.maxGroupHealth = 10;
        globals.setGroupHealth(10);
        // The camera stands at the origin's south, looking north along +y.
        placeCamera({0, -6, 1.5f});
    }
    void TearDown() override {
        removeCritters();
        // The controller is reached through static functions, so one left here would be found by
        // the next test.
        ShootingGalleryController::clean();
    }

    // Half a unit north of the camera and at its height, so a leap at the camera also reaches the
    // target.
    Critter& spawnTarget() { return spawnWith("viewer", "stagehand_target", {0, -5.5f, 1.5f}); }
};

TEST_F(AssaultCrabTest, WithoutAGalleryTargetACrabStandsStill) {
    Critter& crab = spawnWith("crab", "assault_crab", {2, 2, 0.3f});
    const Vec3f before = crab.getPosition();
    tick(30);
    EXPECT_EQ(crab.getPosition(), before);
    EXPECT_FALSE(crab.attacking);
    EXPECT_EQ(ShootingGalleryController::find(), nullptr) << "outside the gallery a crab makes no gallery of its own";
}

TEST_F(AssaultCrabTest, SuccessiveCrabsTakeTheSpawnOffsetsInOrderAndWrapAfterEight) {
    spawnTarget();
    tick();
    for (int i = 0; i < 9; ++i)
        spawnWith("crab", "assault_crab", {0, 0, 0.3f});
    tick();
    // Nine crabs have each taken one offset: the ninth took the first again.
    EXPECT_EQ(acSpawnIndex, 1);
}

TEST_F(AssaultCrabTest, OnTheMeshACrabWalksItsPathAroundAGapToItsSpotAndWatchesFromThere) {
    // Rows from y = 0 up; the row from y = 8 to 10 has a hole from x = 4 to 8, across the straight way.
    setupGrid({"11111", "11111", "11111", "11111", "11..1", "11111", "11111"});
    placeCamera({5, 0, 1.5f});
    spawnTarget();
    Critter& crab = spawnWith("watcher", "assault_crab", {5, 12, 0.3f});
    float widest = 0;
    for (int i = 0; i < 300; ++i) {
        tick();
        // A crab going straight from x = 5 to its spot at x = 5.5 would stray by about 0.5. The
        // nearer edge of the hole is at x = 4, so going round it takes more than 1.
        widest = std::max(widest, std::abs(crab.getPosition().x - 5));
    }
    EXPECT_GT(widest, 1.5f) << "round the gap, not straight across it";
    EXPECT_EQ(crab.getAnimId(), critteranim::findOrAdd("idle"));
    // Its spot lies 4.5 to 6.5 ahead of the camera and half a unit to its right; it stops within a unit of it.
    EXPECT_NEAR(crab.getPosition().y, 5.5f, 2.0f);
    // Sideways only the stopping distance of 1 counts. The tolerance of 2 on y adds half the span
    // from 4.5 to 6.5 to it.
    EXPECT_NEAR(crab.getPosition().x, 5.5f, 1.0f);
}

TEST_F(AssaultCrabTest, ALeapThatReachesTheCameraHurtsTheTargetByFour) {
    Critter& target = spawnTarget();
    Critter& crab = spawnWith("crab", "assault_crab", {0, -2, 0.3f});
    int leaps = 0;
    // Stops at the first hit, 10 - 4 = 6, before a second leap can take more.
    for (int i = 0; i < 300 && target.getHealth() == 10; ++i) {
        tick();
        leaps = std::max(leaps, acAttackCrabNum);
    }
    EXPECT_EQ(target.getHealth(), 6);
    EXPECT_EQ(leaps, 1) << "one crab leaping at a time is counted";
    EXPECT_TRUE(crab.attacking);
}

TEST_F(AssaultCrabTest, AShotCrabIsFlungAwayFromTheTargetAndGoneOneAndAHalfSecondsLater) {
    Critter& target = spawnTarget();
    Critter& crab = spawnWith("crab", "assault_crab", {0, 0, 0.3f});
    tick(5);
    // Set by hand to show that the death takes one off the count.
    acAttackCrabNum = 1;
    const Vec3f before = crab.getPosition();
    // The next tick finds the 0 and turns it into -1, so later ticks no longer see a fresh death.
    crab.setHealth(0);
    tick();
    EXPECT_EQ(crab.getAnimId(), critteranim::findOrAdd("defeat"));
    EXPECT_EQ(crab.getHealth(), -1) << "the reaction runs once";
    EXPECT_EQ(acAttackCrabNum, 0);
    tick(15);
    EXPECT_GT(crab.getPosition().y, before.y) << "away from the target, which stands to the south";
    // The crab is deleted during the ticks below, after which the reference must not be used.
    const kesh::WeakPtr<Critter> alive(&crab);
    // This makes 44 ticks since the death was noticed, and the crab is still there; at 47 it is
    // gone.
    tick(28);
    EXPECT_TRUE(alive);
    tick(3);
    EXPECT_FALSE(alive);
    EXPECT_EQ(target.getHealth(), 10);
}

TEST_F(AssaultCrabTest, AFourthCrabReadyToLeapWaitsForOneOfTheThreeToLand) {
    Critter& target = spawnTarget();
    Critter& crab = spawnWith("crab", "assault_crab", {0, -2, 0.3f});
    acAttackCrabNum = 3;
    tick(150);
    EXPECT_EQ(target.getHealth(), 10);
    EXPECT_EQ(acAttackCrabNum, 3);
    EXPECT_NE(crab.getAnimId(), critteranim::findOrAdd("attack"));
    EXPECT_NE(crab.getAnimId(), critteranim::findOrAdd("attack_1"));
    // Frees one of the three places, after which the waiting crab leaps and hits within 60 ticks.
    acAttackCrabNum = 2;
    for (int i = 0; i < 60 && target.getHealth() == 10; ++i)
        tick();
    EXPECT_EQ(target.getHealth(), 6);
}

}  // namespace
}  // namespace game
