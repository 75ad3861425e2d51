// What the characters and the enemy kit take from the party controller.
#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/nav/Cell.h"
#include "main/nav/Mesh.h"
#include "main/player/SquadController.h"
#include "support/game/GuardWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

using kesh::Vec3f;

// An ouchVelocity of 4 over an ouchFlightTime of 0.2 s gives a slide of about 0.8 before friction
// ends it, clear of the 0.5 that the test asks for.
constexpr char kSpecies[] = R"(
playerspecies = {tobrek = "tobrek", maren = "maren", pim = "pim"}
species = {
    tobrek = {resourceName = "hench", baseCollisionRadius = 0.5},
    maren = {resourceName = "hench", baseCollisionRadius = 0.5},
    pim = {resourceName = "hench", baseCollisionRadius = 0.4},
    henchguard = {resourceName = "guard", specialAI = "henchman", baseCollisionRadius = 0.5, hitPoints = 3,
                  ouchVelocity = 4, ouchFlightTime = 0.2, frictionDecc = 40},
})";

class PartyTest : public GuardWorldTest {
protected:
    void SetUp() override {
        defineSpecies(kSpecies);
        addFloor(0);
    }
    void TearDown() override {
        // The party lets go of its players before the critters are removed; the loop over the
        // leaders keeps the same order.
        party.uninit();
        removeCritters();
    }

    SquadController party;
};

TEST_F(PartyTest, TheHurtSlideFollowsTheLeadersFacingButGoesStraightUpFromPim) {
    for (const int leader : {int{kSlotMaren}, int{kSlotPim}}) {
        SCOPED_TRACE(leader);
        // Tobrek follows in both passes, so the leader is the one thing that differs between them.
        party.init(nullptr, leader, slotBit(kSlotTobrek));
        const Critter* child = party.getActivePlayer();
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->isControlledChild());
        EXPECT_TRUE(child->isChild());

        Critter& henchman = spawnWith("henchguard", nullptr, {6, 6, 1});
        EXPECT_FALSE(henchman.isChild());
        tick(5);
        const Vec3f before = henchman.getPosition();
        // The blow names no sender and passes an empty direction, so neither can account for the
        // way the henchman slides: that has to come from the leader.
        henchman.onMessage(WendleDamageMessage(nullptr, before, 1, DamageType::Melee, {}, 1));
        float highest = before.z;
        for (int i = 0; i < 20; ++i) {
            tick();
            // The peak is kept tick by tick, because the henchman may be down again when the loop
            // ends.
            highest = std::max(highest, henchman.getPosition().z);
        }
        const kesh::Vec2f slid = henchman.getPosition().xy() - before.xy();
        if (leader == kSlotPim) {
            EXPECT_LT(slid.length(), 0.01f);
            EXPECT_GT(highest, before.z + 0.1f);
        } else {
            const kesh::Vec2f facing = child->getOrient().transformYAxis().xy();
            // This has to hold before the normalizing below, as a slide of almost no length has no
            // usable direction.
            ASSERT_GT(slid.length(), 0.5f);
            EXPECT_NEAR(slid.normalized().x, facing.normalized().x, 1e-3f);
            EXPECT_NEAR(slid.normalized().y, facing.normalized().y, 1e-3f);
        }
        party.uninit();
        removeCritters();
    }
}

TEST_F(PartyTest, TheOlderChildWhoFollowsMayStayInTheKindOfCellThatItIsIn) {
    // One floor cell and, beside it, an unsafe one.
    setupGrid({"03"});
    party.init(nullptr, kSlotTobrek, slotBit(kSlotMaren));
    Critter& maren = *party.getPlayer(kSlotMaren);
    Critter& henchman = spawnWith("henchguard", nullptr, {3, 1, 1});
    for (Critter* critter : {&maren, &henchman}) {
        // Both critters go through the same steps at the same place. The henchman is the control,
        // showing that the extra cell type is not given to everyone.
        critter->warp({3, 1, 1}, critter->getOrient(), nullptr);
        critter->enableNavigation(nav::maskOf(nav::CellType::Floor));
        nav::CellSearch search;
        // The mask with all bits set lets the search accept the unsafe cell, which the Floor mask
        // given just above would rule out.
        search.start({3, 1, 0}, ~nav::TypeMask{0}, 10);
        search.searchSomeCells(100);
        critter->setCurrentNavCell(search);
        ASSERT_NE(critter->navCell, nullptr);
        ASSERT_EQ(critter->navCell->getType(), nav::CellType::Unsafe);
    }
    // Maren was allowed Floor alone; Unsafe is added because she stands in such a cell. The
    // henchman in the same cell keeps the bare Floor mask.
    EXPECT_EQ(maren.getNavAttributes(), nav::maskOf(nav::CellType::Floor) | nav::maskOf(nav::CellType::Unsafe));
    EXPECT_EQ(henchman.getNavAttributes(), nav::maskOf(nav::CellType::Floor));
}

}  // namespace
}  // namespace game
