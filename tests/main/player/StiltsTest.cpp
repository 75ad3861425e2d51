/*
 * Puts a child straight into one stilt or invention state, runs a few ticks and checks the state,
 * animation, stick speed or held thing that comes out. Transitions and blows are applied at once
 * by the fixture's helpers, so ticks are spent on the behaviour being tested. Tick counts matter
 * here: they are set to fall inside an animation, just past its end, or around a limit on time
 * without ground.
 */
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Coords.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/framework/GameController.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/Globals.h"
#include "main/player/CritterStateControl.h"
#include "main/player/NewPlayerControl.h"
#include "main/player/PlayerDispatch.h"
#include "main/player/PlayerStateId.h"
#include "main/player/SquadController.h"
#include "main/player/StiltStates.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

/// Maren under the pad on a floor, put on her stilts by the test.
class StiltsTest : public support::CritterWorldTest {
protected:
    // She leads alone, so no follower can get in her way. Health starts full because the blow
    // tests compare against the maximum.
    StiltsTest() {
        defineOlderChildren();
        addFloor();
        party.init(nullptr, kSlotMaren, 0);
        maren().warp({0, 0, 1}, {0, 0, 0, 1}, nullptr);
        tick(60);
        globals.setGroupHealth(globals.maxGroupHealth);
    }
    ~StiltsTest() override {
        pad() = {};
        party.uninit();
    }

    Critter& maren() const { return *party.getPlayer(kSlotMaren); }
    int animAfter(int ticks) {
        tick(ticks);
        return maren().getAnimId();
    }
    static kesh::ControllerState& pad() { return getGameController(); }
    // The reference cast throws if the active control is not a PlayerDispatch. The static cast
    // takes for granted that the sub-control is a NewPlayerControl, so the helper is for an
    // initialised party under player control.
    NewPlayerControl& control() const {
        return *static_cast<NewPlayerControl*>(dynamic_cast<PlayerDispatch&>(*party.getActiveControl()).subControl);
    }
    int state() const { return control().getState(); }
    // Changes the state at once, without waiting for a tick, so a test can hit her or read her
    // state on the next line.
    void enter(int id) { control().handleTransition(TransitionType::Replace, id, nullptr); }
    void hit(int amount) {
        const WendleDamageMessage blow(nullptr, maren().getPosition(), amount, DamageType::Melee, {1, 0, 0});
        control().queueMessage(CSDamageMessage(&maren(), blow));
        control().processMessageQueue();
    }

    SquadController party;
};

TEST_F(StiltsTest, OnStiltsAHalfPushDoesNotStartAStep) {
    enter(kCSStiltsIdle);
    // 0.45 is well over the usual dead zone of 0.15, so it is the stilt idle that holds it back.
    // The walk must then restore the usual value, or light pushes would go on being ignored.
    pad().mainStick = {0, 0.45f};
    tick(10);
    EXPECT_EQ(state(), kCSStiltsIdle);
    pad().mainStick = {0, 1};
    tick(3);
    EXPECT_EQ(state(), kCSStiltsWalk);
    EXPECT_EQ(control().mainStick().deadZone, 0.15f) << "the walk has the usual dead zone back";
}

TEST_F(StiltsTest, ReversingTheStickStillStepsForward) {
    enter(kCSStiltsIdle);
    tick(2);
    pad().mainStick = {0, -1};
    tick(3);
    ASSERT_EQ(state(), kCSStiltsWalk);
    EXPECT_EQ(maren().getAnimId(), critteranim::StiltStepRight);
}

TEST_F(StiltsTest, AStiltWalkThatLosesTheGroundForMoreThanFifteenTicksFalls) {
    // Even in free fall from 60 up at a gravity of 40 she needs about 1.7 seconds, or 52 ticks, to
    // come down, so no ground turns up within the 40 ticks of the loop.
    maren().warp({0, 0, 60}, {0, 0, 0, 1}, nullptr);
    enter(kCSStiltsWalk);
    pad().mainStick = {0, 1};
    int ticks = 0;
    while (state() == kCSStiltsWalk && ticks < 40) {
        tick();
        ++ticks;
    }
    EXPECT_EQ(state(), kCSFall);
    // More than fifteen means the sixteenth tick at the earliest; the upper bound leaves two ticks
    // for the change itself.
    EXPECT_GE(ticks, 16);
    EXPECT_LE(ticks, 18);
}

TEST_F(StiltsTest, AHitOnStiltsLeadsToTheStiltHurtEvenWhenItEndsTheParty) {
    for (const int id : {kCSStiltsIdle, kCSStiltsWalk}) {
        // Refilled on every round, because the first blow would otherwise lower the health that
        // the second is measured from.
        globals.setGroupHealth(globals.maxGroupHealth);
        enter(id);
        hit(3);
        EXPECT_EQ(state(), kCSStiltsOuch) << id;
        EXPECT_EQ(globals.getGroupHealth(), globals.maxGroupHealth - 3);
    }
    enter(kCSStiltsIdle);
    hit(static_cast<int>(globals.maxGroupHealth));
    EXPECT_EQ(state(), kCSStiltsOuch);
    EXPECT_EQ(globals.getGroupHealth(), 0);
}

