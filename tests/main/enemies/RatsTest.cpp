/*
 * Tests the rats: boid patrols that bite or panic, hidden rats, path walkers, and the kitchen and
 * cellar rats of the rat level. Species come from one Lua table and missions from the spawn words,
 * after which tests tick the world and read damage, state or position. Bite distance, rat list,
 * frame count and level controller are shared globals, so the fixtures reset them around each
 * test. Path rats also need the controller to gather the level's paths and holes before they are
 * spawned.
 */
#include "main/enemies/Rats.h"

#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/world/Coords.h"
#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/framework/FrameClock.h"
#include "main/minigames/RatLevel.h"
#include "support/game/GuardWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using kesh::Vec3f;

// The species differ in what the tests tell apart: "rat" does 2 damage and the others 1, only
// "bigbite" sets a biteDistance, and only "scaredy" has a panic distance and time.
constexpr char kSpecies[] = R"(species = {
    rat = {resourceName = "guard", specialAI = "rat", baseCollisionRadius = 0.3, walkSpeed = 2, runSpeed = 4,
           walkAnimSpeed = 2, runAnimSpeed = 4, turnSpeed = 360, awareness = 3, damage = 2, hitPoints = 3},
    bigbite = {resourceName = "guard", specialAI = "rat", baseCollisionRadius = 0.3, walkSpeed = 2, runSpeed = 4,
               turnSpeed = 360, damage = 1, biteDistance = 3},
    scaredy = {resourceName = "guard", specialAI = "rat", baseCollisionRadius = 0.3, walkSpeed = 2, runSpeed = 4,
               turnSpeed = 360, damage = 1, panicDistance = 3, panicTime = 1},
    kid = {resourceName = "guard", baseCollisionRadius = 0.4},
})";

// Rats share their bite distance and list across the program: each test starts them afresh.
class RatsTest : public GuardWorldTest {
protected:
    void SetUp() override {
        s_rat = {};
        defineSpecies(kSpecies);
        addFloor(0);
    }
    // The controller pointer is cleared here, while the controller it names still exists, since a
    // derived fixture's members die after TearDown. Critters go before the level they stand in.
    void TearDown() override {
        g_ratctrl = nullptr;
        gFrameCount = 0;
        removeCritters();
        unloadLevel();
    }

    /// The rat's mission at the bottom of its first thread.
    template <class Mission>
    static Mission& missionOf(Critter& rat) {
        // Takes the first thread, so the rat must have one, and follows the frames down from the
        // top to the last. The cast to a reference throws if that frame is some other mission.
        kesh::DispatchFrame* frame = dispatchOf(rat).getDispatcher().getThreads().begin()->getTopFrame();
        while (frame->getFrameBelow())
            frame = frame->getFrameBelow();
        return dynamic_cast<Mission&>(*frame);
    }

    // Called before each tick, because the rat moves: it holds the child at a fixed distance along
    // x whatever the rat does.
    void keepChildBeside(Critter& child, Critter& rat, float distance) {
        child.warp(rat.getPosition() + Vec3f(distance, 0, 0), child.getOrient(), nullptr);
    }
};

TEST_F(RatsTest, ARatBitesOnceAndThenLeavesThePlayerAloneForItsPause) {
    Critter& rat = spawnWith("rat", "rat_patrol", {0, 0, 1});
    Critter& child = spawnChild({1, 0, 1});
    // -1 stands for "not yet"; the loop ends early once the second bite is seen.
    int firstBite = -1, secondBite = -1;
    for (int t = 0; t < 400 && secondBite < 0; ++t) {
        keepChildBeside(child, rat, 1);
        tick();
        if (firstBite < 0 && childDamage().size() == 1)
            firstBite = t;
        if (childDamage().size() == 2)
            secondBite = t;
    }
    ASSERT_GE(firstBite, 0);
    EXPECT_EQ(childDamage().front(), 2) << "the species' damage";
    ASSERT_GE(secondBite, 0) << "the pause ends";
    // The bite's animation (a second, 30 ticks) and then 180 ticks of pause.
    EXPECT_GE(secondBite - firstBite, 180 + 29);
    EXPECT_LE(secondBite - firstBite, 180 + 40);
}

