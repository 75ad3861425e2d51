/*
 * Checks the two spider controllers, one that hangs on a thread between two points and one that
 * walks a loop. Tests put up a path, spawn a spider whose spawn string names it, and then tick
 * while watching position, thread count and the controller's state. A healthy spider has two
 * threads, the controller and its walk; an attack leaves one, and a missing path leaves none. The
 * web is checked by calling the controller's effect callbacks directly.
 */
#include "main/enemies/Spiders.h"

#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "support/game/Dummy.h"
#include "support/game/GuardWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using kesh::Vec3f;

// The two spiders differ in awareness alone, so a difference in behaviour near the player comes
// from that value.
constexpr char kSpecies[] = R"(species = {
    spider = {resourceName = "guard", baseCollisionRadius = 0.2, walkSpeed = 2, awareness = 2},
    deafspider = {resourceName = "guard", baseCollisionRadius = 0.2, walkSpeed = 2, awareness = 0},
    kid = {resourceName = "guard", baseCollisionRadius = 0.4},
})";

class SpidersTest : public GuardWorldTest {
protected:
    // No floor is added, so a walking spider finds no surface to align itself with.
    void SetUp() override { defineSpecies(kSpecies); }
    void TearDown() override { removeCritters(); }

    // Works only while the controller is the top frame of the critter's first thread: the cast to
    // a reference throws std::bad_cast for another type of frame, and an empty thread list has no
    // first thread to read.
    static SpiderAIControl& controlOf(Critter& spider) {
        kesh::DispatchFrame* frame = dispatchOf(spider).getDispatcher().getThreads().begin()->getTopFrame();
        return dynamic_cast<SpiderAIControl&>(*frame);
    }

    /// Paths outlive the critters that walk them.
    void addPath(const char* name, std::vector<Vec3f> points) {
        paths.push_back(std::make_unique<TestPath>(name, std::move(points)));
    }

    // TearDown removes the critters before the fixture's members are destroyed, which keeps these
    // paths alive long enough.
    std::vector<std::unique_ptr<TestPath>> paths;
};

TEST_F(SpidersTest, AHangingSpiderPausesAtTheTopDescendsWaitsAndClimbsBack) {
    addPath("thread", {{0, 0, 5}, {0, 0, 1}});
    Critter& spider = spawnWith("spider", "spider_type2 thread", {3, 3, 3});
    tick();
    EXPECT_EQ(spider.getPosition(), Vec3f(0, 0, 5)) << "placed at the first point";
    EXPECT_EQ(threadCount(spider), 2) << "the controller and the walk";

    float lowest = 5;
    int lowTick = -1, backTick = -1;
    for (int t = 0; t < 600 && backTick < 0; ++t) {
        tick();
        const float z = spider.getPosition().z;
        if (z < lowest)
            lowest = z;
        // Both ends are judged with a margin of 0.6: below 1.6 counts as down at 1, above 4.4 as
        // up at 5. The span between the two ticks therefore holds the end of the descent and most
        // of the climb as well as the wait, and is checked only against a lower bound.
        if (lowTick < 0 && z < 1.6f)
            lowTick = t;
        if (lowTick >= 0 && z > 4.4f)
            backTick = t;
    }
    EXPECT_LT(lowest, 1.6f);
    ASSERT_GE(backTick, 0);
    // It waits 1.5 to 4 seconds at the bottom before it climbs.
    EXPECT_GT(backTick - lowTick, 45);
}

TEST_F(SpidersTest, TheWebRunsFromTheSpidersGunMarkerUpToTheFirstThingAboveItWithinTwenty) {
    addPath("thread", {{0, 0, 5}, {0, 0, 1}});
    Critter& spider = spawnWith("spider", "spider_type2 thread", {0, 0, 5});
    tick();
    const SpiderAIControl& control = controlOf(spider);
    const auto webLength = [&] {
        vorn::EffectIOArray inputs{};
        // The -1 shows whether the control wrote the input at all, since 0 is a real answer
        // meaning no web.
        inputs[0] = -1;
        control.getEffectIOArrayInput(&inputs);
        return inputs[0];
    };
    const kesh::Mat4f gun = spider.getLocalTransform("m_gun");
    EXPECT_EQ(webLength(), 0.0f) << "nothing above";
    {
        // The underside is 7 above the marker, hence a web of 7. The block ends the ceiling's
        // life, so that it cannot stop the web before the farther one below is tried.
        const support::Dummy ceiling({{-5, -5, gun.translation().z + 7}, {5, 5, gun.translation().z + 8}});
        EXPECT_NEAR(webLength(), 7, 1e-4f);
        kesh::Mat4f origin;
        control.getEffectOrigin(&origin);
        EXPECT_NEAR((origin.translation() - gun.translation()).length(), 0, 1e-5f) << "it hangs from the marker";
        plim::CellSet cells;
        control.getEffectCells(&cells);
        EXPECT_EQ(cells, plim::CellSet::of(spider.getCellId()));
    }
    const support::Dummy far({{-5, -5, gun.translation().z + 21}, {5, 5, gun.translation().z + 22}});
    EXPECT_EQ(webLength(), 0.0f) << "beyond twenty units";
}

