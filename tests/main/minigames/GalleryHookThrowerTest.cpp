/*
 * Follows a hook thrower through ticks of the world: its first throw, its behaviour with no
 * target, and its way from a flinch to defeat and removal. Each test puts its own mission on a
 * spawned critter, so that it can read the state while the dispatch runs it. Being hurt or killed
 * is reported as a named exception to the dispatch, and the state is read after the ticks that
 * follow.
 */
#include "main/minigames/GalleryHookThrower.h"

#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/critter/Critter.h"
#include "main/framework/Globals.h"
#include "main/minigames/GalleryWorld.h"
#include "main/minigames/ShootingGallery.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using kesh::Vec3f;

// The bare species names no resource and so has no body, which lets the last test pass through the
// animated states in a few ticks. The viewer alone has a special AI, the one that makes it the
// gallery's target.
constexpr char kSpecies[] = R"(species = {
    viewer = {resourceName = "guard", baseCollisionRadius = 0.3, hitPoints = 3, specialAI = "gstarget"},
    hook = {resourceName = "guard", baseCollisionRadius = 0.3, runSpeed = 2, hitPoints = 3},
    bare = {baseCollisionRadius = 0.3, runSpeed = 2, hitPoints = 3},
})";

class GalleryHookThrowerTest : public GalleryWorldTest {
protected:
    void SetUp() override {
        openStage(kSpecies);
        globals.setGroupHealth(3);
    }

    /// A thrower of the mission's own, so that a test can watch it.
    GalleryShooterMission2& seatThrower(Critter& critter) {
        // The dispatch receives the raw pointer and the test does not delete it, so the reference
        // is for use while the critter lives.
        auto* mission = new GalleryShooterMission2;
        dispatchOf(critter).spawn(mission);
        return *mission;
    }
};

TEST_F(GalleryHookThrowerTest, TheHookThrowerStartsByThrowingWhereItStands) {
    // The target stands half a unit in front of the camera seat at y = -6.
    spawnWith("viewer", "stagehand_target", {0, -5.5f, 1.5f});
    Critter& hook = spawnWith("hook", nullptr, {2, 4, 1});
    GalleryShooterMission2& thrower = seatThrower(hook);
    tick();
    // The position is taken after the first tick, and the comparison below is horizontal, so
    // settling onto the floor does not count as movement.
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
    // Without a target the thrower must not set off running; the unchanged position after 120
    // ticks confirms it.
    EXPECT_NE(thrower.getState(), GalleryShooterMission1::State::Run);
    EXPECT_NEAR((hook.getPosition() - at).horizontal().length(), 0.0f, 1e-4f);
}

TEST_F(GalleryHookThrowerTest, AHurtThrowerFlinchesAndThrowsAgainAndADeadOneFadesAway) {
    // Without a body every animation ends at once.
    Critter& hook = spawnWith("bare", nullptr, {2, 4, 1});
    // The critter is deleted at the end of the test, when the reference is no longer usable, so
    // its removal is checked by looking up the id.
    const std::uint32_t id = hook.getUniqueId();
    GalleryShooterMission2& thrower = seatThrower(hook);
    tick(3);
    exceptionMission(&dispatchOf(hook), "hurt");
    tick();
    EXPECT_EQ(thrower.getState(), GalleryShooterMission1::State::Ouch);
    tick(2);
    // Back to throwing: after its throw it may idle a while, by chance.
    using State = GalleryShooterMission1::State;
    EXPECT_THAT(thrower.getState(), testing::AnyOf(State::Throw, State::AfterThrow, State::Idle));

    exceptionMission(&dispatchOf(hook), "dead");
    tick();
    EXPECT_EQ(thrower.getState(), GalleryShooterMission1::State::Defeat);
    // The exception is accepted but leaves the state alone, so a late blow cannot interrupt the
    // defeat, which goes on to FadeOut.
    EXPECT_TRUE(thrower.handleException("hurt"));
    EXPECT_EQ(thrower.getState(), GalleryShooterMission1::State::Defeat) << "nothing brings it back";
    tick(3);
    EXPECT_EQ(thrower.getState(), GalleryShooterMission1::State::FadeOut);
    // A second of fading, and the critter goes.
    tick(40);
    EXPECT_EQ(Critter::findCritter(id), nullptr);
}

}  // namespace
}  // namespace game
