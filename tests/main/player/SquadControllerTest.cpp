/*
 * Checks who leads, who follows and which control each child holds as the party is set up,
 * switched and taken apart. A test initialises the controller with a leading slot and a mask of
 * companions, then reads the roles back through features, species flags and the simulation's own
 * pointers. Other tests cover which critters count as party members, how the current controller is
 * found and how children walk to a signalled point.
 */
#include "main/player/SquadController.h"
#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/Species.h"
#include "main/framework/GameFeatures.h"
#include "main/levels/GameLevel.h"
#include "main/player/ActionTester.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class SquadControllerTest : public support::CritterWorldTest {
protected:
    // The party is left uninitialised because the tests need different leaders and masks. The
    // destructor's uninit therefore also has to cope with a party that was not set up, or that a
    // test has already taken down.
    SquadControllerTest() {
        defineWholeParty();
        addFloor();
    }
    ~SquadControllerTest() override { party.uninit(); }

    // The two role checks exclude each other: a follower has the follower feature and an
    // invulnerable species, a leader has neither. Both answer false for null, so an empty slot
    // fails the check without a crash.
    bool isFollower(const Critter* child) const {
        return child && child->hasAnyFeature(feature::kFollowers) && !child->hasAnyFeature(feature::kPlayer) &&
               child->getSpecies().invulnerable;
    }
    // Besides the features, the simulation's active player and focus must point at the same child,
    // so a switch that updates just some of them is caught.
    bool isLeader(const Critter* child) const {
        return child && child->hasAnyFeature(feature::kPlayer) && !child->hasAnyFeature(feature::kFollowers) &&
               !child->getSpecies().invulnerable && sim.activePlayer == child && sim.playerFocus == child;
    }

    SquadController party;
};

TEST_F(SquadControllerTest, AnOlderChildLeadsAndPimRidesRatherThanWalks) {
    // Pim is asked for in the mask but does not come back in the valid one: with an older child
    // leading, that slot stays empty and a separate carried critter takes its place.
    party.init(nullptr, kSlotTobrek, slotBit(kSlotPim) | slotBit(kSlotMaren));
    EXPECT_EQ(party.getValidMask(), slotBit(kSlotTobrek) | slotBit(kSlotMaren));
    EXPECT_EQ(party.getPlayer(kSlotPim), nullptr);
    Critter* tobrek = party.getPlayer(kSlotTobrek);
    Critter* maren = party.getPlayer(kSlotMaren);
    EXPECT_TRUE(isLeader(tobrek));
    EXPECT_TRUE(isFollower(maren));
    ASSERT_NE(party.getFollowerControl(), nullptr);
    EXPECT_EQ(maren->getControl(), party.getFollowerControl());
    EXPECT_EQ(party.getSecondFollowerControl(), nullptr);
    EXPECT_TRUE(tobrek->hasAnyFeature(feature::kTobrek | feature::kEveryone | feature::kCritter));
    EXPECT_STREQ(party.getActivePlayerAsString(), "tobrek");

    // Pim rides on Maren's back, out of collisions and critter queries, whoever leads.
    Critter* carried = party.getPackCritter();
    ASSERT_NE(carried, nullptr);
    EXPECT_FALSE(carried->solid);
    EXPECT_FALSE(carried->hasAnyFeature(feature::kCritter));
    EXPECT_TRUE(party.isQuarrell(carried));
    // The carried critter is compared after a few ticks, once it has been moved along with its
    // bearer.
    tick(5);
    EXPECT_LT((carried->getPosition() - maren->getPosition()).xy().length(), 0.5f);
    EXPECT_GT(carried->getPosition().z, maren->getPosition().z) << "on her spine, above her middle";
}

TEST_F(SquadControllerTest, WithPimInChargeBothOlderChildrenFollow) {
    party.init(nullptr, kSlotPim, slotBit(kSlotTobrek) | slotBit(kSlotMaren));
    // The three walking children fill the lowest three bits, so 0x7 means that all of them are
    // valid.
    EXPECT_EQ(party.getValidMask(), 0x7u);
    EXPECT_TRUE(isLeader(party.getPlayer(kSlotPim)));
    EXPECT_TRUE(isFollower(party.getPlayer(kSlotMaren)));
    EXPECT_TRUE(isFollower(party.getPlayer(kSlotTobrek)));
    EXPECT_EQ(party.getPlayer(kSlotMaren)->getControl(), party.getFollowerControl());
    // With two followers Maren gets the first control and Tobrek the second, whichever order the
    // mask was put together in.
    EXPECT_EQ(party.getPlayer(kSlotTobrek)->getControl(), party.getSecondFollowerControl());
}

TEST_F(SquadControllerTest, ASwitchLeavesNoChildWithAnEndedControl) {
    // Slot 3 is valid but in no role while Tobrek leads: its control must go with the others.
    party.init(nullptr, kSlotTobrek, slotBit(kSlotMaren) | slotBit(kSlotPimSlider));
    Critter* slider = party.getPlayer(kSlotPimSlider);
    ASSERT_NE(slider, nullptr);
    // The switches take the slider through both cases: first it has no role, then it leads, and
    // when Tobrek takes over it has none again. At that point its control pointer must be null,
    // while Maren follows and the second follower control is empty.
    party.switchToPlayer(kSlotMaren, false);
    EXPECT_TRUE(isLeader(party.getPlayer(kSlotMaren)));
    EXPECT_TRUE(isFollower(party.getPlayer(kSlotTobrek)));
    EXPECT_EQ(party.getPlayer(kSlotTobrek)->getControl(), party.getFollowerControl());
    party.switchToPlayer(kSlotPimSlider, false);
    party.switchToPlayer(kSlotTobrek, false);
    EXPECT_EQ(slider->getControl(), nullptr);
    EXPECT_EQ(party.getSecondFollowerControl(), nullptr);
    tick(3);
    // Each child deletes what it still has; under the sanitizer a stale control would show here.
    slider->destroyThing();
    party.getPlayer(kSlotMaren)->destroyThing();
    tick();
    // The controller must drop a destroyed child and its follower control by itself, so that no
    // caller gets a dangling pointer.
    EXPECT_EQ(party.getPlayer(kSlotMaren), nullptr);
    EXPECT_EQ(party.getFollowerControl(), nullptr);
}

