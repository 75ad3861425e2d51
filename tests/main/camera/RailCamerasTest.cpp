/*
 * Lays straight camera rails in the global navigation system, moves a focus about and steps the
 * cameras by hand, then compares where they stand and look. The focus reaches the cameras through
 * sim.playerFocus, and the rails through gCamNavSystem. Each test sets its rail flags, focus and
 * starting pose before the first update, because the cameras ease from the pose they were warped
 * to. Expected positions follow from the geometry: the rail point level with the focus, plus a
 * lead or an offset.
 */
#include "main/camera/PathCamera.h"
#include "main/camera/StringPathCam.h"
#include "main/nav/CamNavigationSystem.h"

#include "elem/vorn/world/Coords.h"
#include "support/World.h"

#include <cmath>
#include <vector>

namespace game {
namespace {

/// A focus that can face somewhere.
class Focus : public vorn::Thing {
public:
    kesh::Vec3f getPos() const override { return getCellPosition(); }
    kesh::Quat4f getOrient() const override { return facing; }
    kesh::Quat4f facing{0, 0, 0, 1};
};

class RailCameraTest : public support::WorldTest {
protected:
    RailCameraTest() {
        sim.playerFocus = &focus;
        put({0, 0, 0});
    }
    // Both the rails and the focus pointer live in globals that outlast the fixture. Left in
    // place, they would hand the next test a stale rail or a pointer to a destroyed focus.
    ~RailCameraTest() override {
        gCamNavSystem.reset();
        sim.playerFocus = nullptr;
    }

    void put(const kesh::Vec3f& position) { focus.warpCellPosition(position, nullptr); }
    /// A rail along +x at y = -5 from x = 0 to `length`, switched by `enabled`.
    void layRail(float length, const bool& enabled, float y = -5) {
        const std::vector<kesh::Vec3f> points{{0, y, 0}, {length, y, 0}};
        // The flag is captured by reference, so a test switches a laid rail by assigning its own
        // bool. That bool must therefore outlive the last query of the rail, and a temporary must
        // not be passed.
        gCamNavSystem.addPath(std::make_unique<CamNavigationPath>(points, [&enabled] { return enabled; }));
    }
    void run(WendleCamera& camera, int ticks) {
        for (int i = 0; i < ticks; ++i)
            camera.update(kSecondsPerTick);
    }