TEST_F(StiltsTest, AskingToStepOffMidWalkFinishesTheStepFirst) {
    // The set is replaced as a whole, so the stilt feature is added to what she already has.
    maren().setFeatures(maren().getFeatures() | feature::kMarenStilts);
    enter(kCSStiltsWalk);
    pad().mainStick = {0, 1};
    tick(2);
    // The refusal still has an effect: it clears the stilt feature, while the walk goes on to
    // finish its step.
    EXPECT_FALSE(control().verifyTransition(kCSStiltsDeactivate));
    EXPECT_FALSE(maren().hasAnyFeature(feature::kMarenStilts));
    EXPECT_EQ(state(), kCSStiltsWalk);
}

TEST_F(StiltsTest, ClimbingOnWhileRunningSlidesToAStopFirst) {
    // The throttle is set before the state is entered, so that she climbs on as if from a full
    // run.
    control().mainStick().throttle = 1;
    enter(kCSStiltsActivate);
    const kesh::Vec3f start = maren().getPosition();
    int sliding = 0;
    while (maren().getAnimId() != critteranim::StiltActivate && sliding < 40) {
        tick();
        ++sliding;
        if (maren().getAnimId() != critteranim::StiltActivate) {
            EXPECT_EQ(maren().getAnimId(), critteranim::Skid);
        }
    }
    // 0.85 to the n falls below 0.1 at n = 15.
    EXPECT_GE(sliding, 15);
    EXPECT_LE(sliding, 16);
    // Along her facing, a tick at each share of the run speed: 5 / 30 x (0.85 + ... + 0.85^15).
    EXPECT_NEAR(maren().getPosition().y - start.y, 5.0f / 30 * 0.85f * (1 - std::pow(0.85f, 15)) / 0.15f, 0.01f);
    EXPECT_EQ(control().mainStick().throttle, 0);
}

TEST_F(StiltsTest, ClimbingOnFromStandingGoesStraightToTheAnimation) {
    enter(kCSStiltsActivate);
    tick();
    EXPECT_EQ(maren().getAnimId(), critteranim::StiltActivate);
}

TEST_F(StiltsTest, LeavingTheStepOffByAnyRouteDropsTheStickSpeed) {
    enter(kCSStiltsDeactivate);
    tick();
    control().mainStick().throttle = 1;
    // The state is replaced early instead of running to its end, so the throttle has to be cleared
    // on the way out and not by the animation finishing.
    enter(kCSIdle);
    EXPECT_EQ(control().mainStick().throttle, 0);
}

TEST_F(StiltsTest, AStiltHurtPlaysItsAnimationAndStandsHerOnHerStiltsAgain) {
    enter(kCSStiltsOuch);
    EXPECT_EQ(animAfter(2), critteranim::StiltOuch);
    // The animation must still be running after 12 ticks in all and be over after 22.
    tick(10);
    EXPECT_EQ(state(), kCSStiltsOuch) << "while it plays";
    tick(10);
    EXPECT_EQ(state(), kCSStiltsIdle);
}

TEST_F(StiltsTest, PuttingAnInventionAwayWaitsForTheEndOfItsAnimation) {
    maren().activateInvention("yarn");
    ASSERT_NE(maren().getHeldThing(), nullptr);
    enter(kCSDeactivateInvention);
    EXPECT_EQ(animAfter(2), critteranim::Deactivate) << "70, as the data has it";
    tick(8);
    EXPECT_NE(maren().getHeldThing(), nullptr) << "still in her hands while the animation plays";
    tick(12);
    EXPECT_EQ(maren().getHeldThing(), nullptr);
    EXPECT_EQ(state(), kCSIdle);
}

TEST_F(StiltsTest, TakingAnInventionOutAsksTheControlOnEveryTickAndPlaysTheSameAnimation) {
    vorn::GameStateVar::set("popper_equipped", 1);
    vorn::GameStateVar::set("popper_allowed", 1);
    enter(kCSActivateInvention);
    EXPECT_EQ(animAfter(2), critteranim::Deactivate);
    EXPECT_TRUE(maren().isHolding("popper")) << "the control took it out";
    // Taking the popper away by hand shows whether the state asks again: asking once on entry
    // would leave her hands empty.
    maren().deactivateInvention();
    tick();
    EXPECT_TRUE(maren().isHolding("popper")) << "and again on the next tick of the animation";
    tick(20);
    EXPECT_EQ(state(), kCSIdle);
    // These variables are not members of the fixture, so they are put back for the tests that
    // follow.
    vorn::GameStateVar::set("popper_equipped", 0);
    vorn::GameStateVar::set("popper_allowed", 0);
}

}  // namespace
}  // namespace game
