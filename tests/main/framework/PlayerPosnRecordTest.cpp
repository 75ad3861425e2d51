#include "elem/kesh/util/BitPacker.h"
#include "elem/vorn/script/SharedValue.h"
#include "main/critter/Critter.h"
#include "main/framework/Globals.h"
#include "main/nav/Mesh.h"
#include "main/player/SquadController.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class PlayerPosnRecordTest : public support::CritterWorldTest {
protected:
    PlayerPosnRecordTest() {
        defineSpecies(R"(
            playerspecies = {tobrek = "tobrek", maren = "maren", pim = "pim"}
            species = {
                tobrek = {resourceName = "hench", baseCollisionRadius = 0.5},
                maren = {resourceName = "hench", baseCollisionRadius = 0.5},
                pim = {resourceName = "hench", baseCollisionRadius = 0.4},
            })");
        loadSmallLevel();
    }

    /// Stands the child at `position`, turned by `orientation`, on the navigation mesh.
    static void place(Critter& child, const kesh::Vec3f& position, const kesh::Quat4f& orientation) {
        child.warp(position, orientation, nullptr);
        child.findCurrentNavCell();
    }

    SquadController party;
    Globals::PlayerPosnRecord record;
};

TEST_F(PlayerPosnRecordTest, TakesTheLeaderAndTheOlderPartnerWhereTheyStand) {
    party.init(nullptr, kSlotTobrek, slotBit(kSlotMaren));
    Critter& tobrek = *party.getPlayer(kSlotTobrek);
    Critter& maren = *party.getPlayer(kSlotMaren);
    const kesh::Quat4f quarterTurn{0, 0, 0.70710677f, 0.70710677f};
    place(tobrek, {-5, 3, 0}, quarterTurn);
    place(maren, {7, -7, 0}, {0, 0, 0, 1});
    record.player.flag = true;

    ASSERT_TRUE(record.set());
    EXPECT_EQ(record.activePlayer, kSlotTobrek);
    EXPECT_EQ(record.partnerPlayer, kSlotMaren);
    EXPECT_EQ(record.player.position, (kesh::Vec3f{-5, 3, 0}));
    EXPECT_EQ(record.player.orientation, quarterTurn);
    EXPECT_EQ(record.partner.position, (kesh::Vec3f{7, -7, 0}));
    // The small level has no cells; its mesh does, and the index finds the child's own again.
    EXPECT_EQ(record.player.cell, plim::CellID::INVALID);
    ASSERT_NE(tobrek.navCell, nullptr);
    ASSERT_NE(maren.navCell, tobrek.navCell);
    EXPECT_EQ(nav::Mesh::getCell(record.player.navCell), tobrek.navCell);
    EXPECT_EQ(nav::Mesh::getCell(record.partner.navCell), maren.navCell);
    EXPECT_TRUE(record.player.flag);
}

TEST_F(PlayerPosnRecordTest, PimAndALoneChildHaveNoPartner) {
    for (const int leader : {kSlotPim, kSlotMaren}) {
        SCOPED_TRACE(leader);
        // Pim's partners are never recorded, though both older children follow her.
        party.init(nullptr, leader, leader == kSlotPim ? slotBit(kSlotTobrek) | slotBit(kSlotMaren) : 0);
        record.partner.cell = plim::CellID(4);
        record.partner.navCell = 9;
        ASSERT_TRUE(record.set());
        EXPECT_EQ(record.activePlayer, leader);
        EXPECT_EQ(record.partnerPlayer, Globals::PlayerPosnRecord::kNoPlayer);
        EXPECT_EQ(record.partner.cell, plim::CellID::INVALID);
        EXPECT_EQ(record.partner.navCell, WendleTeleportSignal::kNoNavCell);
        party.uninit();
    }
}

TEST(PlayerPosnRecord, WithoutAPartyNothingChanges) {
    ASSERT_EQ(SquadController::getController(), nullptr);
    Globals::CheckPointRecord checkpoint;
    checkpoint.activePlayer = kSlotMaren;
    checkpoint.player.position = {1, 2, 3};
    checkpoint.name = "gate";
    EXPECT_FALSE(checkpoint.set("well"));
    EXPECT_EQ(checkpoint.activePlayer, kSlotMaren);
    EXPECT_EQ(checkpoint.player.position, (kesh::Vec3f{1, 2, 3}));
    EXPECT_STREQ(checkpoint.name.c_str(), "gate");
}

// Not a record, but the same small level: the mesh holds the follower back, and lets him go where the player takes
// him once nobody makes him follow. The controlled child is never held.
TEST_F(PlayerPosnRecordTest, TheMeshHoldsTheFollowerUnlessFollowingIsOff) {
    party.init(nullptr, kSlotMaren, slotBit(kSlotTobrek));
    Critter& maren = *party.getPlayer(kSlotMaren);
    Critter& tobrek = *party.getPlayer(kSlotTobrek);
    vorn::SharedValue* disable = vorn::SharedValue::findOrCreate("disableFollowing");
    // x from 0 to 2 is the wall's column, which the mesh leaves out.
    const auto intoTheWall = [](Critter& child) {
        place(child, {-1, 0, 0}, {0, 0, 0, 1});
        child.move(1.0f / 60, {1, 0, 0}, {0, 0, 0, 1});
        return child.getPosition().x;
    };
    disable->set(0.0f);
    EXPECT_LT(intoTheWall(tobrek), 0.0f);
    EXPECT_FLOAT_EQ(intoTheWall(maren), 1.0f);
    disable->set(1.0f);
    EXPECT_FLOAT_EQ(intoTheWall(tobrek), 1.0f);
    disable->set(0.0f);
}

TEST_F(PlayerPosnRecordTest, APlaceThatIsNotANumberReadsAsNoPlayer) {
    record.activePlayer = kSlotTobrek;
    record.partnerPlayer = kSlotMaren;
    record.player.position = {1, 2, 3};
    record.partner.position = {4, 5, 6};
    std::uint8_t bytes[64] = {};
    kesh::BitPacker packer(bytes, sizeof bytes);
    record.write(&packer);

    const auto readBack = [&bytes] {
        Globals::PlayerPosnRecord read;
        kesh::BitUnpacker unpacker(bytes, sizeof bytes);
        read.read(&unpacker);
        return read;
    };
    EXPECT_EQ(readBack().activePlayer, kSlotTobrek) << "a sound record";
    EXPECT_EQ(readBack().partner.position, (kesh::Vec3f{4, 5, 6}));

    // The two slot bytes, then the leader's position: x, y, z; then the orientation. 0xFFFFFFFF is a NaN; 0x7F800000
    // is infinity.
    for (const int offset : {2, 6, 14, 2 + 12 + 12}) {
        SCOPED_TRACE(offset);
        std::uint8_t saved[4];
        std::copy_n(bytes + offset, 4, saved);
        std::fill_n(bytes + offset, 4, 0xFF);
        EXPECT_FALSE(readBack().hasPlayer());
        const std::uint8_t infinity[4] = {0x7F, 0x80, 0, 0};
        std::copy_n(infinity, 4, bytes + offset);
        EXPECT_FALSE(readBack().hasPlayer());
        std::copy_n(saved, 4, bytes + offset);
    }
}

}  // namespace
}  // namespace game
