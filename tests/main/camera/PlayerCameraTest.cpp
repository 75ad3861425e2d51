#include "main/camera/PlayerCamera.h"

#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/world/Coords.h"
#include "main/critter/Critter.h"
#include "support/Near.h"
#include "support/game/CritterWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

constexpr float kHalfPi = 1.5707964f;

/// The small level's wall stands from x = 0.25 to 1.75 and is 3 high. The focus is a bare thing, whose camera
/// target is its own place; the camera sits 3 behind it and 0.5 up, 3.0414 from it.
class PlayerCameraTest : public support::CritterWorldTest {
protected:
    PlayerCameraTest() : focus(false) {
        defineSpecies("species = {}");
        loadSmallLevel();
    }

    /// Puts the focus there, facing along `heading`, and the camera behind it.
    void placeFocus(const kesh::Vec3f& at, float heading) {
        focus.warp(at, vorn::coords::orient(heading, 0, 0), nullptr);
        camera.setFocus(&focus);
        camera.resetPosition();
    }

    vorn::EffectCamera focus;
    PlayerCamera camera;
};

TEST_F(PlayerCameraTest, AResetPutsTheEyeBehindAndAboveLookingDownAtTheTarget) {
    placeFocus({-5, 0, 1}, 0);
    const kesh::Vec3f eye = camera.getEyePos();
    EXPECT_NEAR(eye.x, -5, 1e-4f);
    EXPECT_NEAR(eye.y, -2.9592f, 1e-3f);
    EXPECT_NEAR(eye.z, 1.4932f, 1e-3f);
    EXPECT_NEAR(camera.getRadius(), 3, 1e-4f);
    // It looks at half a unit below the target.
    const kesh::Vec3f forward = camera.getOrient().transformYAxis();
    const kesh::Vec3f expected = (kesh::Vec3f{-5, 0, 0.5f} - eye).normalized();
    EXPECT_NEAR(forward.x, expected.x, 1e-4f);
    EXPECT_NEAR(forward.y, expected.y, 1e-4f);
    EXPECT_NEAR(forward.z, expected.z, 1e-4f);
}

TEST_F(PlayerCameraTest, AWallInTheWayBringsTheEyeToTheTargetsSideOfItAtOnce) {
    // Facing +X from x = 3, the camera would stand at (0, 0, 1.5), behind the wall. It slides along the wall's face to
    // stand 0.4 in front of it, at (2.15, 0, 1.5), 0.9862 from the target.
    placeFocus({3, 0, 1}, -kHalfPi);
    EXPECT_NEAR(camera.getRadius(), 0.9862f, 1e-3f);
    EXPECT_THAT(camera.getEyePos(), support::isNear({2.15f, 0, 1.5f}));
}

TEST_F(PlayerCameraTest, TheEyeStaysInFrontOfTheWallHoweverCloseTheTargetIsToIt) {
    // The target 0.25 from the wall: the eye stands 0.05 nearer the wall than the target, so that it still looks away
    // from the wall, at (1.95, 0, 1.5), 0.5025 from the target.
    placeFocus({2, 0, 1}, -kHalfPi);
    EXPECT_NEAR(camera.getRadius(), 0.5025f, 1e-3f);
    EXPECT_THAT(camera.getEyePos(), support::isNear({1.95f, 0, 1.5f}));
}

TEST_F(PlayerCameraTest, AFocusInNoCellLeavesTheCameraWhereItIs) {
    placeFocus({-5, 0, 1}, 0);
    const kesh::Vec3f eye = camera.getEyePos();
    focus.warp({-8, 4, 1}, {0, 0, 0, 1}, nullptr);
    camera.update(kSecondsPerTick);
    EXPECT_EQ(camera.getEyePos(), eye);
}

TEST_F(PlayerCameraTest, ALockOnMessageLocksOnToItsThingAndOtherMessagesDoNothing) {
    vorn::EffectCamera target(false);
    camera.onMessage(vorn::Message(vorn::MessageType::Targeted));
    EXPECT_EQ(camera.getLockOnTarget(), nullptr);
    camera.onMessage(LockOnMessage(nullptr, &target));
    EXPECT_EQ(camera.getLockOnTarget(), &target);
    camera.onMessage(LockOnMessage(nullptr, nullptr));
    EXPECT_EQ(camera.getLockOnTarget(), nullptr);
}