TEST_F(SpidersTest, ThePlayerComingNearSendsItStraightUpToStayWhileSheIsThere) {
    addPath("thread", {{0, 0, 5}, {0, 0, 1}});
    Critter& spider = spawnWith("spider", "spider_type2 thread", {0, 0, 5});
    // The spider must be low before the player comes, or there would be no climb to measure.
    for (int t = 0; t < 600 && spider.getPosition().z > 1.6f; ++t)
        tick();
    ASSERT_LT(spider.getPosition().z, 1.6f);

    Critter& child = spawnChild(spider.getPosition() + Vec3f(1, 0, 0));
    tick();
    float previous = spider.getPosition().z;
    // From 1 up to 4.4 at half a unit a tick takes 7 ticks, so 20 leave ample room.
    for (int t = 0; t < 20 && spider.getPosition().z < 4.4f; ++t) {
        // She moves up with the spider to stay 1 unit away, inside its awareness of 2.
        child.warp(spider.getPosition() + Vec3f(1, 0, 0), child.getOrient(), nullptr);
        tick();
        EXPECT_GE(spider.getPosition().z - previous, 0.5f - 1e-4f) << "at least half a unit a tick";
        previous = spider.getPosition().z;
    }
    EXPECT_GT(spider.getPosition().z, 4.4f);
    for (int t = 0; t < 60; ++t) {
        child.warp(spider.getPosition() + Vec3f(1, 0, 0), child.getOrient(), nullptr);
        tick();
    }
    EXPECT_GT(spider.getPosition().z, 4.4f) << "it stays up while she is near";
    EXPECT_EQ(threadCount(spider), 1) << "the walk gave way to the attack";
}

TEST_F(SpidersTest, AnAwarenessOfNothingSensesNobody) {
    addPath("thread", {{0, 0, 5}, {0, 0, 1}});
    Critter& spider = spawnWith("deafspider", "spider_type2 thread", {0, 0, 5});
    spawnChild({0.5f, 0, 5});
    tick(5);
    EXPECT_EQ(controlOf(spider).getState(), SpiderAIControl::SpiderAIState::Walking);
    EXPECT_EQ(threadCount(spider), 2);
}

TEST_F(SpidersTest, AWalkingSpiderWithNoSurfaceAtTheNextPointKeepsItsUpAndFacesThePoint) {
    addPath("loop", {{0, 0, 1}, {3, 0, 1}, {3, 3, 1}});
    Critter& spider = spawnWith("spider", "spider_type1 loop", {0, 0, 1});
    // Walk to the second point, pause, turn for a second, then walk on: catch the first step after the turn.
    Vec3f stoppedAt;
    bool leaving = false;
    for (int t = 0; t < 300 && !leaving; ++t) {
        const Vec3f before = spider.getPosition();
        tick();
        const Vec3f now = spider.getPosition();
        // Two equal positions in a row mean a pause, and x above 2 rules out one at the first
        // point, where x is 0.
        if (before.x > 2 && now == before)
            stoppedAt = now;
        leaving = stoppedAt.x > 2 && now != stoppedAt;
    }
    ASSERT_TRUE(leaving);
    // The direction is taken from where the spider really stopped, which need not be exactly (3,
    // 0, 1).
    const Vec3f wanted = (Vec3f(3, 3, 1) - stoppedAt).normalized();
    const Vec3f forward = spider.getOrient().transformYAxis();
    EXPECT_NEAR(forward.x, wanted.x, 1e-3f);
    EXPECT_NEAR(forward.y, wanted.y, 1e-3f);
    EXPECT_NEAR(spider.getOrient().transformZAxis().z, 1, 1e-4f);
}

TEST_F(SpidersTest, WithoutItsPathThereIsNoSpider) {
    Critter& spider = spawnWith("spider", "spider_type1 nowhere", {0, 0, 1});
    tick();
    EXPECT_EQ(threadCount(spider), 0);
}

}  // namespace
}  // namespace game
