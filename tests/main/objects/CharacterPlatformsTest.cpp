// The platform kinds that act on the characters that touch them.
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/framework/GameFeatures.h"
#include "main/objects/PlatformKinds.h"
#include "support/game/CritterWorld.h"

#include <memory>

namespace game {
namespace {

class CharacterPlatformsTest : public support::CritterWorldTest {
protected:
    CharacterPlatformsTest() { defineSpecies(R"(species = {hench = {}})"); }

    /// A platform of that type that no node made.
    vorn::Platform& make(const char* type) {
        platforms.emplace_back(vorn::makePlatform({.name = type, .allocator = sim.highPriAllocator}));
        return *platforms.back();
    }
    static void touch(vorn::Platform& platform, vorn::Thing& by) {
        platform.onMessage(vorn::TouchMessage(&by, by.getPos(), nullptr));
    }

    struct Deleter {
        void operator()(vorn::Platform* platform) const { kesh::deleteObj(platform->getAllocator(), platform); }
    };
    std::vector<std::unique_ptr<vorn::Platform, Deleter>> platforms;
};

TEST_F(CharacterPlatformsTest, AStealthZoneHidesAnyCharacterThatTouchesIt) {
    Critter& enemy = spawn("hench");
    vorn::Platform& zone = make("stealthzone");
    EXPECT_FALSE(enemy.inStealthZone);
    touch(zone, enemy);
    EXPECT_TRUE(enemy.inStealthZone);
}

TEST_F(CharacterPlatformsTest, AWaterfallSetsOnlyTheChildrenSpinning) {
    Critter& enemy = spawn("hench");
    Critter& child = spawn("hench");
    child.setFeatures(child.getFeatures() | feature::kPim);
    vorn::Platform& waterfall = make("waterfall");
    touch(waterfall, enemy);
    touch(waterfall, child);
    const int spin = critteranim::find("slide_spin");
    ASSERT_NE(spin, critteranim::None);
    EXPECT_EQ(child.getAnimId(), spin);
    EXPECT_NE(enemy.getAnimId(), spin);
}

}  // namespace
}  // namespace game