TEST_F(PlayerCameraTest, ArrivalSteeringSlowsNearTheGoalWithinItsLimits) {
    const kesh::Vec3f far = arrivalAccel({10, 0, 0}, {}, {}, 2, 15, 50, 0.1f);
    EXPECT_NEAR(far.x, 50, 1e-3f) << "full speed asks 150, the limit is 50";
    const kesh::Vec3f near = arrivalAccel({1, 0, 0}, {}, {}, 2, 15, 1000, 0.1f);
    EXPECT_NEAR(near.x, 75, 1e-3f) << "half the slow distance, half the speed, in a tenth of a second";
    EXPECT_EQ(arrivalAccel({1, 0, 0}, {1, 0, 0}, {}, 2, 15, 50, 0.1f), kesh::Vec3f::zero);
    EXPECT_NEAR(arrivalAccel(1.0f, 0.0f, 0.0f, 0.2f, 50, 30, 0.1f), 30, 1e-4f);
    EXPECT_NEAR(arrivalAccel(1.0f, 0.9f, 0.0f, 0.2f, 50, 1000, 0.1f), 250, 1e-2f);
}

/// The same with the focus in a cell, so that the camera's frame step runs; "watcher" may be locked on to from 5
/// away, "bystander" never.
class PlayerCameraLockOnTest : public PlayerCameraTest {
protected:
    PlayerCameraLockOnTest() {
        defineSpecies(R"(species = {watcher = {baseCollisionRadius = 0.5, lockOnDistance = 5},
                                    bystander = {baseCollisionRadius = 0.5}})");
        focus.warp({-5, 0, 1}, {0, 0, 0, 1}, &cell);
        camera.setFocus(&focus);
        camera.resetPosition();
    }

    float cameraHeading() const { return vorn::coords::heading(camera.getOrient()); }

    vorn::Cell cell;
};

TEST_F(PlayerCameraLockOnTest, TheNearestCritterWithinItsDistanceIsLockedOnToAndTheViewTurnsToIt) {
    Critter& near = spawn("bystander", {-5, 1, 1});
    Critter& watcher = spawn("watcher", {-8, 2, 1});
    camera.update(kSecondsPerTick);
    EXPECT_EQ(camera.getLockOnTarget(), &watcher) << "one with no lock-on distance is never taken, however near";
    EXPECT_NE(camera.getLockOnTarget(), &near);
    EXPECT_EQ(camera.getMode(), PlayerCamera::Mode::LockOn);
    // With the default tolerance the view swings straight round to look from the focus towards the watcher.
    const kesh::Vec3f toWatcher = watcher.getBooBounds().center() - kesh::Vec3f{-5, 0, 1};
    EXPECT_NEAR(kesh::wrapAngle(cameraHeading() - vorn::coords::heading(toWatcher)), 0, 1e-3f);

    watcher.warp({-5, 6, 1}, watcher.getOrient(), nullptr);
    camera.update(kSecondsPerTick);
    EXPECT_EQ(camera.getLockOnTarget(), nullptr) << "beyond its distance it is let go";
    // The view goes to the stick, which, centred and not turning, hands it straight back to the automatic steering.
    EXPECT_EQ(camera.getMode(), PlayerCamera::Mode::Automatic);
}

TEST_F(PlayerCameraLockOnTest, AGivenLockOnHoldsAtAnyDistance) {
    Critter& far = spawn("watcher", {-5, 30, 1});
    camera.lockOnThing(&far);
    camera.update(kSecondsPerTick);
    EXPECT_EQ(camera.getLockOnTarget(), &far);
    EXPECT_NEAR(kesh::wrapAngle(cameraHeading() - vorn::coords::heading(kesh::Vec3f{0, 1, 0})), 0, 1e-3f);
}

TEST_F(PlayerCameraLockOnTest, AResetAlongAWallThatHoldsTheEyeAsideStillSwingsRoundAndEnds) {
    // Beside the wall, facing away from it at a slant, the camera would stand behind the wall; the eye is moved out in
    // front of the wall's face, off the line to the desired position, so its own heading is not that line's. A swing
    // to the other slant, behind the wall too, gets there and hands back to the automatic steering.
    focus.warp({2.4f, 0, 1}, vorn::coords::orient(-kHalfPi + 0.6f, 0, 0), &cell);
    camera.resetPosition();
    const float goal = -kHalfPi - 0.6f;
    camera.startCameraReset(goal, false);
    ASSERT_EQ(camera.getMode(), PlayerCamera::Mode::Reset);
    int frames = 0;
    while (camera.getMode() == PlayerCamera::Mode::Reset && frames < 300) {
        camera.update(kSecondsPerTick);
        ++frames;
    }
    EXPECT_EQ(camera.getMode(), PlayerCamera::Mode::Automatic) << "still swinging after " << frames << " frames";
    EXPECT_LT(frames, 60);
    EXPECT_GT(camera.getEyePos().x, 1.75f) << "the eye stays on the focus's side of the wall";
}

}  // namespace
}  // namespace game
