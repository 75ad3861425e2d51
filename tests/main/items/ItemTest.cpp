/*
 * Follows pickups from their creation by name, through touch, sweep and flight, to their deletion.
 * Tests hold items by weak pointers, which turn empty when the item is deleted. A pickup that
 * takes effect only queues the item, so a test purges and ticks before it expects the pointer to
 * be empty. Health and ammunition live in globals, which the fixtures set to known values first.
 */
#include "main/items/Item.h"

#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/script/SharedValue.h"
#include "elem/vorn/world/SimCollision.h"
#include "main/critter/Critter.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/Globals.h"
#include "main/items/Inventory.h"
#include "main/player/SquadController.h"
#include "support/GraphTest.h"
#include "support/game/CritterWorld.h"
#include "support/game/Dummy.h"

#include <gtest/gtest.h>

#include <array>

namespace game {
namespace {

class ItemTest : public support::GraphTest {
protected:
    // Group health starts full at 10 of 10, where a heart has nothing to heal, so tests that need
    // an effect lower it first.
    ItemTest() {
        addGraph("fx/items/health/fx_health", R"({"transform", "root"})");
        addGraph("fx/items/apple/fx_applecore", R"({"transform", "root"})");
        globals.maxGroupHealth = 10;
        globals.setGroupHealth(10);
    }
    // The count of dropped items outlives the fixture, so it is cleared to keep one test's drops
    // from counting in the next.
    ~ItemTest() override { resetDynamicItemCount(); }

