/*
 * Exercises three pieces of pim behaviour in a ticking critter world: the carried form's control,
 * the "waitForBite" mission and the walk to a deploy locator. Each fixture defines species and
 * lays a floor, and a spawned critter's control is swapped for the one under test. The tests then
 * place critters or set buttons, advance time with tick() and read back states, positions or the
 * dispatcher's threads. A mission counts as running while its dispatcher still has a thread.
 */
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/world/Coords.h"
#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterInit.h"
#include "main/framework/GameController.h"
#include "main/framework/GameFeatures.h"
#include "main/player/PimMissions.h"
#include "main/player/PimPackControl.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace game {
namespace {

/// The carried form on her own, facing +y and so looking along -y, with a stranger to place around her.
class PimPackTest : public support::CritterWorldTest {
protected:
    PimPackTest() {
        defineSpecies(R"(
            species = {
                pimpack = {resourceName = "hench", baseCollisionRadius = 0.3, solid = false},
                hench = {resourceName = "hench", baseCollisionRadius = 0.3},
            })");
        addFloor();
        pim = &spawn("pimpack", {0, 0, 5});
        // Takes ownership of the control spawn() gave her, which is deleted when the constructor
        // ends, after the new one is in place.
        std::unique_ptr<CritterControl> previous(pim->getControl());
        pim->setControl(nullptr);
        control = makePimPackControl(pim);
        pim->setControl(control);
        tick();
    }

    /// A critter `distance` from her at `degrees` off the way she looks, at her height.
    Critter& stranger(float degrees, float distance) {
        // Degrees become radians, and zero lies along -y: 30 degrees at distance 6 gives (3, -5.2,
        // 5), while 180 puts the stranger on the +y side.
        const float angle = degrees * 0.017453292f;
        return spawn("hench", {distance * std::sin(angle), -distance * std::cos(angle), 5});
    }

    Critter* pim = nullptr;
    PimPackControl* control = nullptr;
};

TEST_F(PimPackTest, SeesOnlyWhatLiesStrictlyWithinTheAngleBehindHer) {
    struct Case {
        float degrees;
        bool seen;
    };
    // The limit is pi/4, 45 degrees, so 44 and 46 bracket it, and -44 shows that the side does not
    // matter.
    for (const Case& c : {Case{0, true}, Case{44, true}, Case{-44, true}, Case{46, false}, Case{180, false}}) {
        Critter& other = stranger(c.degrees, 3);
        EXPECT_EQ(control->isInView(&other, kesh::kPi / 4), c.seen) << c.degrees;
        other.destroyThing();
        tick();
    }
}

TEST_F(PimPackTest, HidesFromAStrangerBehindHer) {
    tick(3);
    EXPECT_EQ(control->getState(), kCSIdle);
    stranger(30, 6);
    tick(3);
    EXPECT_EQ(control->perceiveThreat(), 1);
    EXPECT_EQ(control->getState(), kCSPimPackHide);
}

TEST_F(PimPackTest, AStrangerInFrontOfHerIsNoThreat) {
    stranger(120, 3);
    tick(5);
    EXPECT_EQ(control->perceiveThreat(), 0);
    EXPECT_EQ(control->getState(), kCSIdle);
}

TEST_F(PimPackTest, FidgetsBetweenFiveAndTenSecondsAndReturnsToTheIdle) {
    const int ticksPerSecond = static_cast<int>(control->tickRate());
    // -1 stands for no fidget seen, which fails the lower bound below. The index counts from 0, so
    // a fidget on the nth tick is stored as n - 1; hence the tick taken off that bound.
    int firstFidget = -1;
    for (int each = 0; each < 11 * ticksPerSecond && firstFidget < 0; ++each) {
        tick();
        if (control->getState() == kCSFidget)
            firstFidget = each;
    }
    ASSERT_GE(firstFidget, 5 * ticksPerSecond - 1);
    EXPECT_LE(firstFidget, 10 * ticksPerSecond + 1);
    tick(ticksPerSecond);
    EXPECT_EQ(control->getState(), kCSIdle);
}

TEST_F(PimPackTest, HeldOutOfTheWorldWhileCarriedAndBackWhenTheMissionEnds) {
    Critter& walker = spawn("hench", {3, 0, 1});
    {
        // The mission is not ticked: its constructor must take the walker out of the world and its
        // destructor, at the closing brace, must put it back.
        PimMission holder(&walker, pim);
        EXPECT_EQ(walker.alpha, 0);
        EXPECT_FALSE(walker.solid);
        EXPECT_FALSE(walker.hasAnyFeature(feature::kCritter));
    }
    EXPECT_EQ(walker.alpha, 1);
    EXPECT_TRUE(walker.solid);
    EXPECT_TRUE(walker.hasAnyFeature(feature::kCritter));
}

/// "waitForBite" on a plain dispatch of a critter whose "attack" lasts half a second.
class PimWaitForBiteTest : public support::CritterWorldTest {
protected:
    PimWaitForBiteTest() {
        defineSpecies(R"(species = {hench = {resourceName = "hench", baseCollisionRadius = 0.3}})");
        addFloor();
        biter = &spawn("hench", {0, 0, 1});
        std::unique_ptr<CritterControl> previous(biter->getControl());
        dispatch = new AIDispatch;
        biter->setControl(dispatch);
        CritterInit init;
        // waiting() takes any thread as the mission's, so the dispatch has to start without
        // missions of its own.
        init.missions = "none";
        dispatch->initCritter(biter, init);
        getGameController() = {};
        kesh::Dispatcher::ScopedSpawn scope(&dispatch->getDispatcher());
        AIDispatch::findMissionFactory("waitForBite")(dispatch, "");
    }
    ~PimWaitForBiteTest() override { getGameController() = {}; }

