#include "main/enemies/AssaultCrab.h"

#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/minigames/ShootingGallery.h"
#include "support/game/GuardWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using kesh::Vec3f;

constexpr char kSpecies[] = R"(species = {
    crab = {resourceName = "guard", baseCollisionRadius = 0.3, hitPoints = 1, maxRunSpeed = 6},
    viewer = {resourceName = "guard", baseCollisionRadius = 0.3, hitPoints = 10, specialAI = "gstarget"},
})";

class AssaultCrabTest : public GuardWorldTest {
protected:
    void SetUp() override {
        defineSpecies(kSpecies);
        addFloor(0);
        acSpawnIndex = 0;
        acAttackCrabNum = 0;
        // The camera stands at the origin's south, looking north along +y.
        placeCamera({0, -6, 1.5f});
    }
    void TearDown() override {
        removeCritters();
        ShootingGalleryController::clean();
    }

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

}  // namespace
}  // namespace game
