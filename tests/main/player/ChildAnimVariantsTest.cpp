/*
 * Checks how a child's control replaces a requested animation with a variant for holding a weapon
 * or standing on stilts, and what it plays when the body has no such variant. The fixture
 * describes a body with a chosen set of animations, and child() puts one child under the party's
 * control. playedFor() then asks the control for an animation and reads what the critter really
 * plays.
 */
#include "main/ai/AIBase.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/framework/GameFeatures.h"
#include "main/items/InventionData.h"
#include "main/player/NewPlayerControl.h"
#include "main/player/PlayerDispatch.h"
#include "main/player/SquadController.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

/// The older children on a body with holding variants of the walk and the hurt, and a stilt hurt, but no holding stilt
/// hurt.
class ChildAnimVariantsTest : public support::CritterWorldTest {
protected:
    ChildAnimVariantsTest() {
        // The gaps in this list matter as much as its entries: with no holding run, no holding
        // idle and no stilt hurt that also holds, the fallbacks can be tested.
        describeHolder({"idle", "walk", "walk_holding", "run", "ouch", "ouch_holding", "stilt_ouch"});
        lua.run(R"(inventions = {inhaler = {}, bopper = {}})");
        InventionData::init();
        defineSpecies(R"(
            playerspecies = {tobrek = "tobrek", maren = "maren", pim = "pim"}
            species = {
                tobrek = {resourceName = "holder", baseCollisionRadius = 0.5},
                maren = {resourceName = "holder", baseCollisionRadius = 0.5},
            })");
        addFloor();
    }
    ~ChildAnimVariantsTest() override { party.uninit(); }

    // Makes the child of this slot the whole party, with an empty mask for companions, and gives
    // it five ticks above the floor to settle.
    Critter& child(int slot) {
        party.init(nullptr, slot, 0);
        Critter& found = *party.getPlayer(slot);
        found.warp({0, 0, 1}, {0, 0, 0, 1}, nullptr);
        tick(5);
        return found;
    }
    // The party's active control is a dispatch, and the control that picks variants sits inside it
    // as subControl.
    NewPlayerControl& control() const {
        return *dynamic_cast<NewPlayerControl*>(dynamic_cast<PlayerDispatch&>(*party.getActiveControl()).subControl);
    }
    /// What the body plays when the control is asked for `anim`.
    int playedFor(int anim) {
        // The request goes to the control and not to the critter, because the choice of variant is
        // made on the way between them.
        control().setAnim(anim, kPlayLoop);
        return party.getActivePlayer()->getAnimId();
    }

    SquadController party;
};

TEST_F(ChildAnimVariantsTest, TobrekWalksWithTheHoldingVariantWhileHeHoldsAWeapon) {
    Critter& tobrek = child(kSlotTobrek);
    EXPECT_EQ(playedFor(critteranim::Walk), critteranim::Walk);
    tobrek.activateInvention("bopper");
    ASSERT_TRUE(tobrek.isHolding("bopper"));
    EXPECT_EQ(playedFor(critteranim::Walk), critteranim::WalkHolding);
    EXPECT_EQ(playedFor(critteranim::Run), critteranim::Run) << "a species without the holding run runs plainly";
}

TEST_F(ChildAnimVariantsTest, OnStiltsMarenTakesTheStiltVariantAndKeepsItWhenNoneAlsoHolds) {
    Critter& maren = child(kSlotMaren);
    // Adding the bit to the present features keeps the others that the child already has.
    maren.setFeatures(maren.getFeatures() | feature::kMarenStilts);
    const int stiltOuch = playedFor(critteranim::Ouch);
    EXPECT_EQ(critteranim::info(stiltOuch).name, "stilt_ouch");
    maren.activateInvention("inhaler");
    ASSERT_TRUE(maren.isHolding("inhaler"));
    EXPECT_EQ(playedFor(critteranim::Ouch), stiltOuch) << "no holding stilt hurt: the best variant found";
    maren.setFeatures(maren.getFeatures() & ~feature::kMarenStilts);
    // With the stilt bit gone and the inhaler still in her hand, the same request now finds the
    // holding variant.
    EXPECT_EQ(playedFor(critteranim::Ouch), critteranim::find("ouch_holding"));
    EXPECT_EQ(playedFor(critteranim::Idle), critteranim::Idle) << "nor is there a holding idle";
}

}  // namespace
}  // namespace game
