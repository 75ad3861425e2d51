#include "main/minigames/GalleryHookThrower.h"

#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/framework/Globals.h"
#include "main/minigames/GalleryWorld.h"
#include "main/minigames/ShootingGallery.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using kesh::Vec3f;

constexpr char kSpecies[] = R"(species = {
    viewer = {resourceName = "guard", baseCollisionRadius = 0.3, hitPoints = 3, specialAI = "gstarget"},
    hook = {resourceName = "guard", baseCollisionRadius = 0.3, runSpeed = 2, hitPoints = 3},
})";

class GalleryHookThrowerTest : public GalleryWorldTest {
protected:
    void SetUp() override {
        openStage(kSpecies);
        globals.setGroupHealth(3);
    }

    /// A thrower of the mission's own, so that a test can watch it.
    GalleryShooterMission2& seatThrower(Critter& critter) {
        auto* mission = new GalleryShooterMission2;
        dispatchOf(critter).spawn(mission);
        return *mission;
    }
};

TEST_F(GalleryHookThrowerTest, TheHookThrowerStartsByThrowingWhereItStands) {
    spawnWith("viewer", "stagehand_target", {0, -5.5f, 1.5f});
    Critter& hook = spawnWith("hook", nullptr, {2, 4, 1});
    GalleryShooterMission2& thrower = seatThrower(hook);
    tick();
    const Vec3f at = hook.getPosition();
    tick(3);
    EXPECT_EQ(thrower.getState(), GalleryShooterMission1::State::AfterThrow) << "its throw is under way";
    EXPECT_NEAR((hook.getPosition() - at).horizontal().length(), 0.0f, 1e-4f);
}

TEST_F(GalleryHookThrowerTest, WithoutATargetItStaysPutAndThrowsAgain) {
    Critter& hook = spawnWith("hook", nullptr, {2, 4, 1});
    GalleryShooterMission2& thrower = seatThrower(hook);
    tick();
    const Vec3f at = hook.getPosition();
    tick(120);
    EXPECT_NE(thrower.getState(), GalleryShooterMission1::State::Run);
    EXPECT_NEAR((hook.getPosition() - at).horizontal().length(), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace game