    bool waiting() const { return !dispatch->getDispatcher().getThreads().empty(); }
    static void attack(bool down) {
        getGameController().buttons[BUTTON_ATTACK] = down ? 1.0f : 0.0f;
        // Letting go also clears the acknowledged flag, or the next press could still count as
        // used up.
        if (!down)
            getGameController().acknowledged[BUTTON_ATTACK] = false;
    }

    Critter* biter = nullptr;
    AIDispatch* dispatch = nullptr;
};

TEST_F(PimWaitForBiteTest, WaitsForAPressThenBitesAndEndsEvenWithTheButtonHeld) {
    tick(30);
    EXPECT_TRUE(waiting());
    attack(true);
    // Two bites of half a second take about 30 ticks, so tick 10 falls in the first and tick 50,
    // checked below, lies well past both.
    tick(10);
    EXPECT_TRUE(waiting()) << "the two bites play first";
    tick(40);
    EXPECT_FALSE(waiting());
}

TEST_F(PimWaitForBiteTest, ASecondPressDuringTheBitesStillEndsIt) {
    attack(true);
    // The button goes up for one tick and down again by tick 6, while the first bite, some 15
    // ticks long, is still playing.
    tick(5);
    attack(false);
    tick();
    attack(true);
    tick(80);
    EXPECT_FALSE(waiting());
}

/// The deploy walk on a plain dispatch, over a floor, towards the locator "spot" of the level.
class PimDeployWalkTest : public support::CritterWorldTest {
protected:
    PimDeployWalkTest() {
        vorn::initNodesModule();
        disc.load(R"(file:graph{name = "level", {"transform", "spot", translate = {3, 1, 0}}})");
        sim.levelGraph = new vorn::NodeGraph(&gameScheduler, 9);
        // EXPECT and not ASSERT, because a fatal assertion returns from its function in a way that
        // a constructor does not allow.
        EXPECT_TRUE(sim.levelGraph->init(vorn::findResource<plim::NodeGraphResource>("level"), nullptr, {}, nullptr,
                                         sim.highPriAllocator));
        defineSpecies(R"(species = {walker = {resourceName = "hench", baseCollisionRadius = 0.3, walkSpeed = 2,
                                              walkAnimSpeed = 2}})");
        addFloor();
    }

    /// A walker a little above the floor, on a dispatch that runs nothing but the deploy walk to `locator`.
    AIDispatch& deploy(Critter& walker, const char* locator) {
        auto* control = new AIDispatch;
        std::unique_ptr<CritterControl> previous(walker.getControl());
        walker.setControl(control);
        CritterInit init;
        init.missions = "none";
        control->initCritter(&walker, init);
        const kesh::Dispatcher::ScopedSpawn scope(&control->getDispatcher());
        makePlayerMissionDeployPim(control, locator);
        return *control;
    }
};

TEST_F(PimDeployWalkTest, OnceSheStandsSheWalksToHerLocatorAndStaysThereWithTheMission) {
    Critter& walker = spawn("walker", {0, 0, 1.5f});
    AIDispatch& control = deploy(walker, "spot");
    // Spawned at 1.5, she is still above the floor after one tick and must not have set off.
    tick();
    EXPECT_EQ(walker.getAnimId(), critteranim::Idle);
    // From (0, 0) to (3, 1) is about 3.16 units, or 1.6 s at speed 2; 120 ticks are four seconds,
    // which leaves time to land first.
    tick(120);
    EXPECT_NEAR((walker.getPosition().xy() - kesh::Vec2f{3, 1}).length(), 0, 0.25f);
    tick(30);
    EXPECT_NEAR((walker.getPosition().xy() - kesh::Vec2f{3, 1}).length(), 0, 0.25f) << "and she stays";
    EXPECT_FALSE(control.getDispatcher().getThreads().empty()) << "the walk never ends by itself";
}

TEST_F(PimDeployWalkTest, WithoutItsLocatorTheWalkGoesToTheOrigin) {
    Critter& walker = spawn("walker", {2, -2, 1.5f});
    deploy(walker, "nowhere");
    tick(120);
    EXPECT_NEAR(walker.getPosition().xy().length(), 0, 0.25f);
}

}  // namespace
}  // namespace game