TEST_F(SquadControllerTest, ASwitchToAnInvalidSlotIsIgnored) {
    // An empty mask leaves Maren as the single valid slot, so there is no follower control and
    // Tobrek's slot is refused.
    party.init(nullptr, kSlotMaren, 0);
    AIDispatch* before = party.getFollowerControl();
    party.switchToPlayer(kSlotTobrek, false);
    EXPECT_EQ(party.getActiveSlot(), kSlotMaren);
    EXPECT_EQ(before, nullptr);
    EXPECT_TRUE(isLeader(party.getPlayer(kSlotMaren)));
}

TEST_F(SquadControllerTest, QuarrellsAreTheChildrenAndTheCarriedForm) {
    party.init(nullptr, kSlotMaren, slotBit(kSlotTobrek));
    EXPECT_TRUE(party.isQuarrell(party.getPlayer(kSlotMaren)));
    EXPECT_TRUE(party.isQuarrell(party.getPlayer(kSlotTobrek)));
    EXPECT_FALSE(party.isQuarrell(nullptr));
    Critter& stranger = spawn("pim", {5, 5, 1});
    stranger.setFeatures(feature::kCritter);
    // The stranger has Pim's species but is not in the party, so the species alone does not count.
    // The pack feature does, even on a critter the controller did not make.
    EXPECT_FALSE(party.isQuarrell(&stranger));
    stranger.setFeatures(feature::kCritter | feature::kPimPack);
    EXPECT_TRUE(party.isQuarrell(&stranger));
}

TEST_F(SquadControllerTest, OnlyTheChildrenArePlayableAndOnlyAnOlderChildDeploys) {
    party.init(nullptr, kSlotPim, slotBit(kSlotTobrek) | slotBit(kSlotMaren));
    Critter& stranger = spawn("pim", {5, 5, 1});
    stranger.setFeatures(feature::kCritter);
    for (int slot : {kSlotPim, kSlotTobrek, kSlotMaren})
        EXPECT_TRUE(isPlayableChild(party.getPlayer(slot))) << slot;
    EXPECT_FALSE(isPlayableChild(&stranger));
    EXPECT_FALSE(isPlayableChild(nullptr));

    DeployTester deploy;
    // The tested critter stays the same throughout; the answer changes with the leader, so it is
    // the active child that decides.
    EXPECT_FALSE(deploy.actionTest(&stranger));
    party.switchToPlayer(kSlotMaren, false);
    EXPECT_TRUE(deploy.actionTest(&stranger));
    party.switchToPlayer(kSlotTobrek, false);
    EXPECT_TRUE(deploy.actionTest(&stranger));
}

TEST_F(SquadControllerTest, TheControllerIsFoundOnlyWhileItLives) {
    EXPECT_EQ(SquadController::getController(), &party);
    {
        auto* other = new SquadController;
        EXPECT_EQ(SquadController::getController(), other);
        // Deleting the newer controller clears the registration and does not bring back the
        // fixture's, although that one is still alive.
        delete other;
    }
    EXPECT_EQ(SquadController::getController(), nullptr);
}

TEST_F(SquadControllerTest, AWalkToAPointMovesTheChildrenOfItsMaskThereOnFoot) {
    GameLevel level("levels/test");
    party.init(&level, kSlotMaren, slotBit(kSlotTobrek));
    Critter& maren = *party.getPlayer(kSlotMaren);
    Critter& tobrek = *party.getPlayer(kSlotTobrek);
    maren.warp({0, 0, 1}, {0, 0, 0, 1}, nullptr);
    tobrek.warp({2, 0, 1}, {0, 0, 0, 1}, nullptr);
    tick(30);

    // The mask picks children by their role feature, so here the follower alone is sent. The
    // point's z of 0 is floor level, and the checks compare x and y.
    party.signalWalkToPoint(feature::kFollowers, {2, 6, 0}, -1);
    tick();
    EXPECT_EQ(tobrek.getAnimId(), critteranim::Walk);
    EXPECT_NE(maren.getAnimId(), critteranim::Walk) << "she is not of the mask";
    // Six units at the walk speed of 1.
    tick(200);
    EXPECT_LT((tobrek.getPosition().xy() - kesh::Vec2f{2, 6}).length(), 0.15f);
    EXPECT_LT((maren.getPosition().xy() - kesh::Vec2f{0, 0}).length(), 0.05f);

    party.signalWalkToPoint(feature::kPlayer, {0, 3, 0}, -1);
    // Three units at the same speed take 90 of these ticks.
    tick(120);
    EXPECT_LT((maren.getPosition().xy() - kesh::Vec2f{0, 3}).length(), 0.15f) << "her player dispatch walks her";
    // The level is a local that dies before the fixture's destructor runs, so the party has to let
    // go of it here.
    party.uninit();
}

}  // namespace
}  // namespace game
