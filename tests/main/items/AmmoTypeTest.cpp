/*
 * Checks how ammunition kinds find their shoot function by name and how weapon types are read from
 * a Lua table. The first lookup is exact and needs registerTypes() to have run; the second ignores
 * case.
 */
#include "main/items/AmmoType.h"

#include "support/World.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(AmmoTypeTest, AKindKeepsItsNumbersAndFindsItsShootByExactName) {
    const AmmoType rotten("rottenapple", 3, 1, 1);
    EXPECT_EQ(rotten.param1, 3);
    EXPECT_EQ(rotten.param2, 1);
    EXPECT_EQ(rotten.param3, 1);
    EXPECT_EQ(rotten.shoot, nullptr);
    EXPECT_EQ(AmmoType::INVALID.shoot, nullptr);
    // The function is looked up when a kind is constructed, so those made before this call have
    // none.
    AmmoType::registerTypes();
    EXPECT_EQ(AmmoType("cratedbottles", 0, 0, 0).shoot, &bottleShoot);
    EXPECT_EQ(AmmoType("Bottle", 0, 0, 0).shoot, nullptr);
    EXPECT_EQ(AmmoType("rottenapple", 3, 1, 1).shoot, nullptr);
}

class WeaponTypeTest : public support::WorldTest {};

TEST_F(WeaponTypeTest, TypesComeFromTheTableAndAreFoundWithoutRegardToCase) {
    lua.run(R"(weapon = {type = {
        lobber = {gravity = true, range = 30, speed = 15, body = "b"},
        still = {gravity = true, speed = 0},
        [3] = {speed = 1},
    }})");
    // Types from elsewhere may already be registered, so counts and indices are taken relative to
    // this. The entry with the number 3 as its key is skipped, which leaves two new ones.
    const int before = WeaponType::numTypes();
    WeaponType::init();
    const WeaponType* lobber = WeaponType::find("LOBBER");
    ASSERT_NE(lobber, nullptr);
    EXPECT_EQ(lobber->gravityScale, 20.0f);
    EXPECT_EQ(lobber->body, "b");
    EXPECT_EQ(lobber->muzzle, "");
    EXPECT_EQ(lobber->refireDelay, 30);
    EXPECT_EQ(lobber->factory, nullptr);
    EXPECT_EQ(WeaponType::find("still")->gravityScale, 0.0f);
    EXPECT_EQ(WeaponType::numTypes(), before + 2);
    EXPECT_EQ(WeaponType::get(before + 2), nullptr);
    EXPECT_EQ(WeaponType::get(-1), nullptr);
    EXPECT_EQ(WeaponType::find(nullptr), nullptr);
}

}  // namespace
}  // namespace game
