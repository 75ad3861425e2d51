/*
 * Checks three queries on the world: a blow that sends damage to what its shape touches, a segment
 * search for a thing with a feature, and the choice of a numbered locator by distance. Crates from
 * a node graph show a hit in their wendleWhacker attribute, which starts at -1. In the test with a
 * wall the targets are characters, and their message logs show whether damage arrived.
 */
#include "main/objects/WorldQueries.h"

#include "main/critter/Critter.h"
#include "main/critter/WendleDamageMessage.h"
#include "support/game/CritterWorld.h"
#include "support/game/MessageLog.h"
#include "support/game/ObjectsTest.h"

namespace game {
namespace {

class WorldQueriesTest : public ObjectsTest {
protected:
    /// Two unit crates that report their whacker, at x = 0 and x = 5; only the second is a push target.
    void startCrates() {
        start(R"({"transform", "a", {"platform", "crateA", type = "crate", collision = "crate",
                     custom = {wendleWhacker = -1}}},
                 {"transform", "b", translateX = 5, {"platform", "crateB", type = "pushable", collision = "crate",
                     custom = {wendleWhacker = -1}}})",
              R"(file:collision{name = "crate", surfaces = {{boxes = {{{-0.5, -0.5, 0}, {0.5, 0.5, 1}}}}}})");
    }
    vorn::Thing* crate(const char* name) { return node<vorn::PlatformNode>(name).getPlatform(); }
};

TEST_F(WorldQueriesTest, ABlowReachesWhatTheShapeTouchesButNotItsSender) {
    startCrates();
    // In its first frame the shape spans z = 0.3 to 0.7 and x = -1 to 1. That cuts through the
    // first crate, while the second begins at x = 4.5.
    DamageShape shape{
        .frames = {kesh::Mat4f::fromTranslation({0, 0, 0.5f}), kesh::Mat4f::fromTranslation({0, 0, -0.5f})},
        .box = {{-1, -1, -0.2f}, {1, 1, 0.2f}}};
    Toucher attacker(feature::kTobrek);
    damageWorld(&shape, WendleDamageMessage(&attacker, {}, 2, DamageType::Melee, {}));
    EXPECT_EQ(get("crateA.wendleWhacker"), 2);
    EXPECT_EQ(get("crateB.wendleWhacker"), -1);

    set("crateA.wendleWhacker", -1);
    // Now the crate sends the blow itself, and the attribute was reset above so that an old hit
    // can't pass for a new one.
    damageWorld(&shape, WendleDamageMessage(crate("crateA"), {}, 2, DamageType::Shot, {}));
    EXPECT_EQ(get("crateA.wendleWhacker"), -1) << "a shape that touches only its sender sends nothing";
}

TEST_F(WorldQueriesTest, ASegmentFindsTheFirstThingWithTheFeatureAndNeverTheIgnoredOne) {
    startCrates();
    // The line runs through the middle of both crates. It meets crateA first, which lacks the
    // feature, so the search has to go on past it to crateB.
    const kesh::Vec3f from{-3, 0, 0.5f}, to{8, 0, 0.5f};
    EXPECT_EQ(searchSegmentForFeature(from, to, 0x10, feature::kLookAtMe, nullptr), crate("crateB"));
    EXPECT_EQ(searchSegmentForFeature(from, to, 0x10, feature::kLookAtMe, crate("crateB")), nullptr);
    // This segment ends at x = 2, short of crateB's near face at 4.5.
    EXPECT_EQ(searchSegmentForFeature(from, {2, 0, 0.5f}, 0x10, feature::kLookAtMe, nullptr), nullptr);
}

TEST_F(WorldQueriesTest, ARandomLocatorIsFarEnoughAndAMissingOneStandsAtTheOrigin) {
    start(R"({"transform", "yard", translateX = 5, {"locator", "spot1", localPositionX = 5}},
             {"locator", "spot2", localPositionX = 20})");
    // The arguments are the name's stem, the highest number, the least distance and the point to
    // measure from. The first locator stands at 5 + 5 = 10 and is too near for 15, which leaves
    // the one at 20.
    EXPECT_EQ(getRandomLocatorNodePos("spot", 2, 15, {}), kesh::Vec3f(20, 0, 0));
    EXPECT_EQ(getRandomLocatorNodePos("spot", 2, 100, {}), kesh::Vec3f::zero);
    EXPECT_EQ(getRandomLocatorNodePos("spot", 0, 0, {1, 1, 1}), kesh::Vec3f::zero);
    EXPECT_EQ(getRandomLocatorNodePos("spot", 3, 25, {30, 0, 0}), kesh::Vec3f::zero) << "spot3, which is missing";

    bool seen[3] = {};
    for (int draw = 0; draw < 200; ++draw) {
        // Of the numbers 1 to 30 only two exist, and the other 28 count as standing at the origin,
        // 10 away from the point. The second locator is thus one of 29 candidates, hence the many
        // draws.
        const kesh::Vec3f position = getRandomLocatorNodePos("spot", 30, 5, {10, 0, 0});
        seen[position.x == 0 ? 0 : position.x == 20 ? 2 : 1] = true;
        EXPECT_NE(position.x, 10) << "the one on the point is too near";
    }
    EXPECT_TRUE(seen[0] && seen[2]);
}

class WorldDamageTest : public support::CritterWorldTest {
protected:
    WorldDamageTest() {
        defineSpecies(R"(species = {hench = {baseCollisionRadius = 0.5}})");
        loadSmallLevel();
    }
};

TEST_F(WorldDamageTest, ACharactersBlowStopsAtAWallThatStandsBetweenItAndAnotherCharacter) {
    // The small level's wall runs along y from x = 0.25 to 1.75.
    support::MessageLog *nearLog, *behindLog;
    Critter& attacker = spawn("hench", {-1, 0, 1});
    support::spawnLogged("hench", {-1, 2, 1}, nearLog);
    support::spawnLogged("hench", {3, 0, 1}, behindLog);
    // The box covers x from -3 to 5 and y from -3 to 3, so it touches both targets and only the
    // wall can keep the damage from one of them.
    DamageShape shape{.frames = {kesh::Mat4f::identity, kesh::Mat4f::identity}, .box = {{-3, -3, 0}, {5, 3, 2}}};

    damageWorld(&shape, WendleDamageMessage(&attacker, {}, 1, DamageType::Melee, {}));
    EXPECT_TRUE(nearLog->got(vorn::MessageType::Damage));
    EXPECT_FALSE(behindLog->got(vorn::MessageType::Damage));

    damageWorld(&shape, WendleDamageMessage(nullptr, {}, 1, DamageType::Melee, {}));
    EXPECT_TRUE(behindLog->got(vorn::MessageType::Damage)) << "a blow of nobody's is not stopped";
}

}  // namespace
}  // namespace game
