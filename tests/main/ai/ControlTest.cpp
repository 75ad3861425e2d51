/*
 * Checks a henchman's control by what it sees, which state and animation it is in, and whether it
 * attacks. The control's tests spawn a critter, start a control on a thread of its own and then
 * place the child, whose position decides what the control does next. Ticks give it time to react;
 * a check without one looks at what the call itself has done. The turn helper, the idle after an
 * attack and the butler's bottle are tested apart from that setup.
 */
#include "elem/vorn/world/Coords.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AirBlastMissions.h"
#include "main/ai/HenchmenAttack.h"
#include "main/ai/HenchmenControl.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/items/Invention.h"
#include "support/game/GuardWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

using namespace critteranim;
using kesh::Vec3f;

// A detectAngle is the full width of the view in degrees, so 90 sees 45 to either side. No species
// sets a detect distance, so the default holds.
constexpr char kSpecies[] = R"(species = {
    blind = {resourceName = "guard", baseCollisionRadius = 0.5, detectAngle = 0},
    allround = {resourceName = "guard", baseCollisionRadius = 0.5, detectAngle = 360},
    narrow = {resourceName = "guard", baseCollisionRadius = 0.5, detectAngle = 90},
    guard = {resourceName = "guard", baseCollisionRadius = 0.5, hitPoints = 3},
    kid = {resourceName = "hench", baseCollisionRadius = 0.5},
})";

void pushAttack(AIDispatch* dispatch) {
    dispatch->push(new HenchmenAttackMission(dispatch->getCritter()));
}

class ControlTest : public GuardWorldTest {
protected:
    void SetUp() override {
        defineSpecies(kSpecies);
        addFloor(0);
    }

    /// A control for a critter at the origin that faces along y, started on a thread of its own.
    HenchmenControl& startControl(const char* species, vorn::AIPath* path = nullptr) {
        henchman = &spawnWith(species, nullptr);
        auto* control = new HenchmenControl(path, henchman);
        dispatchOf(*henchman).spawn(control);
        return *control;
    }

    Critter* henchman = nullptr;  ///< the last one started

    static Vec3f atHeading(float degrees, float distance) {
        // The height is added after scaling, so the distance holds on the ground: heading 0 at 5
        // is (0, 5, 1), and 90 is (-5, 0, 1).
        return vorn::coords::forwardAxis(degrees * kesh::kPi / 180, 0) * distance + Vec3f(0, 0, 1);
    }
};

TEST_F(ControlTest, TheChildIsSeenWithinTheDetectDistanceAndAngle) {
    HenchmenControl& blind = startControl("blind");
    HenchmenControl& allround = startControl("allround");
    HenchmenControl& narrow = startControl("narrow");
    Critter& child = spawnChild({});
    const struct {
        Vec3f at;
        bool blind, allround, narrow;
    } cases[] = {
        {atHeading(0, 5), false, true, true},
        {atHeading(44, 5), false, true, true},
        {atHeading(-44, 5), false, true, true},
        {atHeading(46, 5), false, true, false},
        {atHeading(180, 5), false, true, false},
        {atHeading(0, 10), false, false, false},  // the default distance, 10, is out of sight
        {atHeading(0, 9.9f), false, true, true},
    };
    for (const auto& c : cases) {
        // The three henchmen share one place, so one warp serves them all, and without a tick they
        // must judge by where the child is now.
        child.warp(c.at, child.getOrient(), nullptr);
        EXPECT_EQ(blind.isPlayerVisible(), c.blind) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(allround.isPlayerVisible(), c.allround) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(narrow.isPlayerVisible(), c.narrow) << c.at.x << ", " << c.at.y;
    }
    child.warp(atHeading(0, 2), child.getOrient(), nullptr);
    child.inStealthZone = true;
    EXPECT_FALSE(allround.isPlayerVisible());
}

