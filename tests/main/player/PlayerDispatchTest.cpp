#include "main/player/PlayerDispatch.h"
#include "main/critter/Critter.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/framework/Globals.h"
#include "main/player/SquadController.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

/// Pim in charge on a floor, with health to spare, after she has settled.
class PlayerDispatchTest : public support::CritterWorldTest {
protected:
    PlayerDispatchTest() {
        defineSpecies(R"(
            playerspecies = {tobrek = "tobrek", maren = "maren", pim = "pim", pimpack = "pimpack"}
            species = {
                tobrek = {resourceName = "hench", baseCollisionRadius = 0.5},
                maren = {resourceName = "hench", baseCollisionRadius = 0.5},
                pim = {resourceName = "hench", baseCollisionRadius = 0.4},
                pimpack = {resourceName = "hench", baseCollisionRadius = 0.3, solid = false},
            })");
        addFloor();
        party.init(nullptr, kSlotPim, 0);
        globals.maxGroupHealth = 200;
        globals.setGroupHealth(200);
        tick(30);
        rest = pim().getPosition();
    }
    ~PlayerDispatchTest() override { party.uninit(); }

    Critter& pim() const { return *party.getPlayer(kSlotPim); }
    void hit(const kesh::Vec3f& from, int amount, const kesh::Vec3f& direction = kesh::Vec3f::zero) {
        pim().onMessage(WendleDamageMessage(nullptr, from, amount, DamageType::Melee, direction));
    }

    SquadController party;
    kesh::Vec3f rest;
};

TEST_F(PlayerDispatchTest, ABlowWithoutADirectionThrowsHerAwayFromWhereItLanded) {
    ASSERT_NE(dynamic_cast<PlayerDispatch*>(pim().getControl()), nullptr);
    hit(rest + kesh::Vec3f{2, 0, 0}, 3);
    EXPECT_FLOAT_EQ(globals.getGroupHealth(), 197);
    tick(20);
    const kesh::Vec3f moved = pim().getPosition() - rest;
    EXPECT_LT(moved.x, -0.2f) << "away from the blow, along -x";
    EXPECT_NEAR(moved.y, 0, 1e-3f);
}

TEST_F(PlayerDispatchTest, OnlyOverwhelmingDamageGetsThroughSafetyAndNothingComesOfNone) {
    struct Case {
        int amount;
        bool invulnerable;
        float health;
    };
    for (const Case& c : {Case{0, false, 200}, Case{3, true, 200}, Case{99, true, 200}, Case{100, true, 100}}) {
        globals.setGroupHealth(200);
        pim().invulnerable = c.invulnerable;
        hit(rest + kesh::Vec3f{2, 0, 0}, c.amount, {-1, 0, 0});
        EXPECT_FLOAT_EQ(globals.getGroupHealth(), c.health) << c.amount;
    }
}

}  // namespace
}  // namespace game
