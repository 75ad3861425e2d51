/*
 * Puts one swarm toad at a time on a floor and checks how it picks its jumps. Most tests place the
 * child and call setupJump() directly, then read back heading, speed, target and whether the jump
 * homes, with no ticks in between. The last test lets the toad's own states run by ticks instead,
 * up to the damage its touch does.
 */
#include "main/enemies/Toads.h"

#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Coords.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "support/game/GuardWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

using kesh::Vec3f;

// The plain toad leaves out jumpAirTime, and the speeds expected of it reckon with half a second
// in the air. The quicktoad halves that, so a leap of the same length needs twice the speed.
constexpr char kSpecies[] = R"(species = {
    toad = {resourceName = "guard", baseCollisionRadius = 0.3, walkSpeed = 2, turnSpeed = 360, damage = 3,
            popsicleSizeX = 0.6, popsicleSizeY = 0.6, popsicleSizeZ = 0.6},
    quicktoad = {resourceName = "guard", baseCollisionRadius = 0.3, jumpAirTime = 0.25},
    kid = {resourceName = "guard", baseCollisionRadius = 0.4},
})";

constexpr float kDegrees = 0.0174533f;

class ToadsTest : public GuardWorldTest {
protected:
    void SetUp() override {
        defineSpecies(kSpecies);
        addFloor(0);
    }
    void TearDown() override {
        // The switch is a game state that outlives the test; left at 1, it would keep later toads
        // from homing.
        vorn::GameStateVar::set("ignoreController", 0);
        removeCritters();
    }

    /// A toad facing +y whose swarm mission has started.
    ToadSwarmMission& toadAt(const Vec3f& at, const char* species = "toad") {
        spawnWith(species, "toad_patrol", at);
        // The mission is in the linked list only once it has started, hence the tick. The first
        // entry is taken, so a test should hold one toad.
        tick();
        ToadSwarmMission* toad = LinkedListMember<ToadSwarmMission>::first();
        EXPECT_NE(toad, nullptr);
        return *toad;
    }
};

TEST_F(ToadsTest, TheTongueReachesItsLengthAndDrawsBackInTheSameTime) {
    ToadSwarmMission& toad = toadAt({0, 0, 1});
    const struct { float t, reach; } cases[] = {{0, 0}, {0.125f, 1.5f}, {0.25f, 3}, {0.375f, 1.5f}, {0.5f, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(toad.tongueReach(c.t), c.reach, 1e-5f) << c.t;
}

TEST_F(ToadsTest, AFarPlayerGetsOnlyRandomHopsWithinTheConeAtCruiseSpeed) {
    ToadSwarmMission& toad = toadAt({0, 0, 1});
    spawnChild({0, 20, 1});
    // The hops are random, so one sample proves little. Each is measured from the heading before
    // it, and the difference is wrapped because the heading may pass the half turn.
    for (int i = 0; i < 50; ++i) {
        const float before = toad.getHeading();
        toad.setupJump();
        EXPECT_FALSE(toad.isHoming());
        EXPECT_FLOAT_EQ(toad.getSpeed(), 5);
        EXPECT_LE(std::abs(wrapAngle(toad.getHeading() - before)), 40 * kDegrees + 1e-5f);
    }
}

TEST_F(ToadsTest, AHomingJumpTurnsAtMostItsLimitAndGoesProportionallyShorter) {
    ToadSwarmMission& toad = toadAt({0, 0, 1});
    toad.setHeading(0);      // along +y
    spawnChild({-2, 0, 1});  // a quarter turn to the left
    toad.setupJump();
    EXPECT_TRUE(toad.isHoming());
    EXPECT_NEAR(toad.getHeading(), 40 * kDegrees, 1e-4f);
    // 2 units, cut by the ratio 90 / 40, over half a second.
    EXPECT_NEAR(toad.getSpeed(), 2 / 2.25f / 0.5f, 1e-3f);
}

TEST_F(ToadsTest, AShortenedLeapThatTheMeshBlocksLandsHalfwayToTheObstacle) {
    setupGrid({"000"});  // floor from (0, 0) to (6, 2)
    ToadSwarmMission& toad = toadAt({3, 1, 1});
    toad.setHeading(0);
    spawnChild({1, 1, 1});
    toad.setupJump();
    // Turned by 40 degrees and cut to 2 / 2.25 units, the leap would end at (1.857, 2.362), past the edge at y = 2,
    // which it meets at (2.161, 2): it lands halfway there.
    EXPECT_NEAR(toad.getHeading(), 40 * kDegrees, 1e-4f);
    // One unit of y at 40 degrees takes tan 40 = 0.839 of x, so the edge is met at x = 3 - 0.839.
    EXPECT_NEAR(toad.getJumpTarget().x, (3 + 2.1607f) / 2, 2e-3f);
    EXPECT_NEAR(toad.getJumpTarget().y, 1.5f, 2e-3f);
    EXPECT_NEAR(toad.getSpeed(), std::hypot(3 - 2.1607f, 1.0f) / 2 / 0.5f, 2e-3f);
}

TEST_F(ToadsTest, NoJumpIsFasterThanTheMaximumAndTheControllerSwitchKeepsThemRandom) {
    ToadSwarmMission& toad = toadAt({0, 0, 1}, "quicktoad");
    toad.setHeading(0);
    spawnChild({0, 4.9f, 1});
    toad.setupJump();
    EXPECT_TRUE(toad.isHoming());
    EXPECT_FLOAT_EQ(toad.getSpeed(), 10) << "4.9 in a quarter second would be 19.6";
    // The target lies as far ahead as the speed's figure, 10 units, not the 2.5 that a quarter
    // second at that speed would cover.
    EXPECT_NEAR(toad.getJumpTarget().y, 10, 1e-4f);

    // The child has not moved, so only the switch can turn the next jump into a random one.
    vorn::GameStateVar::set("ignoreController", 1);
    toad.setupJump();
    EXPECT_FALSE(toad.isHoming());
    EXPECT_FLOAT_EQ(toad.getSpeed(), 5);
}

TEST_F(ToadsTest, AToadSitsThenJumpsAndHurtsThePlayerItTouches) {
    ToadSwarmMission& toad = toadAt({0, 0, 1});
    EXPECT_EQ(toad.getState(), ToadSwarmMission::State::Idle);
    bool jumped = false;
    for (int t = 0; t < 90 && !jumped; ++t) {  // idles last one to two seconds
        tick();
        jumped = toad.getState() == ToadSwarmMission::State::Jump;
    }
    EXPECT_TRUE(jumped);

    Critter& child = spawnChild({50, 50, 1});
    Critter& self = *toad.getDispatch()->getCritter();
    // The bodies now overlap, so the next tick's touch test must find her.
    child.warp(self.getPosition(), child.getOrient(), nullptr);
    tick();
    ASSERT_FALSE(childDamage().empty());
    EXPECT_EQ(childDamage().front(), 3);
    child.invulnerable = true;
    const std::size_t hurt = childDamage().size();
    tick(5);
    EXPECT_EQ(childDamage().size(), hurt) << "no touch test while she is invulnerable";
}

}  // namespace
}  // namespace game