TEST(Turning, AHeadingTurnsTheShortWayByAtMostItsStep) {
    // From 3 to -3 the short way leads up across pi and is 2 pi - 6, about 0.283, long: a step of
    // 0.1 is taken whole, while 0.5 lands on the target without passing it.
    EXPECT_NEAR(calcTurnToHeading(3.0f, -3.0f, 0.1f), 3.1f, 1e-5f);
    EXPECT_NEAR(calcTurnToHeading(3.0f, -3.0f, 0.5f), -3.0f, 1e-5f);
    // -3.2 lies below -pi, so the result wraps to about 3.083.
    EXPECT_NEAR(calcTurnToHeading(-3.0f, 3.0f, 0.2f), -3.2f + 2 * kesh::kPi, 1e-5f);
    EXPECT_NEAR(calcTurnToHeading(0.0f, 1.0f, 0.25f), 0.25f, 1e-6f);
}

TEST_F(ControlTest, AHurtOnTheControlsThreadEndsTheAttackAndTheControlFindsItsWayBack) {
    TestPath line("line", {{0, 0, 1}, {0, 6, 1}});
    HenchmenControl& control = startControl("guard", &line);
    control.setAttackMission(pushAttack);
    // A value other than 0 lets the check below tell a reset from a counter never touched.
    control.restartCounter = 5;
    Critter& child = spawnChild({0, 8, 1});
    tick(35);  // past "detect"
    ASSERT_TRUE(henchman->attacking);
    ASSERT_EQ(control.getState(), HenchmenControl::PatrolState::FindPath);

    // The exception is dealt with inside this call, as the next checks come before any tick.
    control.getThread()->raiseException("hurt");
    EXPECT_FALSE(henchman->attacking);
    EXPECT_EQ(control.restartCounter, 0);
    EXPECT_EQ(control.getState(), HenchmenControl::PatrolState::FindPath);
    child.warp({0, 40, 1}, child.getOrient(), nullptr);
    tick();
    EXPECT_EQ(control.getState(), HenchmenControl::PatrolState::Patrol);
}

TEST_F(ControlTest, AHenchmanWithoutAPathIdlesAndStillAttacks) {
    HenchmenControl& control = startControl("guard");
    control.setAttackMission(pushAttack);
    tick(2);
    EXPECT_TRUE(AIBase::isGroupedAnim(henchman->getAnimId(), static_cast<unsigned>(AnimKind::Idle)));
    spawnChild({0, 5, 1});
    tick(35);
    EXPECT_TRUE(henchman->attacking);
}

TEST_F(ControlTest, AnAirBlastIdleAfterTheAttackPlaysTheSecondIdleFirst) {
    Critter& critter = spawnWith("guard", nullptr);
    // The mission picks its first idle by the animation it finds, so the attack must be set before
    // the mission is spawned.
    dispatchOf(critter).setAnim(Attack1, 0);
    dispatchOf(critter).spawn(new AirBlastIdleMission);
    tick();
    EXPECT_EQ(critter.getAnimId(), Idle2);
    tick(35);
    EXPECT_EQ(critter.getAnimId(), Idle1);
}

TEST_F(ControlTest, TheButlerPatrolsWithItsBottleAndShowingItAgainKeepsItsEffect) {
    // Loaded before the butler spawns, since the bottle already has its effect when spawnWith
    // returns.
    disc.load(R"(file:graph{name = "fx/breakables/bottle/fx_butlerbottle", {"transform", "root"}})");
    TestPath route("route", {{1, 1, 1}, {5, 1, 1}});
    Critter& butler = spawnWith("guard", "butler_patrol route", {1, 1, 1});
    Invention* bottle = butler.getHeldThing();
    ASSERT_NE(bottle, nullptr);
    EXPECT_STREQ(bottle->getInventionName(), "butlerbottle");
    const vorn::EffectHandle* effect = bottle->getEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->empty());
    bottle->show();
    // The same handle alone would not prove the point, as it could have been emptied; hence the
    // second check.
    EXPECT_EQ(bottle->getEffect(), effect);
    EXPECT_FALSE(effect->empty());
}

}  // namespace
}  // namespace game