    kesh::WeakPtr<Item> make(const char* name, int number = 0) {
        return createItem({1, 2, 3}, nullptr, kesh::Quat4f::identity, name, number);
    }
};

TEST_F(ItemTest, OnlyKnownKindsAreMadeAndPiecesNeedAGameLevel) {
    const kesh::WeakPtr<Item> heart = make("health");
    ASSERT_TRUE(heart);
    EXPECT_NE(dynamic_cast<HealthPickup*>(heart.get()), nullptr);
    EXPECT_TRUE(heart->hasAnyFeature(0x2));
    EXPECT_STREQ(static_cast<Pickup*>(heart.get())->pickupEffect, "fx/items/health/fx_health_poof");
    EXPECT_EQ(heart->getBooBounds(), kesh::BoundingBox::around({1, 2, 3}, 0.5f));
    EXPECT_NE(dynamic_cast<AmmoPickup*>(make("ammo apple").get()), nullptr);
    // These names give an empty pointer here because the fixture provides no game level.
    for (const char* name : {"collectible", "pimcollectible", "rubbish", "puzzle_03"})
        EXPECT_FALSE(make(name)) << name;
}

TEST_F(ItemTest, APieceNumberOutsideTheRecordIsNeverCollected) {
    using Flags = std::array<std::uint8_t, 4>;
    Flags flags{};
    // The record's four bytes hold 32 pieces, 0 to 31, so -1 and 32 are the nearest numbers
    // outside it.
    for (const int number : {-1, 32, 1000})
        markPieceCollected(flags, number);
    EXPECT_EQ(flags, Flags{});
    markPieceCollected(flags, 11);
    // Piece 11 = 1 * 8 + 3 is bit 3 of byte 1, hence 0x08 in the second byte.
    EXPECT_EQ(flags, (Flags{0, 0x08, 0, 0}));
    EXPECT_TRUE(isPieceCollected(flags, 11));
    EXPECT_FALSE(isPieceCollected(flags, -1));
    // 43 = 32 + 11 would land on the bit just set if the number were wrapped instead of
    // range-checked.
    EXPECT_FALSE(isPieceCollected(flags, 43));
}

TEST_F(ItemTest, AHeartAtFullHealthStaysAndOtherwiseHealsAndGoes) {
    const kesh::WeakPtr<Item> heart = make("health");
    // At full health the pickup is refused, so the heart is not queued and survives the tick.
    heart->onPickup(nullptr);
    tick();
    ASSERT_TRUE(heart);
    globals.setGroupHealth(5);
    heart->onPickup(nullptr);
    EXPECT_EQ(globals.getGroupHealth(), 6.0f);
    // The heart is only queued by now. The purge and the tick after it carry out the deletion.
    cleaner.purge();
    tick();
    EXPECT_FALSE(heart);
}

TEST_F(ItemTest, OnlyThePlayersMovementProbePicksAnItemUp) {
    const kesh::WeakPtr<Item> heart = make("health");
    globals.setGroupHealth(5);
    support::Dummy player({{0, 0, 0}, {1, 1, 1}});
    // Two conditions must hold together: the toucher has the player feature and the probe's flags
    // include 0x80 besides 0x10. Each of the first two messages lacks at least one, so health
    // stays at 5.
    plim::GroundType probe{.flags = 0x10};
    heart->onMessage(vorn::TouchMessage(&player, {}, &probe));  // not the player
    player.setFeatures(vorn::feature::kPlayer);
    heart->onMessage(vorn::TouchMessage(&player, {}, &probe));  // not its movement probe
    EXPECT_EQ(globals.getGroupHealth(), 5.0f);
    probe.flags = 0x90;
    heart->onMessage(vorn::TouchMessage(&player, {}, &probe));
    EXPECT_EQ(globals.getGroupHealth(), 6.0f);
}

TEST_F(ItemTest, ASweptProbeMeetsTheItemsSphereInASpaceStretchedToTheProbesHeight) {
    const kesh::WeakPtr<Item> heart = createItem({0, 0, 0}, nullptr, kesh::Quat4f::identity, "health", 0);
    vorn::MovingSphereCollisionData sweep;
    // The sweep covers 6 units, so time 0.25 puts the probe's centre at 3 - 0.25 * 6 = 1.5 in the
    // world, which the 2/3 scale turns into 1.
    sweep.worldStart = {0, 0, 3};
    sweep.worldEnd = {0, 0, -3};
    sweep.radius = 0.5f;
    sweep.verticalRadius = 1.0f;
    sweep.mask = 0x10;
    vorn::SimCollisionResult result;
    EXPECT_FALSE(heart->collideMovingSphere(sweep, &result)) << "not the player's movement probe";
    sweep.mask = 0x90;
    ASSERT_TRUE(heart->collideMovingSphere(sweep, &result));
    // Z is scaled by (0.5 + 0.5) / (0.5 + 1) = 2/3: the sweep runs from 2 to -2 and meets the item's sphere of 0.5
    // with its own of 0.5 at 1, a quarter of the way, touching it at 0.5, which is 0.75 in the world.
    EXPECT_NEAR(result.time, 0.25f, 1e-5f);
    EXPECT_NEAR(result.point.z, 0.75f, 1e-5f);
    EXPECT_NEAR(result.normal.z, 1.0f, 1e-5f);
    EXPECT_EQ(result.groundType.flags, 0x8080u);
    EXPECT_EQ(result.hitThing, heart.get());
    sweep.radius = 0;
    EXPECT_FALSE(heart->collideMovingSphere(sweep, &result)) << "a probe without a radius meets no item";
}

TEST_F(ItemTest, TheEleventhDropDeletesTheFirstEvenWhenItWaitsForThePurge) {
    const kesh::WeakPtr<Item> first = createDynamicItem({}, nullptr, kesh::Quat4f::identity, "health", 0);
    // Health has to be below the maximum, or the pickup would be refused and the heart not queued.
    globals.setGroupHealth(1);
    first->onPickup(nullptr);  // now queued for deletion by the world
    // With the first one these make ten calls, the most that leave it alive. Five of the nine name
    // no known kind, yet they count towards the limit.
    for (int i = 0; i < 9; ++i)
        createDynamicItem({}, nullptr, kesh::Quat4f::identity, i % 2 ? "health" : "nothing", 0);
    EXPECT_TRUE(first);
    createDynamicItem({}, nullptr, kesh::Quat4f::identity, "health", 0);
    // The eleventh call deletes at once, with no purge or tick in between.
    EXPECT_FALSE(first);
    tick();  // the purge must not meet it again
}

TEST_F(ItemTest, AThrownHeartFallsAndLosesItsHorizontalSpeed) {
    const kesh::WeakPtr<Item> made = make("health");
    auto* heart = static_cast<HealthPickup*>(made.get());
    heart->setDirection({1, 0, 6}, 9);
    heart->setDirection({1, 0, 6}, 9);  // thrown again before it flies: still one flight
    tick(30);
    // One second of flight, 30 ticks, brings the speed from 9 down to 3.
    EXPECT_NEAR(heart->speed, 3, 1e-3f);
    // The fall gains 1 unit a second per tick: 6 - 30 = -24. Had the second throw started a second
    // flight, the loss would be larger.
    EXPECT_NEAR(heart->direction.z, -24, 1e-3f);
    // The heart starts at x = 1 and still moves at 3 when the second ends, so it has covered more
    // than 3 units.
    EXPECT_GT(heart->getCellPosition().x, 1 + 3);
}

TEST_F(ItemTest, AThrownHeartBouncesOffTheFloorWithAThirdOfItsFall) {
    const support::Dummy floor({{-5, -5, -1}, {5, 5, 0}});
    const kesh::WeakPtr<Item> made = createItem({0, 0, 1}, nullptr, kesh::Quat4f::identity, "health", 0);
    auto* heart = static_cast<HealthPickup*>(made.get());
    // No direction and no speed: the heart is simply let go, so its fall alone decides where it
    // meets the floor.
    heart->setDirection({}, 0);
    // Falling from rest, it has come down k(k - 1)/60 after k ticks, and at the eighth its sphere of 0.25 meets the
    // floor while it falls at 8 units a second.
    tick(7);
    // After seven ticks its centre is at 1 - 42/60 = 0.3, still more than its radius of 0.25 above
    // the floor.
    EXPECT_LT(heart->direction.z, 0.0f);
    tick();
    // The fall of 8 turns into a rise of 0.3 * 8 = 2.4.
    EXPECT_NEAR(heart->direction.z, 2.4f, 1e-4f);
    // The bounce happens within the eighth tick: the full fall of 56/60 is applied first, then one
    // tick of the new upward speed.
    EXPECT_NEAR(heart->getCellPosition().z, 1 - 56.0f / 60 + 2.4f / 30, 1e-4f);
}

TEST_F(ItemTest, ApplesReplaceAnotherKindOfAmmunitionOnlyForAPlayableChild) {
    lua.run("inhalables = {apple = {type = 'ammoInhalable', ammoCount = 3}}");
    globals.pickedAmmoType = "pepper";
    globals.pickedAmmoCount = 5;
    const kesh::WeakPtr<Item> apples = make("ammo apple");
    apples->onPickup(nullptr);  // nobody's child: nothing given, yet the apples go
    // Neither replaced by 3 nor raised to 8, because there is no child to receive the apples.
    EXPECT_EQ(globals.pickedAmmoCount, 5);
    cleaner.purge();
    tick();
    EXPECT_FALSE(apples);
}

/// Apples picked up by a child of the party.
class AmmoPickupTest : public support::CritterWorldTest {
protected:
    AmmoPickupTest() {
        // The species must be defined before the spawn that names it.
        defineSpecies(R"(species = {hench = {baseCollisionRadius = 0.5}})");
        child = &spawn("hench", {0, 0, 1});
        // Adds the party flag to the features the species gave, rather than overwriting them.
        child->setFeatures(child->getFeatures() | feature::kFollowers);  // one of the party
        globals.pickedAmmoType = "pepper";
        globals.pickedAmmoCount = 5;
    }
    ~AmmoPickupTest() override { resetDynamicItemCount(); }

