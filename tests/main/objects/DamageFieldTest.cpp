/*
 * Sends touch messages by hand to damage fields and light fields built from small Lua graphs, and
 * checks what comes back. A Victim stands in for the touching character and keeps the damage
 * message that the field sends it, so a test reads amount, direction and sender from there. An
 * empty blow means that the field held back. The light field test instead watches the platform's
 * own state and the shared s_siren count.
 */
#include "main/objects/DamageField.h"

#include "elem/kesh/math/Quat4f.h"
#include "elem/kesh/math/Scalar.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/objects/PlatformKinds.h"
#include "support/game/ObjectsTest.h"

#include <optional>

namespace game {
namespace {

/// Keeps the last blow that it takes.
struct Victim : Toucher {
    using Toucher::Toucher;
    // The cast to WendleDamageMessage is unchecked, so a Victim may only be sent damage messages
    // of that type. Other messages, for which as() gives null, leave the last blow as it was.
    void onMessage(const vorn::Message& message) override {
        if (const auto* damage = message.as<vorn::DamageMessage>())
            blow = *static_cast<const WendleDamageMessage*>(damage);
    }
    // Empty until the first damage message. It holds a copy, so it can be read after the message
    // itself is gone.
    std::optional<WendleDamageMessage> blow;
};

using DamageFieldTest = ObjectsTest;

TEST_F(DamageFieldTest, TheAmountComesFromTheTypeOrTheValueAttributeAndZeroSendsNothing) {
    start(
        R"({"platform", "three", type = "damagefield 3", touchedBy = "all", custom = {wendleDamageResponseType = 4.7}},
             {"platform", "none", type = "damagefield", touchedBy = "all"},
             {"platform", "tenth", type = "damagefield 3", touchedBy = "all", custom = {wendleDamageValue = 0.9}},
             {"platform", "valued", type = "damagegeometry", touchedBy = "all", custom = {wendleDamageValue = 2}})");
    // Each call makes a fresh Victim, so a blow from an earlier field can't be mistaken for this
    // one. The result is returned by value because the Victim dies with the call.
    const auto blowOf = [&](const char* field) {
        Victim victim(feature::kMaren);
        platform(field).onMessage(vorn::TouchMessage(&victim, {1, 2, 3}, nullptr));
        return victim.blow;
    };
    const auto three = blowOf("three");
    ASSERT_TRUE(three);
    EXPECT_EQ(three->amount, 3);
    EXPECT_EQ(three->damageType, DamageType::Melee);
    EXPECT_EQ(three->point, kesh::Vec3f(1, 2, 3));
    EXPECT_EQ(three->sender, &platform("three"));
    EXPECT_FALSE(blowOf("none"));
    // The attribute wins over the 3 in the type, and its fraction is cut off: 0.9 becomes 0, and
    // an amount of 0 sends no message. Rounding would have given a blow of 1.
    EXPECT_FALSE(blowOf("tenth"));
    ASSERT_TRUE(blowOf("valued"));
    EXPECT_EQ(blowOf("valued")->amount, 2);
    EXPECT_TRUE(platform("valued").hasAnyFeature(feature::kTouchable));
}

TEST_F(DamageFieldTest, OnlyThoseThatMayTouchItAreHurtAndOnlyWhileItIsActive) {
    start(R"({"platform", "spikes", type = "damagefield 1", touchedBy = "tobrek", custom = {wendleDamageActive = 1}})");
    Victim maren(feature::kMaren), tobrek(feature::kTobrek);
    platform("spikes").onMessage(vorn::TouchMessage(&maren, {}, nullptr));
    EXPECT_FALSE(maren.blow);
    platform("spikes").onMessage(vorn::TouchMessage(&tobrek, {}, nullptr));
    EXPECT_TRUE(tobrek.blow);

    // Without the reset the blow from the active field would still be there, and the last check
    // would fail whatever the field did.
    tobrek.blow.reset();
    set("spikes.wendleDamageActive", 0);
    platform("spikes").onMessage(vorn::TouchMessage(&tobrek, {}, nullptr));
    EXPECT_FALSE(tobrek.blow);
}

// The push runs from the centre of the field's collision to the centre of the victim's bounds and
// is not normalized: (3, 0, 0.5) less (0, 0, 0.5) gives (3, 0, 0). The field "aimed" gets the same
// result, since its direction attributes have no say outside an effect.
TEST_F(DamageFieldTest, TheBlowPushesAwayFromTheFieldsCentreOutsideAnEffect) {
    start(R"({"platform", "plain", type = "damagefield 1", touchedBy = "all", collision = "spikes"},
             {"platform", "aimed", type = "damagefield 1", touchedBy = "all", collision = "spikes",
                 custom = {wendleDamageDirectionX = 0, wendleDamageDirectionY = 1}})",
          R"(file:collision{name = "spikes", surfaces = {{boxes = {{{-1, -1, 0}, {1, 1, 1}}}}}})");
    for (const char* field : {"plain", "aimed"}) {
        Victim victim(feature::kMaren);
        victim.setBooBounds({{2, -1, 0}, {4, 1, 1}});
        platform(field).onMessage(vorn::TouchMessage(&victim, {}, nullptr));
        ASSERT_TRUE(victim.blow) << field;
        EXPECT_EQ(victim.blow->direction, kesh::Vec3f(3, 0, 0)) << field;
    }
}

TEST_F(DamageFieldTest, InAnEffectTheSetDirectionTurnsWithTheEffect) {
    addGraph("trap", R"({"platform", "jaws", type = "damagefield 1", touchedBy = "all",
                           custom = {wendleDamageDirectionX = 2}})");
    start("");
    kesh::Mat4f origin = kesh::Quat4f::fromAxisAngle({0, 0, 1}, kesh::kHalfPi).toMatrix4({5, 5, 0});
    vorn::EffectHandle trap;
    trap.init("trap", {}, {}, nullptr, &origin);
    Victim victim(feature::kMaren);
    platform("jaws").onMessage(vorn::TouchMessage(&victim, {}, nullptr));
    ASSERT_TRUE(victim.blow);
    EXPECT_NEAR(victim.blow->direction.x, 0, 1e-6f);
    // The set direction (2, 0, 0) turned by 90 degrees about z is (0, 2, 0). Had the effect's
    // position been added as well, y would be 7.
    EXPECT_NEAR(victim.blow->direction.y, 2, 1e-6f) << "a quarter turn, without the translation";
    trap.stop(true);
}