TEST_F(RatsTest, EveryRatBitesFromTheDistanceOfTheFirstRatsSpecies) {
    // 20 units off, it can't reach the child; it is there to be the first rat and so set the
    // shared distance to 3.
    spawnWith("bigbite", "rat_patrol", {-20, 0, 1});
    Critter& rat = spawnWith("rat", "rat_patrol", {0, 0, 1});
    EXPECT_FLOAT_EQ(s_rat.biteDistance, 3);
    Critter& child = spawnChild({2.5f, 0, 1});
    for (int t = 0; t < 10 && childDamage().empty(); ++t) {
        keepChildBeside(child, rat, 2.5f);
        tick();
    }
    // The 2 shows who bit: the near rat does 2 damage, "bigbite" 1. The near rat's species names
    // no bite distance, yet it reached 2.5 units.
    EXPECT_EQ(childDamage(), std::vector<int>{2});
}

TEST_F(RatsTest, AScaredyRatFleesForItsPanicTimeAndStillBitesWithinReach) {
    Critter& rat = spawnWith("scaredy", "scaredy_rat_patrol", {0, 0, 1});
    Critter& child = spawnChild({2.5f, 0, 1});
    tick();
    const auto& boid = *LinkedListMember<RatBoidMission>::first();
    EXPECT_EQ(boid.getState(), RatBoidMission::State::Panic);
    // With her far away, nothing but the panic time keeps the rat fleeing.
    child.warp({50, 0, 1}, child.getOrient(), nullptr);
    tick(10);
    EXPECT_GT(boid.getSpeed(), 4.5f) << "it runs at its panic speed, 5, beyond its running speed";
    EXPECT_EQ(boid.getState(), RatBoidMission::State::Panic);
    // 11 ticks had passed since the spawn; these make 36, beyond the 30 of a panicTime of 1.
    tick(25);
    EXPECT_NE(boid.getState(), RatBoidMission::State::Panic) << "a second later";

    // An idling rat looks up only once its idle has played.
    for (int t = 0; t < 40 && boid.getState() != RatBoidMission::State::Panic; ++t) {
        keepChildBeside(child, rat, 2.5f);
        tick();
    }
    ASSERT_EQ(boid.getState(), RatBoidMission::State::Panic);
    // Now 1 unit away instead of 2.5, which takes her from panic distance into biting reach.
    for (int t = 0; t < 10 && childDamage().empty(); ++t) {
        keepChildBeside(child, rat, 1);
        tick();
    }
    EXPECT_EQ(childDamage(), std::vector<int>{1});
}

TEST_F(RatsTest, WithTheirAIOffBoidRatsStandStill) {
    // Set before the rat is spawned, so its mission never gets beyond its Start state.
    s_dbgRatDisableAI.set(1);
    Critter& rat = spawnWith("rat", "rat_patrol", {0, 0, 1});
    spawnChild({1, 0, 1});
    tick(30);
    // The switch is shared by the whole program, so it is put back as soon as the ticks are done.
    s_dbgRatDisableAI.set(0);
    EXPECT_EQ(rat.getPosition().xy(), kesh::Vec2f(0, 0));
    EXPECT_TRUE(childDamage().empty());
    EXPECT_EQ(LinkedListMember<RatBoidMission>::first()->getState(), RatBoidMission::State::Start);
}

TEST_F(RatsTest, ARatUndrawnForLongerThan120FramesStopsItsCritterUntilItIsDrawnAgain) {
    Critter& rat = spawnWith("rat", "rat_patrol", {0, 0, 1});
    tick();
    const auto& boid = *LinkedListMember<RatBoidMission>::first();
    // The rat counts as last drawn at frame 0, so the gap is exactly 120 here and becomes too long
    // only at 121.
    gFrameCount = 120;
    tick();
    EXPECT_FALSE(boid.isHidden()) << "120 frames is not yet too long";
    gFrameCount = 121;
    tick();
    EXPECT_TRUE(boid.isHidden());
    EXPECT_FALSE(rat.isScheduled());
    // Further ticks must not wake it: its mission goes on watching the frame count while the
    // critter is stopped.
    tick(3);
    EXPECT_FALSE(rat.isScheduled());
    gFrameCount = 0;  // as though drawn just now
    tick();
    EXPECT_FALSE(boid.isHidden());
    EXPECT_TRUE(rat.isScheduled());
}

TEST_F(RatsTest, ASquashPlaysTheSquashAndDefeatsTheRatWhileOtherBlowsHurtIt) {
    Critter& rat = spawnWith("rat", "rat_patrol", {0, 0, 1});
    tick();
    // One of its 3 hit points, hence the 2 expected below.
    rat.onMessage(WendleDamageMessage(nullptr, rat.getPosition(), 1, DamageType::Melee, {}, 7));
    tick(60);  // past the hurt, during which it takes no more blows
    EXPECT_EQ(rat.getHealth(), 2);

    // The rat is destroyed in the loop below, so its end has to be watched through a weak pointer.
    kesh::WeakPtr<Critter> alive = &rat;
    rat.onMessage(WendleDamageMessage(nullptr, rat.getPosition(), 1, DamageType::Squash, {}));
    tick();
    EXPECT_EQ(rat.getAnimId(), critteranim::find("defeat_squash"));
    for (int t = 0; t < 300 && alive; ++t)
        tick();
    EXPECT_FALSE(alive) << "defeated once the squash has played";
}

