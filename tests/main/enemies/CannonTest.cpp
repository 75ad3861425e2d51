/*
 * Sets up a level graph with named locators, gives cannons a mission string that aims at one of
 * them, and finds the shots by watching the number of live projectiles tick by tick. The graph has
 * to be in place before a cannon is spawned, since the target is looked up by name. Between cases
 * the critters are removed, so that an earlier cannon can't add shots to a later count.
 */
#include "elem/kesh/task/Scheduler.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/resource/FindResource.h"
#include "main/enemies/EnemyWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

constexpr char kCannons[] = R"(
    cannon = {resourceName = "foe", baseCollisionRadius = 0.5, fxCannonball = "fx/ball", fxMuzzle = "fx/puff"},
    dudcannon = {resourceName = "foe", baseCollisionRadius = 0.5, fxCannonball = "fx/none"},
)";

class CannonTest : public EnemyWorldTest {
protected:
    void SetUp() override {
        defineFoes(kCannons);
        addFloor(0);
        // Both locators lie 10 ahead of the cannons. The second has a name of exactly 49
        // characters, the longest target a mission string keeps.
        disc.load(R"(file:graph{name = "cannon_range", {"locator", "bullseye", localPositionY = 10},
                                 {"locator", ")" +
                  std::string(49, 'x') + R"(", localPositionY = 10}})");
        sim.levelGraph = new vorn::NodeGraph(&gameScheduler, 9);
        sim.levelGraph->init(vorn::findResource<plim::NodeGraphResource>("cannon_range"), nullptr, {}, nullptr,
                             sim.highPriAllocator);
        tick(2);
    }

    /// The ticks, counted from 1, in which a cannonball appears over `seconds`.
    std::vector<int> shotsOver(float seconds) {
        std::vector<int> shots;
        const int ticks = static_cast<int>(seconds / gameScheduler.getFrameTime());
        for (int i = 1, before = Projectile::liveCount(); i <= ticks; ++i) {
            tick();
            // A tick is listed once however many balls it adds. The count is taken again after
            // each tick, so a ball that vanishes just lowers the mark for the next one.
            if (Projectile::liveCount() > before)
                shots.push_back(i);
            before = Projectile::liveCount();
        }
        return shots;
    }
};

TEST_F(CannonTest, FiresAtTheLocatorEveryWholeIntervalOfSeconds) {
    spawnWith("cannon", "cannon 2.5 bullseye", {0, 0, 1});
    // 2.5 reads as 2 s. The wait comes before each shot, and without a firing marker on the body the shot leaves
    // as its animation starts.
    std::vector<int> shots = shotsOver(6.5f);
    const float rate = 1 / gameScheduler.getFrameTime();
    // Shots at about 2, 4 and 6 s fit into 6.5 s. An interval of 2.5 s would give only two, at 2.5
    // and 5 s.
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_NEAR(shots[0], 2 * rate, 4) << "a few ticks go to handing over between the missions";
    EXPECT_NEAR(shots[1] - shots[0], 2 * rate, 4);
    EXPECT_NEAR(shots[2] - shots[1], 2 * rate, 4);
    const Projectile& ball = *Projectile::live().front();
    EXPECT_GT(ball.velocity.y, 0) << "towards the locator, 10 ahead";
    EXPECT_NEAR(ball.velocity.x, 0, 1e-4f);
}

TEST_F(CannonTest, ABadArgumentMakesNoCannonAndAMissingTargetOrKindFiresNothing) {
    struct Case {
        const char* species;
        const char* missions;
        // 0 when the mission string is rejected outright, 1 when the mission runs but has nothing
        // to fire or nowhere to aim.
        int threads;
    };
    // The first two strings lack a target or all arguments and are rejected. The others are well
    // formed and fail only on an unknown locator or cannonball.
    for (Case c : {Case{"cannon", "cannon 3", 0}, Case{"cannon", "cannon", 0}, Case{"cannon", "cannon 1 nowhere", 1},
                   Case{"dudcannon", "cannon 1 bullseye", 1}, Case{"cannon", "cannon_attack nowhere", 1}}) {
        SCOPED_TRACE(c.missions);
        Critter& cannon = spawnWith(c.species, c.missions, {0, 0, 1});
        EXPECT_EQ(threadCount(cannon), c.threads);
        // Longer than the 1 s interval, so a cannon able to fire would have done so.
        EXPECT_TRUE(shotsOver(1.5f).empty());
        removeCritters();
    }
}

TEST_F(CannonTest, OneAttackFiresOnceAndAFiftyCharacterTargetIsCutTo49) {
    spawnWith("cannon", "cannon_attack bullseye", {0, 0, 1});
    EXPECT_EQ(shotsOver(3).size(), 1u);
    removeCritters();
    // With all 50 characters kept, the name would match no locator and no shot would come.
    spawnWith("cannon", ("cannon_attack " + std::string(50, 'x')).c_str(), {0, 0, 1});
    EXPECT_EQ(shotsOver(1).size(), 1u) << "the locator of 49 characters is found";
}

}  // namespace
}  // namespace game