    Focus focus;
};

TEST_F(RailCameraTest, TheRailChosenIsTheEnabledOneThePointLiesLeastOutside) {
    bool near = true, far = true;
    layRail(10, far, -8);
    layRail(10, near, -2);
    CamNavigationPath* rail = nullptr;
    PathwayPoint mapped;
    // The point is 2 from the rail at y = -2 and 8 from the one at y = -8. The nearer rail wins
    // although it was laid second, so the order of laying does not decide.
    ASSERT_TRUE(gCamNavSystem.mapPointToPath({4, 0, 0}, rail, mapped));
    EXPECT_EQ(mapped.position, kesh::Vec3f(4, -2, 0));
    // The measure is the distance to the rail less the rail's radius, so it is negative for a
    // point within the radius.
    EXPECT_NEAR(mapped.outside, 2 - CamNavigationPath::kRadius, 1e-6f);

    near = false;
    ASSERT_TRUE(gCamNavSystem.mapPointToPath({4, 0, 0}, rail, mapped));
    EXPECT_EQ(mapped.position, kesh::Vec3f(4, -8, 0)) << "a switched-off rail is skipped";

    far = false;
    // The pointer still holds the far rail from the last successful query, so an overwrite by the
    // failing one would show.
    CamNavigationPath* const before = rail;
    EXPECT_FALSE(gCamNavSystem.mapPointToPath({4, 0, 0}, rail, mapped));
    EXPECT_EQ(rail, before) << "without an enabled rail nothing is written";
}

TEST_F(RailCameraTest, APathCameraHoldsStillWithoutARailAndWhilePaused) {
    bool enabled = false;
    layRail(20, enabled);
    PathCamera camera("rail", false);
    camera.warp({1, 2, 3}, {0, 0, 0, 1}, nullptr);
    run(camera, 5);
    EXPECT_EQ(camera.getPos(), kesh::Vec3f(1, 2, 3));

    enabled = true;
    // A rail is available now, so only the zero time step keeps the camera where it is.
    camera.update(0);
    EXPECT_EQ(camera.getPos(), kesh::Vec3f(1, 2, 3));

    // Rail and time are both there from here on, which leaves the missing focus as the only reason
    // to hold still.
    sim.playerFocus = nullptr;
    run(camera, 5);
    EXPECT_EQ(camera.getPos(), kesh::Vec3f(1, 2, 3)) << "no child to follow";
}

TEST_F(RailCameraTest, APathCameraArrivesLevelWithTheChildAndLooksAtHer) {
    bool enabled = true;
    layRail(20, enabled);
    put({8, 0, 0});
    PathCamera camera("rail", false);
    camera.warp({2, -5, 0}, {0, 0, 0, 1}, nullptr);
    focus.facing = vorn::coords::orient(0.5f * 3.14159265f, 0, 0);  // across the rail: no lead
    run(camera, 90);
    EXPECT_NEAR(camera.getPos().x, 8, 1e-3f);
    EXPECT_NEAR(camera.getPos().y, -5, 1e-6f);
    const kesh::Vec3f forward = camera.getOrient().transformYAxis();
    // The camera looks along its local y axis. From (8, -5, 0) to the focus at (8, 0, 0) that
    // direction is (0, 1, 0).
    EXPECT_NEAR(forward.x, 0, 1e-3f);
    EXPECT_NEAR(forward.y, 1, 1e-3f);
}

TEST_F(RailCameraTest, APathCameraSpeedIsLimitedAndItsGoalStaysOnTheRail) {
    bool enabled = true;
    layRail(20, enabled);
    // The focus is 20 beyond the rail's end, so the closest point left to the camera is (20, -5,
    // 0).
    put({40, 0, 0});
    PathCamera camera("rail", false);
    camera.warp({0, -5, 0}, {0, 0, 0, 1}, nullptr);
    kesh::Vec3f last = camera.getPos();
    for (int i = 0; i < 120; ++i) {
        camera.update(kSecondsPerTick);
        // The step is checked on each tick, since a single jump would not show in the final
        // position. The small extra allows for float rounding.
        EXPECT_LE(distance(camera.getPos(), last), camera.maxSpeed * kSecondsPerTick + 1e-4f);
        last = camera.getPos();
    }
    EXPECT_NEAR(camera.getPos().x, 20, 1e-3f) << "held at the rail's end";
}

TEST_F(RailCameraTest, FacingAlongTheRailLeadsTheGoalAtFivePercentAFrame) {
    bool enabled = true;
    layRail(20, enabled);
    put({5, 0, 0});
    PathCamera camera("rail", false);
    camera.offsetAlongPath = 4;
    camera.warp({5, -5, 0}, {0, 0, 0, 1}, nullptr);
    focus.facing = vorn::coords::orient(-0.5f * 3.14159265f, 0, 0);  // along +x
    camera.update(kSecondsPerTick);
    // The lead is 5 % of the facing's share, times the offset; the look point leads by as much.
    const kesh::Vec3f forward = camera.getOrient().transformYAxis();
    const kesh::Vec3f eye = camera.getPos();
    // Follows the line of sight to y = 0, where the focus stands. With the eye at y = -5 the
    // direction is scaled by 5 / forward.y, which gives x = 5.2 after one tick. The eye may have
    // moved in that tick too, so its own x is added.
    const float lookX = eye.x + forward.x / forward.y * (0 - eye.y);
    EXPECT_NEAR(lookX, 5 + 0.05f * 4, 1e-3f);

    // Closing 5 % of the gap per tick leaves 0.95^300 of it, far below the tolerance, so the lead
    // has grown to the whole offset of 4.
    run(camera, 300);
    EXPECT_NEAR(camera.getPos().x, 5 + 4, 1e-2f) << "the full lead, once it has settled";
}

TEST_F(RailCameraTest, ALockedPathCameraKeepsItsFirstRail) {
    bool first = true, second = false;
    layRail(20, first, -5);
    layRail(20, second, 5);
    put({5, 0, 0});
    PathCamera camera("rail", true);
    camera.warp({5, -5, 0}, {0, 0, 0, 1}, nullptr);
    // This update has to come while only the first rail is enabled, so that it is the one the
    // camera locks on to.
    camera.update(kSecondsPerTick);
    second = true;
    // The focus is now 1 from the second rail and 9 from the first, so a free choice would go to
    // the second.
    put({5, 4, 0});
    run(camera, 30);
    EXPECT_NEAR(camera.getPos().y, -5, 1e-6f);
}

TEST_F(RailCameraTest, AStringPathCameraGlidesToTheRailOrToItsOffsetAlone) {
    bool enabled = false;
    layRail(20, enabled);
    put({6, 0, 0});
    StringPathCam camera(3);
    camera.offset = {0, 0, 2};
    camera.warp({0, 0, 0}, {0, 0, 0, 1}, nullptr);
    camera.update(0.1f);
    // The goal's height is the offset's 2, so one step of 0.1 s reaches 1.2.
    EXPECT_NEAR(camera.getPos().z, 2 * 0.6f, 1e-5f) << "60 % of the way to the offset in 0.1 s";

    enabled = true;
    run(camera, 60);
    // The rail point level with the focus is (6, -5, 0), and the offset lifts the goal by 2.
    EXPECT_NEAR(distance(camera.getPos(), kesh::Vec3f(6, -5, 2)), 0, 1e-3f);
}

}  // namespace
}  // namespace game