TEST_F(RatsTest, AHiddenRatAppearsOneUnitBehindTheCameraFacingAwayElseAtItsCentreFacingAwayFromThePlayer) {
    setupGrid({"000000", "000000", "000000"});
    TestPath territory("den", {{0, 2, 1}, {10, 2, 1}});  // centre (5, 2), radius 5
    placeCamera({5, 4, 2});                              // looking along +y
    Critter& hidden = spawnWith("rat", "rat_hidden_patrol den", {1, 1, 1});
    // The camera is at y = 4 looking along +y, so one unit behind it is (5, 3), which is 1 from
    // the centre and inside the territory.
    EXPECT_NEAR(hidden.getPosition().x, 5, 1e-4f);
    EXPECT_NEAR(hidden.getPosition().y, 3, 1e-4f);
    EXPECT_NEAR(vorn::coords::heading(hidden.getOrient()), kesh::kPi, 1e-4f) << "along -y, away from the camera";

    // One unit behind would now be y = 29, 27 from the centre against a radius of 5. The rat takes
    // the centre at y = 2 instead and, with the child at y = 0, faces +y.
    placeCamera({5, 30, 2});  // the spot behind it lies outside the territory
    spawnChild({5, 0, 1});
    Critter& placed = spawnWith("rat", "rat_hidden_patrol den", {1, 1, 1});
    EXPECT_NEAR(placed.getPosition().x, 5, 1e-4f);
    EXPECT_NEAR(placed.getOrigin().y, 2, 1e-4f);
    EXPECT_NEAR(vorn::coords::heading(placed.getOrient()), 0, 1e-4f) << "facing away from her";
    // The territory is a local and dies before TearDown runs, so the rats that use it are removed
    // here.
    removeCritters();
}

TEST_F(RatsTest, ThePatrolRatWalksItsPathBesideItsTouchTest) {
    TestPath path("run", {{0, 0, 1}, {4, 0, 1}});
    Critter& rat = spawnWith("rat", "pim_rat_patrol run", {0, 0, 1});
    tick();
    EXPECT_EQ(threadCount(rat), 3) << "the touch test, the control, and the walk that the control forks";
    // Four seconds, enough for the 4 unit path at a walkSpeed of 2.
    tick(120);
    EXPECT_GT(rat.getPosition().x, 1);
    Critter& lost = spawnWith("rat", "pim_rat_patrol nowhere", {0, 0, 1});
    tick();
    EXPECT_EQ(threadCount(lost), 0);
    removeCritters();
}

class PathRatTest : public RatsTest {
protected:
    void SetUp() override {
        // The base comes first, as it clears the shared rat state and defines the species; its
        // TearDown also clears the pointer set below.
        RatsTest::SetUp();
        g_ratctrl = &controller;
    }

    /// Paths outlive the rats that run them.
    TestPath& addPath(const char* name, std::vector<Vec3f> points) {
        return *paths.emplace_back(std::make_unique<TestPath>(name, std::move(points)));
    }

    // Held by pointer, so the references that addPath returns stay good while the vector grows.
    std::vector<std::unique_ptr<TestPath>> paths;
    RatMissionController controller;
};

TEST_F(PathRatTest, APathRatAppearsAtPointOneOfItsPathRunsItAndStartsOverAtTheEnd) {
    addPath("ratpath_1", {{0, 10, 1}, {0, 12, 1}, {0, 14, 1}});
    TestPath& mine = addPath("ratpath_2", {{0, 0, 1}, {2, 0, 1}, {6, 0, 1}});
    // The paths must exist by now, since this is when the controller collects them.
    controller.gather(sim);
    Critter& rat = spawnWith("rat", "rat_kitchen 2 2", {-5, -5, 1});
    tick();
    // Spawned far off at (-5, -5), the rat has been moved to its path's point with index 1, (2, 0,
    // 1), not to the first point at x = 0.
    EXPECT_EQ(rat.getPosition(), Vec3f(2, 0, 1));
    const auto& mission = missionOf<Rat_KitchenMission>(rat);
    EXPECT_EQ(mission.getPath(), &mine);

    float farthest = 0;
    bool backAtTheStart = false;
    for (int t = 0; t < 600 && !backAtTheStart; ++t) {
        tick();
        farthest = std::max(farthest, rat.getPosition().x);
        // The far end must come first, as the rat stands at this point already. An exact match
        // fits only a rat that is placed there, not one that runs by.
        backAtTheStart = farthest > 5.5f && rat.getPosition() == Vec3f(2, 0, 1);
    }
    EXPECT_TRUE(backAtTheStart);
    EXPECT_LT(std::abs(rat.getPosition().y), 1);
}

