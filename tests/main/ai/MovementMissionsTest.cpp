/*
 * Runs movement missions on a spawned guard and checks where it ends up, which animation it plays
 * and when its mission thread is gone. A test hands the mission to the guard's dispatch, as a
 * script string or by a direct call inside a ScopedSpawn block, then advances the world with tick
 * and reads the result. The world runs at thirty ticks a second, so the tick counts stand for the
 * time that a mission should take.
 */
#include "main/ai/MovementMissions.h"

#include "elem/kesh/math/Scalar.h"
#include "elem/kesh/task/Dispatcher.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/world/Coords.h"
#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/Species.h"
#include "support/game/GuardWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

using namespace critteranim;

class MovementMissionsTest : public GuardWorldTest {
protected:
    void SetUp() override {
        defineSpecies(R"(species = {guard = {resourceName = "guard", baseCollisionRadius = 0.5, turnSpeed = 180}})");
        addFloor(0);
    }

    /// A level graph with the locator "spot" at (4, 0, 0), turned a quarter round to the left.
    void placeSpot() {
        // The walking test builds its expected place and heading from this same (4, 0) and quarter
        // turn, so both must change together.
        disc.load(R"(file:graph{name = "level", {"transform", "place", translate = {4, 0, 0},
                                                 rotate = {0, 0, math.pi / 2}, {"locator", "spot"}}})");
        sim.levelGraph = new vorn::NodeGraph(&gameScheduler, 9);
        ASSERT_TRUE(sim.levelGraph->init(vorn::findResource<plim::NodeGraphResource>("level"), nullptr, {}, nullptr,
                                         sim.highPriAllocator));
        tick(2);
    }

    static float headingOf(const Critter& critter) { return vorn::coords::heading(critter.getOrient()); }
};

TEST_F(MovementMissionsTest, GoToLocatorWalksToTheLocatorAndComesToFaceItsWay) {
    placeSpot();
    Critter& guard = spawnWith("guard", nullptr, {0, 0, 1});
    dispatchOf(guard).spawnMissions("go_to_locator spot walk orient");
    tick();
    EXPECT_EQ(guard.getAnimId(), Walk);
    // Four units at the walk speed of 1 take four seconds.
    tick(110);
    // After 111 ticks, 3.7 s, the guard is still on its way; the next 20 bring it to about 4.4 s,
    // past the walk and the turn at its end.
    EXPECT_EQ(threadCount(guard), 1);
    tick(20);
    EXPECT_EQ(threadCount(guard), 0);
    const kesh::Vec3f at = guard.getPosition();
    // Only x and y count, because the guard's position is above the floor on which the locator
    // lies.
    EXPECT_LE((at.xy() - kesh::Vec2f{4, 0}).length(), 0.1f);
    const float spotHeading = vorn::coords::heading(kesh::Quat4f::fromAxisAngle(kesh::Vec3f::unitZ, kesh::kHalfPi));
    EXPECT_NEAR(kesh::wrapAngle(headingOf(guard) - spotHeading), 0, 1e-3f);
}

TEST_F(MovementMissionsTest, AJumpToAPointRisesOverItLandsAndPlaysTheLanding) {
    Critter& guard = spawnWith("guard", nullptr, {0, 0, 1});
    // The guard spawns at a height of 1 and needs these ticks to settle, since the target and the
    // peak are both measured from the height read next.
    tick(5);
    const float ground = guard.getPosition().z;
    AIDispatch& dispatch = dispatchOf(guard);
    {
        kesh::Dispatcher::ScopedSpawn scope(&dispatch.getDispatcher());
        // The position is the body's centre, so taking off its radius puts the target on the
        // floor.
        jumpToPointMission(&dispatch, {3, 0, ground - guard.bodyZRadius()});
    }
    tick();
    EXPECT_EQ(guard.getAnimId(), Jump);
    // The jump lasts as long as its one-second animation and clears the point by 2: it leaves at 12 a second
    // upwards, 5 along, and falls at 40, so that it peaks 1.8 up after 0.3 s and is down at x = 3 after 0.6 s.
    float highest = ground;
    int airborne = 0;
    // The cap of 30 makes a jump that does not end fail the checks below instead of hanging the
    // test.
    for (int i = 0; i < 30 && guard.getAnimId() == Jump; ++i) {
        tick();
        highest = std::max(highest, guard.getPosition().z);
        ++airborne;
    }
    EXPECT_NEAR(highest - ground, 1.8f, 0.2f);
    EXPECT_NEAR(airborne, 18, 2);
    EXPECT_EQ(guard.getAnimId(), Jumpland);
    EXPECT_GE(guard.getPosition().x, 2.9f);
    EXPECT_EQ(dispatch.getVelocity().z, 0);
    tick(35);
    EXPECT_EQ(threadCount(guard), 0) << "the landing is waited for";
}

TEST_F(MovementMissionsTest, ADeferredResizeWaitsUntilTheMissionGoes) {
    for (bool deferred : {false, true}) {
        Critter& guard = spawnWith("guard", nullptr, {0, 0, 1});
        // A reference into the species, not a copy: the mission changes the shape that the species
        // holds.
        Popsicle& shape = guard.getSpecies().popsicle;
        const Popsicle before = shape;
        Popsicle small = before;
        small.size = before.size * 0.5f;
        AIDispatch& dispatch = dispatchOf(guard);
        {
            kesh::Dispatcher::ScopedSpawn scope(&dispatch.getDispatcher());
            resizePopsicleMission(&dispatch, small, deferred);
            // Spawned second, the turn lies on top and runs first, so the resize has to wait for
            // it in both passes.
            turnToHeadingMission(&dispatch, headingOf(guard) + kesh::kPi);
        }
        tick();
        EXPECT_EQ(shape.size, before.size) << "beneath the turn it has not run, deferred " << deferred;
        tick(40);
        EXPECT_EQ(threadCount(guard), 0);
        EXPECT_EQ(shape.size, small.size) << "deferred " << deferred;
        // Without this the second pass would take the halved size as its starting point and halve
        // it again.
        shape = before;
        removeCritters();
    }
}

}  // namespace
}  // namespace game
