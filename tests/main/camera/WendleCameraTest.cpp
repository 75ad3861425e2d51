/*
 * Steps a single camera by hand to check its easing, its turning by the C-stick and its aim at a
 * focus. The controller state and sim.playerFocus are shared, so the tests that change them put
 * them back.
 */
#include "main/camera/WendleCamera.h"

#include "elem/vorn/world/Coords.h"
#include "main/framework/GameController.h"
#include "support/World.h"

namespace game {
namespace {

using WendleCameraTest = support::WorldTest;

TEST_F(WendleCameraTest, ASoftMoveGoesItsFractionOfTheWayAndNeverPast) {
    const kesh::Vec3f from{0, 0, 0}, to{4, 0, 0};
    // A rate of 0.25 over a time of 2 covers half of the 4 units.
    EXPECT_EQ(WendleCamera::softMove(from, to, 0.25f, 2), kesh::Vec3f(2, 0, 0));
    // Here the product is 3, which would overshoot to x = 12; the move stops at the goal.
    EXPECT_EQ(WendleCamera::softMove(from, to, 1, 3), to);
    EXPECT_EQ(WendleCamera::softMove(from, to, 0, 2), from);
    // With no distance to cover, the point must come back exactly as it was.
    EXPECT_EQ(WendleCamera::softMove(to, to, 1, 2), to);
}

TEST_F(WendleCameraTest, TheCStickTurnsTheCameraOnlyOutsideItsDeadZone) {
    WendleCamera camera;
    camera.readController = true;
    camera.warp({}, {0, 0, 0, 1}, nullptr);
    kesh::ControllerState& pad = getGameController();
    pad.cStick = {0.09f, -0.1f};
    camera.update(0.1f);
    EXPECT_EQ(camera.getOrient(), kesh::Quat4f(0, 0, 0, 1));

    pad.cStick = {-1, 0};
    camera.update(0.1f);
    EXPECT_GT(vorn::coords::heading(camera.getOrient()), 0) << "left turns it anticlockwise";
    pad.cStick = {};
}

TEST_F(WendleCameraTest, AFollowingCameraLooksAtItsFocusPlusTheOffset) {
    vorn::Thing focus;
    focus.warpCellPosition({0, 10, 0}, nullptr);
    sim.playerFocus = &focus;
    WendleCamera camera;
    camera.lookAtFocus = true;
    camera.offset = {0, 0, 10};
    camera.warp({}, {0, 0, 0, 1}, nullptr);
    camera.update(0.1f);
    const kesh::Vec3f forward = camera.getOrient().transformYAxis();
    // The aim point is (0, 10, 0) + (0, 0, 10), so from the origin the y and z parts of the
    // direction are equal.
    EXPECT_NEAR(forward.y, forward.z, 1e-5f) << "half way up between the focus and the offset";
    sim.playerFocus = nullptr;
}

}  // namespace
}  // namespace game
