/*
 * Checks platforms that break under blows, with their kinds defined in a Lua table.
 * Breakable::init reads the table, a level graph then names a kind for each platform, and damage
 * messages are sent straight to the platform. A broken platform is looked for after a tick, when
 * its node should no longer hold one.
 */
#include "main/objects/Breakable.h"

#include "main/critter/WendleDamageMessage.h"
#include "main/framework/Globals.h"
#include "support/game/ObjectsTest.h"

namespace game {
namespace {

class BreakableTest : public ObjectsTest {
protected:
    // Runs the Lua before init, which reads the table. The two long names differ only in their
    // thirtieth character.
    BreakableTest() {
        lua.run(R"(breakables = {
            crate = {hitpoints = 3, ignoreDamageType1 = 2, fxBreakName = "splinters"},
            jar = {},
            heart = {hitpoints = 1, healthAmount = 4},
            cake = {},
            [string.rep("v", 29) .. "a"] = {hitpoints = 5},
            [string.rep("v", 29) .. "b"] = {hitpoints = 5},
        })");
        Breakable::init();
    }
    // The kinds are shared static state. One test has already called uninit itself, so a second
    // call must do no harm.
    ~BreakableTest() override { Breakable::uninit(); }

    void hit(const std::string& name, int amount, DamageType type) {
        platform(name).onMessage(WendleDamageMessage(&attacker, {}, amount, type, {}));
    }

    Toucher attacker{feature::kTobrek};
};

TEST_F(BreakableTest, BlowsOfIgnoredTypesDoNotCountButABrokenOneBreaksOnAnyBlow) {
    start(R"({"platform", "crate", type = "luabreakable", custom = {wendleBreakable = "crate"}})");
    auto& crate = platform<Breakable>("crate");
    EXPECT_TRUE(crate.hasAnyFeature(feature::kLookAtMe));
    // Bopper is the type 2 that the crate ignores. Of its 3 hit points the next blow takes 2, and
    // the last blow takes the one left.
    hit("crate", 2, DamageType::Bopper);
    EXPECT_EQ(crate.getHitPoints(), 3);
    hit("crate", 2, DamageType::Unspecified);
    EXPECT_EQ(crate.getHitPoints(), 1) << "type 0 is never ignored";
    hit("crate", 1, DamageType::Melee);
    tick();
    EXPECT_EQ(node<vorn::PlatformNode>("crate").getPlatform(), nullptr) << "broken and deleted";
}

TEST_F(BreakableTest, AKindWithoutHitpointsBreaksOnTheFirstBlow) {
    start(R"({"platform", "jar", type = "luabreakable", custom = {wendleBreakable = "jar"}})");
    hit("jar", 1, DamageType::Shot);
    tick();
    EXPECT_EQ(node<vorn::PlatformNode>("jar").getPlatform(), nullptr);
}

TEST_F(BreakableTest, AnUnknownKindIsAnUnbreakableTarget) {
    start(R"({"platform", "rock", type = "luabreakable", custom = {wendleBreakable = "rock"}},
             {"platform", "pot", type = "healthbreakable", custom = {wendleBreakable = "pot"}})");
    // The cast is on a pointer, so another class gives null instead of throwing.
    EXPECT_EQ(dynamic_cast<Breakable*>(&platform("rock")), nullptr);
    EXPECT_TRUE(platform("rock").hasAnyFeature(feature::kLookAtMe));
    EXPECT_FALSE(platform("pot").hasAnyFeature(feature::kLookAtMe));
    hit("rock", 100, DamageType::Melee);
    tick();
    EXPECT_NE(node<vorn::PlatformNode>("rock").getPlatform(), nullptr);
}

TEST_F(BreakableTest, HealthBreakablesGiveTheirAmountOrTen) {
    start(R"({"platform", "heart", type = "healthbreakable", custom = {wendleBreakable = "heart"}},
             {"platform", "cake", type = "healthbreakable", custom = {wendleBreakable = "cake"}})");
    globals.setGroupHealth(1);
    hit("heart", 1, DamageType::Melee);
    EXPECT_EQ(globals.getGroupHealth(), 5);
    // Health may be below zero and is not raised to zero first: -20 and the default 10 make -10.
    globals.setGroupHealth(-20);
    hit("cake", 1, DamageType::Melee);
    EXPECT_EQ(globals.getGroupHealth(), -10);
}

TEST_F(BreakableTest, NamesCountToTwentyNineCharactersAndUninitForgetsThem) {
    const std::string stem(29, 'v');
    const std::string longer = stem + "zzz";
    // No key equals the bare stem, so finding it shows that stored names are cut to 29 characters;
    // the longer name shows the same for the one asked for.
    ASSERT_NE(Breakable::find(stem.c_str()), nullptr);
    EXPECT_EQ(Breakable::find(longer.c_str()), Breakable::find(stem.c_str()));
    ASSERT_NE(Breakable::find("crate"), nullptr);
    EXPECT_EQ(Breakable::find("crate")->fxBreakName, "splinters");
    EXPECT_EQ(Breakable::find("crate")->ignoreDamageTypes[0], 2);
    Breakable::uninit();
    EXPECT_EQ(Breakable::find("crate"), nullptr);
}

}  // namespace
}  // namespace game
