// How the targeter sees the level's platforms.
#include "main/objects/WendlePlatform.h"
#include "main/player/Targeter.h"
#include "support/game/ObjectsTest.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class TargeterPlatformTest : public ObjectsTest {
protected:
    // The factory outlives the test, so the destructor takes it away again and later tests don't
    // build through it.
    TargeterPlatformTest() { vorn::registerPlatformFactory(nullptr, WendlePlatform::factory); }
    ~TargeterPlatformTest() override { vorn::registerPlatformFactory(nullptr, nullptr); }
};

TEST_F(TargeterPlatformTest, APlatformIsClassifiedByTheFirstWordOfItsNodesType) {
    start(R"({"platform", "untyped"}, {"platform", "door", type = "door oak"})");
    // The flag is added to the features the platforms already have, not put in their place.
    for (const char* name : {"untyped", "door"})
        platform(name).setFeatures(platform(name).getFeatures() | feature::kLookAtMe);
    // "door oak" is cut at the space, so door picks the code; without a type the answer is
    // PlatformOther.
    EXPECT_EQ(classifyThing(&platform("untyped")).code, static_cast<int>(ActionCode::PlatformOther));
    EXPECT_EQ(classifyThing(&platform("door")).code, static_cast<int>(ActionCode::Door));
}

}  // namespace
}  // namespace game
