/*
 * Runs the snake's follow mission on a flat floor and checks its bending course, its startled
 * speed and its indifference to damage. Each test spawns one snake and ticks once, which starts
 * its mission. Two tests then read the mission as the first entry of the list that
 * SnakeFollowMission objects link themselves into; the third looks at the critter alone.
 */
#include "main/enemies/Snake.h"

#include "main/ai/AIDispatch.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/WendleDamageMessage.h"
#include "support/game/GuardWorld.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

using kesh::Vec3f;

constexpr char kSpecies[] = R"(species = {
    snake = {resourceName = "guard", specialAI = "snake", baseCollisionRadius = 0.3, walkSpeed = 2, runSpeed = 6,
             turnSpeed = 360, hitPoints = 2},
    kid = {resourceName = "guard", baseCollisionRadius = 0.4},
})";

class SnakeTest : public GuardWorldTest {
protected:
    void SetUp() override {
        defineSpecies(kSpecies);
        addFloor(0);
    }
    void TearDown() override { removeCritters(); }
};

TEST_F(SnakeTest, TheBendSwingsNinetyDegreesEachWayOverTwoSeconds) {
    spawnWith("snake", "snake_follow", {0, 0, 1});
    tick();
    SnakeFollowMission& snake = *LinkedListMember<SnakeFollowMission>::first();
    // The cases fit 90 degrees times sin(pi t): at 1/6 s that is 90 x sin 30 = 45.
    const struct {
        float seconds, degrees;
    } cases[] = {{0, 0}, {0.5f, 90}, {1, 0}, {1.5f, -90}, {2, 0}, {1.0f / 6, 45}};
    for (const auto& c : cases)
        EXPECT_NEAR(snake.bendAt(c.seconds), c.degrees * kesh::kPi / 180, 1e-4f) << c.seconds;

    // The push asks for the heading turned by the change since the last push, at half weight: none at once again.
    snake.wendAndBend();
    // No tick separates the two calls, so the bend has not changed and the pushed heading equals
    // the present one.
    const HeadingPush again = snake.wendAndBend();
    EXPECT_FLOAT_EQ(again.urgency, 0.5f);
    EXPECT_NEAR(wrapAngle(again.heading - snake.getHeading()), 0, 1e-5f);
}

TEST_F(SnakeTest, APlayerCloseByStartlesItIntoARunNoFasterThanTwiceItsWalk) {
    Critter& critter = spawnWith("snake", "snake_follow", {0, 0, 1});
    tick();
    const SnakeFollowMission& snake = *LinkedListMember<SnakeFollowMission>::first();
    Critter& child = spawnChild({2, 0, 1});
    std::set<int> anims;
    float fastest = 0;
    for (int t = 0; t < 30; ++t) {
        // She is put back 2 units away before each tick, so the snake cannot outrun what startles
        // it.
        child.warp(critter.getPosition() + Vec3f(2, 0, 0), child.getOrient(), nullptr);
        tick();
        anims.insert(critter.getAnimId());
        fastest = std::max(fastest, snake.getSpeed());
    }
    // Twice the walk speed of 2, although the species allows a run speed of 6.
    EXPECT_FLOAT_EQ(fastest, 4);
    EXPECT_TRUE(anims.count(critteranim::Run)) << "faster than (2 + 5) / 2";
    EXPECT_EQ(snake.getState(), SnakeFollowMission::State::Moving);
}

TEST_F(SnakeTest, ABlowChangesNothing) {
    Critter& critter = spawnWith("snake", "snake_follow", {0, 0, 1});
    tick();
    critter.onMessage(WendleDamageMessage(nullptr, critter.getPosition(), 1, DamageType::Melee, {}, 3));
    tick(5);
    // The blow of 1 would leave 1 of the 2 hit points if it counted.
    EXPECT_EQ(critter.getHealth(), 2);
    EXPECT_EQ(threadCount(critter), 1);
}

}  // namespace
}  // namespace game
