#include "main/critter/TryMoveInfo.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "support/Near.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Radius 0.5 and aspect 2: the body is 2 high, the stick 0.4 long, and the box spans 0.4 to 2 above the feet.
class TryMoveInfoTest : public support::CritterWorldTest {
protected:
    TryMoveInfoTest() {
        defineSpecies(R"(species = {hench = {baseCollisionRadius = 0.5, collisionAspectRatio = 2}})");
        loadSmallLevel();
    }

    /// A probe for a body whose middle is at `at`, far from the mover that it belongs to.
    TryMoveInfo probeAt(const kesh::Vec3f& at, const kesh::Vec3f& velocity, float seconds) {
        Critter& mover = spawn("hench", {-8, -8, 1});
        TryMoveInfo info;
        info.thing = &mover;
        info.zRadius = 1;
        info.timeLeft = seconds;
        info.position = at;
        info.velocity = velocity;
        info.snapToGround = true;
        info.popsicle = mover.getSpecies().popsicle;
        return info;
    }
};

TEST_F(TryMoveInfoTest, ATimeTooShortRunsNoStepAndFindsNoGround) {
    TryMoveInfo info = probeAt({-5, 0, 1}, {3, 0, 0}, 1.0f / 600.0f);
    info.groundLocal = {1, 2, 3};
    info.probe();
    EXPECT_EQ(info.resultPosition, (kesh::Vec3f{-5, 0, 1}));
    EXPECT_EQ(info.resultVelocity, (kesh::Vec3f{3, 0, 0}));
    EXPECT_EQ(info.ground, nullptr);
    EXPECT_EQ(info.groundLocal, (kesh::Vec3f{1, 2, 3}));
    EXPECT_EQ(info.groundPoint, kesh::Vec3f::zero);
    EXPECT_EQ(info.groundNormal, (kesh::Vec3f{0, 0, -1}));
    EXPECT_EQ(info.groundType.flags, plim::collision::kAny);
}

TEST_F(TryMoveInfoTest, StandingStillOnTheFloorStaysAtRestOnIt) {
    TryMoveInfo info = probeAt({-5, 0, 1}, {}, 0.05f);
    info.probe();
    EXPECT_LE(info.timeLeft, 1.0f / 600.0f);
    EXPECT_EQ(info.resultVelocity, kesh::Vec3f::zero);
    EXPECT_NE(info.ground, nullptr);
    EXPECT_NEAR(info.resultPosition.z, 1.0f, 1e-4f);
    EXPECT_NEAR(info.groundNormal.z, 1.0f, 1e-4f);
    EXPECT_NEAR(info.groundPoint.z, 0.0f, 1e-4f);
}

TEST_F(TryMoveInfoTest, AFallEndsWithTheFeetOnTheFloor) {
    TryMoveInfo info = probeAt({-5, 0, 4}, {0, 0, -10}, 1.0f);
    info.probe();
    EXPECT_NEAR(info.resultPosition.z, 1.0f, 1e-3f);
    EXPECT_NE(info.ground, nullptr);
    EXPECT_NEAR(info.resultPosition.x, -5.0f, 1e-4f);
    EXPECT_THAT(info.groundLocal, support::isNear({-5, 0, 0}))
        << "the whole landing point, though the fall was straight";
}

TEST_F(TryMoveInfoTest, AWalkStopsAtTheWall) {
    // The wall's west face is at x = 0.25; the box reaches 0.5 east of the middle.
    TryMoveInfo info = probeAt({-3, 0, 1}, {5, 0, 0}, 1.0f);
    info.probe();
    EXPECT_LE(info.resultPosition.x, -0.25f);
    EXPECT_GT(info.resultPosition.x, -0.25f - 5.0f / 60.0f);
    EXPECT_NEAR(info.resultPosition.y, 0.0f, 1e-4f);
    EXPECT_NEAR(info.resultPosition.z, 1.0f, 1e-3f);
}

TEST_F(TryMoveInfoTest, AMoveIntoTheWallSlidesAlongItOrGlancesOff) {
    struct Case {
        kesh::Vec3f move;
        kesh::Vec3f achieved;
    };
    // From 0.01 west of touching the wall: straight in stops, a steep move slides, one within 15 degrees is mirrored.
    const Case cases[] = {
        {{0.25f, 0, 0}, {0, 0, 0}},
        {{0.25f, 0.25f, 0}, {0, 0.25f, 0}},
        {{0.05f, 0.25f, 0}, {-0.05f, 0.25f, 0}},
        {{-0.25f, 0.25f, 0}, {-0.25f, 0.25f, 0}},
    };
    TryMoveInfo info = probeAt({-0.26f, 0, 1}, {}, 0);
    for (const Case& c : cases) {
        kesh::Vec3f achieved{9, 9, 9};
        info.attemptMove(info.position, c.move, achieved);
        EXPECT_NEAR(achieved.x, c.achieved.x, 1e-5f) << c.move.x << "," << c.move.y;
        EXPECT_NEAR(achieved.y, c.achieved.y, 1e-5f) << c.move.x << "," << c.move.y;
        EXPECT_EQ(achieved.z, 0.0f);
    }
}

TEST_F(TryMoveInfoTest, AnOverlapIsPushedOutWithoutCountingAsVelocity) {
    // 0.1 into the wall: the push takes the box back out in steps of the run speed over 60.
    TryMoveInfo info = probeAt({-0.15f, 0, 1}, {}, 1.0f / 60.0f);
    info.probe();
    EXPECT_LT(info.resultPosition.x, -0.15f);
    EXPECT_EQ(info.resultVelocity.x, 0.0f);
}

}  // namespace
}  // namespace game