    // Makes new apples for every call, since a pickup uses them up.
    void pickApples() {
        const kesh::WeakPtr<Item> apples = createItem({1, 2, 3}, nullptr, kesh::Quat4f::identity, "ammo apple", 0);
        // A failed assertion leaves only this helper, so the calling test goes on to its own
        // checks.
        ASSERT_TRUE(apples);
        apples->onPickup(child);
    }

    SquadController party;
    Critter* child = nullptr;
};

TEST_F(AmmoPickupTest, ApplesReplaceAnotherKindAddToTheirOwnAndGiveNothingWithoutACount) {
    lua.run("inhalables = {apple = {type = 'ammoInhalable', ammoCount = 3}}");
    pickApples();
    EXPECT_EQ(globals.pickedAmmoType, "apple");
    EXPECT_EQ(globals.pickedAmmoCount, 3) << "the kind and the count are replaced";
    pickApples();
    // The kind already matches, so 3 + 3 = 6. Only a change of kind discards the old count.
    EXPECT_EQ(globals.pickedAmmoCount, 6) << "the same kind adds up";

    // The changed table takes effect for the next apples without an init call. With a count of 0
    // even the kind is left alone, so the pepper is not lost.
    lua.run("inhalables = {apple = {type = 'ammoInhalable', ammoCount = 0}}");
    globals.pickedAmmoType = "pepper";
    globals.pickedAmmoCount = 5;
    pickApples();
    EXPECT_EQ(globals.pickedAmmoType, "pepper");
    EXPECT_EQ(globals.pickedAmmoCount, 5);
}

}  // namespace
}  // namespace game