TEST_F(PathRatTest, AKitchenRatRunsToAHoleWhenThePlayerComesNearEvenWithinBitingReach) {
    setupGrid({"00000000", "00000000", "00000000", "00000000"});
    disc.load(R"(file:graph{name = "level", {"transform", "hole_1", translate = {14, 6, 0}}})");
    // The level graph holds the transform "hole_1", from which the controller learns of the hole,
    // so it is built and ticked before gather.
    sim.levelGraph = new vorn::NodeGraph(&gameScheduler, 9);
    ASSERT_TRUE(sim.levelGraph->init(vorn::findResource<plim::NodeGraphResource>("level"), nullptr, {}, nullptr,
                                     sim.highPriAllocator));
    addPath("ratpath_1", {{1, 1, 1}, {2, 1, 1}, {12, 1, 1}});
    tick();
    controller.gather(sim);
    ASSERT_EQ(controller.getHoles().size(), 1u);

    Critter& rat = spawnWith("rat", "rat_kitchen", {0, 0, 1});
    tick();
    Critter& child = spawnChild(rat.getPosition() + Vec3f(1, 0, 0));
    const auto& mission = missionOf<Rat_KitchenMission>(rat);
    // After its start pause it notices her, looks up through "idle_1" and picks the hole.
    for (int t = 0; t < 120 && mission.getHole() == Vec3f(); ++t) {
        keepChildBeside(child, rat, 1);
        tick();
    }
    EXPECT_EQ(mission.getHole(), Vec3f(14, 6, 0));
    // Once the hole is picked she is moved away, so the rest of the run is not owed to her staying
    // beside it.
    child.warp({0, 7, 1}, child.getOrient(), nullptr);
    bool reached = false;
    for (int t = 0; t < 300 && !reached; ++t) {
        tick();
        // Measured in the plane, because the hole lies at height 0 and the rat's position is above
        // the floor.
        reached = (rat.getPosition() - Vec3f(14, 6, 0)).xy().length() < 0.5f;
    }
    EXPECT_TRUE(reached);
    // Covers the whole test, including the ticks in which she was held only 1 unit away.
    EXPECT_TRUE(childDamage().empty()) << "a kitchen rat does not bite";
}

TEST_F(PathRatTest, APathRatEndsWithoutTheRatLevelOrAPathToRun) {
    Critter& lost = spawnWith("rat", "rat_kitchen", {0, 0, 1});
    tick();
    EXPECT_EQ(threadCount(lost), 0) << "no path in the level";

    // A path rat starts at the point with index 1, which a path of a single point does not have.
    addPath("ratpath_1", {{0, 0, 1}});
    controller.gather(sim);
    Critter& stubbed = spawnWith("rat", "rat_cellar", {0, 0, 1});
    tick();
    EXPECT_EQ(threadCount(stubbed), 0) << "one point is no path";

    // Paths are still gathered at this point, so the missing controller alone ends the third rat.
    g_ratctrl = nullptr;
    Critter& alone = spawnWith("rat", "rat_kitchen", {0, 0, 1});
    tick();
    EXPECT_EQ(threadCount(alone), 0);
}

TEST_F(PathRatTest, ACellarRatBitesThePlayerInReachOnceInItsPause) {
    // The last leg is 27 units long; at a runSpeed of 4 the 200 ticks cover less than that, so the
    // rat does not start over during the test.
    addPath("ratpath_1", {{0, 0, 1}, {1, 0, 1}, {3, 0, 1}, {30, 0, 1}});
    controller.gather(sim);
    Critter& rat = spawnWith("rat", "rat_cellar", {0, 0, 1});
    Critter& child = spawnChild({0, 5, 1});
    tick();
    for (int t = 0; t < 200; ++t) {
        keepChildBeside(child, rat, 1);
        tick();
    }
    // She stays in reach throughout, so the single entry shows the pause holding back a second
    // bite.
    EXPECT_EQ(childDamage(), std::vector<int>{2});
}

}  // namespace
}  // namespace game
