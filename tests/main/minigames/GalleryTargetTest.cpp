/*
 * Covers the critter that stands in for the player in the shooting gallery, and the controller
 * that keeps track of it. A spawned viewer needs a couple of ticks before its special AI has
 * registered it, taken over the group health and moved it before the camera. Blows are then sent
 * as damage messages, and the tests read the critter's health and the controller's state. The
 * splat effect is checked separately, as a function of the sender.
 */
#include "main/minigames/GalleryMissions.h"

#include "main/critter/Critter.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/framework/Globals.h"
#include "main/minigames/GalleryWorld.h"
#include "main/minigames/ShootingGallery.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using kesh::Vec3f;

// The viewer's own 2 hit points differ from the group health of 3 on purpose: the tests can tell
// which of the two is in force.
constexpr char kSpecies[] = R"(species = {
    viewer = {resourceName = "guard", baseCollisionRadius = 0.3, hitPoints = 2, specialAI = "gstarget"},
    crab = {resourceName = "guard", baseCollisionRadius = 0.3},
    thrower = {resourceName = "guard", baseCollisionRadius = 0.3},
})";

class GalleryTargetTest : public GalleryWorldTest {
protected:
    void SetUp() override {
        openStage(kSpecies);
        globals.setGroupHealth(3);
    }

    // Sends the message straight to the target, with no sender. The id identifies the blow: a
    // repeated id is counted once, while -1 marks a blow without identity.
    static void hit(Critter& target, int id, int amount = 1) {
        target.onMessage(
            WendleDamageMessage(nullptr, target.getPosition(), amount, DamageType::EnemyProjectile, {}, id));
    }
};

TEST_F(GalleryTargetTest, TheTargetTakesTheGroupHealthAndStaysHalfAUnitBeforeTheCamera) {
    // The target is spawned well away from the camera, so the distance of 0.5 measured below shows
    // that it was moved there.
    Critter& target = spawnWith("viewer", "stagehand_target", {3, 3, 1});
    tick(2);
    ASSERT_EQ(ShootingGalleryController::getShootingGalleryController()->getTarget(), &target);
    // Its own 2 hit points give way to the party's 3, and its maximum rises with them.
    EXPECT_EQ(target.getHealth(), 3);
    EXPECT_EQ(target.getMaxHealth(), 3);
    EXPECT_EQ(target.alpha, 0.0f);
    EXPECT_NEAR((target.getPosition() - Vec3f(0, -6, 1.5f)).length(), 0.5f, 1e-4f);
}

TEST_F(GalleryTargetTest, OneBlowCountsOnceAndTheLastPointEndsTheGame) {
    Critter& target = spawnWith("viewer", "stagehand_target", {0, -5.5f, 1.5f});
    tick(2);
    ShootingGalleryController& controller = *ShootingGalleryController::getShootingGalleryController();
    // Both messages carry id 7, so together they cost one point: 3 - 1 = 2. The two blows with -1
    // below cost one each and bring the health to 0, which ends the game.
    hit(target, 7);
    hit(target, 7);
    tick();
    EXPECT_EQ(target.getHealth(), 2);
    EXPECT_FALSE(controller.isGameOver());
    // Blows without an id always count.
    hit(target, -1);
    hit(target, -1);
    tick(2);
    EXPECT_EQ(target.getHealth(), 0);
    EXPECT_TRUE(controller.isGameOver());
}

TEST_F(GalleryTargetTest, TheControllerForgetsATargetThatHasGone) {
    spawnWith("viewer", "stagehand_target", {0, -5.5f, 1.5f});
    tick(2);
    ASSERT_NE(ShootingGalleryController::getShootingGalleryController()->getTarget(), nullptr);
    // The controller outlives its target here, so it has to drop both the critter and the mission;
    // otherwise its getters would return pointers to deleted objects.
    removeCritters();
    EXPECT_EQ(ShootingGalleryController::getShootingGalleryController()->getTarget(), nullptr);
    EXPECT_EQ(ShootingGalleryController::getShootingGalleryController()->getTargetMission(), nullptr);
}

// Both senders share the same resource, so the species name is what tells them apart: c gives the
// claw swipe and t the egg splat. Without a sender there is no effect, and the result is a null
// pointer.
TEST_F(GalleryTargetTest, TheSplatFollowsTheFirstLetterOfTheSendersSpecies) {
    Critter& crab = spawnWith("crab", nullptr, {2, 0, 1});
    Critter& thrower = spawnWith("thrower", nullptr, {-2, 0, 1});
    EXPECT_STREQ(gallerySplatEffect(&crab), "menus/shooting_gallery/fx_clawswipe");
    EXPECT_STREQ(gallerySplatEffect(&thrower), "menus/shooting_gallery/fx_egg_splat");
    EXPECT_EQ(gallerySplatEffect(nullptr), nullptr);
}

}  // namespace
}  // namespace game