TEST_F(DamageFieldTest, ALightFieldIsCaughtOnceAndTakesAllFourColoursOrWhite) {
    start(R"({"platform", "beam", type = "lightfield", custom = {wendleLightfieldColorRed = 1,
                 wendleLightfieldColorGreen = 0.5, wendleLightfieldColorBlue = 0, wendleLightfieldColorAlpha = 0.5}},
             {"platform", "dim", type = "lightfield", custom = {wendleLightfieldColorRed = 0.2,
                 wendleLightfieldColorGreen = 0.2, wendleLightfieldColorBlue = 0.2}})");
    EXPECT_EQ(platform<LightField>("beam").getColor(), kesh::Color4f(1, 0.5f, 0, 0.5f));
    // This field has no alpha attribute, so its other three values are dropped too and the colour
    // falls back to white.
    EXPECT_EQ(platform<LightField>("dim").getColor(), kesh::Color4f::WHITE);
    EXPECT_TRUE(platform("beam").hasAnyFeature(feature::kTouchable));

    EXPECT_EQ(s_siren.get(), 0);
    platform("beam").onMessage(vorn::Message(vorn::MessageType::SeenInLight));
    EXPECT_TRUE(platform<LightField>("beam").isCaught());
    EXPECT_EQ(s_siren.get(), 1);
    unloadLevel();
    // The count belongs to the caught field and is given back when the level goes, so it doesn't
    // leak into the next level.
    EXPECT_EQ(s_siren.get(), 0);
}

}  // namespace
}  // namespace game
