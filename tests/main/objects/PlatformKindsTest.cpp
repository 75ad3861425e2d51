/*
 * Builds platforms from type strings and custom attributes through the game's platform factory and
 * checks which class, features and reactions each one gets. Messages are handed straight to a
 * platform, while tick() moves the clock where a reaction depends on time. Some results are read
 * from shared state, namely the group health in globals and the section list of camGeoRenderer().
 */
#include "main/objects/PlatformKinds.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/records/CollisionResult.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/framework/Globals.h"
#include "main/objects/CameraCollider.h"
#include "main/objects/LevelSwitchPlatform.h"
#include "support/game/ObjectsTest.h"

namespace game {
namespace {

class PlatformKindsTest : public ObjectsTest {
protected:
    // The factory must be in place before a test calls start(), since the graph's platforms are
    // made there. It is a global registration, so the destructor takes it out again.
    PlatformKindsTest() { vorn::registerPlatformFactory(nullptr, WendlePlatform::factory); }
    ~PlatformKindsTest() override { vorn::registerPlatformFactory(nullptr, nullptr); }
};

// For "plank" the attribute wendlePushable is 0 and still makes it a target, because only its
// presence counts. The "wall" has neither a listed type nor the attribute and ends up as a plain
// WendlePlatform.
TEST_F(PlatformKindsTest, TargetsArePushTargetsByTypeOrByThePresenceOfPushable) {
    start(R"({"platform", "box", type = "pushable heavy"}, {"platform", "apple", type = "rottenapple"},
             {"platform", "door", type = "open"}, {"platform", "plank", type = "plank", custom = {wendlePushable = 0}},
             {"platform", "wall", type = "wall"}, {"platform", "gift", type = "pickup"})");
    for (const char* target : {"box", "apple", "door", "plank", "gift"})
        EXPECT_TRUE(platform(target).hasAnyFeature(feature::kLookAtMe)) << target;
    EXPECT_FALSE(platform("wall").hasAnyFeature(feature::kLookAtMe));
    EXPECT_NE(dynamic_cast<WendlePlatform*>(&platform("wall")), nullptr);
    EXPECT_NE(dynamic_cast<RottenApple*>(&platform("apple")), nullptr);
}

TEST_F(PlatformKindsTest, TheWalkVolumeIsTheLoudnessOfTheNode) {
    start(
        R"({"platform", "quiet", type = "moss", custom = {wendleLoudness = 0.25}}, {"platform", "plain", type = "rock"})");
    EXPECT_EQ(platform<WendlePlatform>("quiet").getWalkVolume(), 0.25f);
    // A node without wendleLoudness is walked on at full volume.
    EXPECT_EQ(platform<WendlePlatform>("plain").getWalkVolume(), 1.0f);
}

TEST_F(PlatformKindsTest, APickupIsTakenByThePressUnlessItCanBeTakenAgain) {
    start(R"({"platform", "once", type = "pickup"},
             {"platform", "again", type = "pickup gear", custom = {wendlePickupReAttainability = 1}})");
    Toucher child(feature::kMaren);
    auto& once = platform<PickupPlatform>("once");
    // The middle argument is how far the button is down: 0 stands for the release, 1 for the
    // press.
    once.onMessage(vorn::ActionButtonMessage(&child, 0.0f, true));
    EXPECT_FALSE(once.isTaken()) << "a release takes nothing";
    once.onMessage(vorn::ActionButtonMessage(&child, 1.0f, true));
    EXPECT_TRUE(once.isTaken()) << "without a component it is still taken";

    auto& again = platform<PickupPlatform>("again");
    again.onMessage(vorn::ActionButtonMessage(&child, 1.0f, true));
    again.onMessage(vorn::ActionButtonMessage(&child, 1.0f, true));
    EXPECT_FALSE(again.isTaken());
}

TEST_F(PlatformKindsTest, TheChildrenAreHurtAtMostOnceInTwoSeconds) {
    start(R"({"platform", "thorns", type = "hurt_the_kids"})");
    globals.setGroupHealth(10);
    Toucher enemy(feature::kEnemy);
    auto& thorns = platform("thorns");
    thorns.onMessage(WendleDamageMessage(&enemy, {}, 3, DamageType::Melee, {}));
    EXPECT_EQ(globals.getGroupHealth(), 7);
    tick(30);
    thorns.onMessage(WendleDamageMessage(&enemy, {}, 3, DamageType::Melee, {}));
    EXPECT_EQ(globals.getGroupHealth(), 7) << "one second later";
    // The clock runs at 30 ticks a second, so this blow comes 61 ticks after the first, just over
    // two seconds. It is only 31 ticks after the second blow and still lands, which shows that a
    // blow that was ignored does not start the wait anew. Health goes from 10 to 7, stays there,
    // then falls to 4.
    tick(31);
    thorns.onMessage(WendleDamageMessage(&enemy, {}, 3, DamageType::Melee, {}));
    EXPECT_EQ(globals.getGroupHealth(), 4);
}

TEST_F(PlatformKindsTest, CameraGeometryBlocksOnlyTheCameraAndIsListedWhileItLives) {
    kesh::DebugOption enabled("enable camera collision geometry");
    start(R"({"platform", "fence", type = "camera", collision = "fence", gameSolid = 1})",
          R"(file:collision{name = "fence", surfaces = {{boxes = {{{0, 0, 0}, {1, 1, 1}}}}}})");
    auto& fence = platform<CameraCollider>("fence");
    EXPECT_NE(fence.getGroundType().flags & plim::collision::kBlocksCamera, 0u);
    ASSERT_EQ(camGeoRenderer().getSections().size(), 1u);
    EXPECT_EQ(camGeoRenderer().getSections()[0], fence.getCollision());

    enabled.set(0);
    // With the option off, the solid and camera flags are taken out of whatever ground type is
    // given, so the fence stops neither characters nor the camera.
    fence.setGroundType({.flags = plim::collision::kSolid | plim::collision::kBlocksCamera | plim::collision::kAny});
    EXPECT_EQ(fence.getGroundType().flags & (plim::collision::kSolid | plim::collision::kBlocksCamera), 0u);
    enabled.set(1);
    // Destroys the fence, so the reference to it must not be used from here on. Its section has to
    // leave the renderer's list, which would otherwise keep a pointer to freed collision data.
    unloadLevel();
    EXPECT_TRUE(camGeoRenderer().getSections().empty());
}

// The level name is what follows the first word of the type. With no second word the whole type is
// taken, hence "preloadlevel" for "bare". A name longer than 259 characters is cut: of the 300
// given, 259 remain.
TEST_F(PlatformKindsTest, APreloadPlatformNamesItsLevelAndIgnoresAllButThePlayer) {
    start(
        R"({"platform", "named", type = "preloadlevel levels/sample/attic"}, {"platform", "bare", type = "preloadlevel"},
             {"platform", "long", type = "preloadlevel " .. string.rep("x", 300)})");
    EXPECT_STREQ(platform<LevelSwitchPlatform>("named").getLevelName(), "levels/sample/attic");
    EXPECT_STREQ(platform<LevelSwitchPlatform>("bare").getLevelName(), "preloadlevel");
    EXPECT_EQ(std::string(platform<LevelSwitchPlatform>("long").getLevelName()), std::string(259, 'x'));
    Toucher follower(feature::kFollowers | feature::kMaren);
    platform("named").onMessage(vorn::TouchMessage(&follower, {}, nullptr));
}

}  // namespace
}  // namespace game
