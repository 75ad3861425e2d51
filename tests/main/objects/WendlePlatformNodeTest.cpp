/*
 * Checks how a platform node reports who touched, used or struck its platform, and how its
 * attributes shape that platform. One test calls the static code functions with plain feature
 * masks. The others load a graph from text with start(), fetch the platform from its node, send it
 * messages or move it, and read back node attributes or platform features. Where events travel
 * along connections, a tick() runs before the connected node's output is read.
 */
#include "main/objects/WendlePlatformNode.h"

#include "elem/records/CollisionResult.h"
#include "main/critter/WendleDamageMessage.h"
#include "support/game/ObjectsTest.h"

namespace game {
namespace {

using WendlePlatformNodeTest = ObjectsTest;

// A mask can hold several feature bits, so one of them has to take precedence. Tobrek's bit beside
// Maren's gives Tobrek, and the stilt bit beside Maren's gives her stilt code and not her plain
// one.
TEST_F(WendlePlatformNodeTest, TheWhoAttributesNameTheChildByItsFeatures) {
    using feature::kMaren, feature::kMarenStilts, feature::kPim, feature::kTobrek, feature::kPlatformCollider;
    using Node = WendlePlatformNode;
    struct Case {
        vorn::FeatureMask features;
        Node::Toucher toucher;
        Node::Actioner actioner;
    };
    for (const Case& each : {
             Case{kTobrek | kMaren, Node::Toucher::Tobrek, Node::Actioner::Tobrek},
             Case{kMaren | kMarenStilts, Node::Toucher::MarenOnStilts, Node::Actioner::MarenOnStilts},
             Case{kMaren, Node::Toucher::Maren, Node::Actioner::Maren},
             Case{kPim, Node::Toucher::Pim, Node::Actioner::Pim},
             Case{kPlatformCollider, Node::Toucher::Platform, Node::Actioner::Other},
             Case{feature::kEnemy, Node::Toucher::Other, Node::Actioner::Other},
         }) {
        EXPECT_EQ(Node::toucherCode(each.features), each.toucher) << each.features;
        EXPECT_EQ(Node::actionerCode(each.features), each.actioner) << each.features;
    }
    // The index is the damage type and the value its code: types 4 and 5 share code 2, and type 7
    // gives 3. A renumbering of the damage types has to be followed here.
    const int whackers[] = {4, 1, 0, 4, 2, 2, 4, 3, 4};
    for (int type = 0; type < std::ssize(whackers); ++type)
        EXPECT_EQ(Node::whackerCode(type), whackers[type]) << type;
}

TEST_F(WendlePlatformNodeTest, TheGraphReadsWhoDidItInThePassOfTheEvent) {
    // The three attributes for who did it start at -1 because 0 is itself a whacker code, so a
    // changed value proves that the event arrived.
    start(R"({"platform", "lever", type = "lever", touchedBy = "all",
                 custom = {wendleToucher = -1, wendleActioner = -1, wendleWhacker = -1, wendleTargeted = 0}},
             {"expression", "seen", source = "output[0] = input[0]; output[1] = input[1]; output[2] = input[2]"},
             connections = {{"lever.touch", "seen.input[0]"}, {"lever.actionButton", "seen.input[1]"},
                            {"lever.whack", "seen.input[2]"}})");
    Toucher maren(feature::kMaren | feature::kMarenStilts);
    vorn::Platform& lever = *node<WendlePlatformNode>("lever").getPlatform();
    lever.onMessage(vorn::TouchMessage(&maren, {}, nullptr));
    lever.onMessage(vorn::ActionButtonMessage(&maren, 1.0f, true));
    lever.onMessage(WendleDamageMessage(&maren, {}, 1, DamageType::EnemyProjectile, {}));
    lever.onMessage(vorn::Message(vorn::MessageType::Targeted, &maren));
    tick();
    // The same child on stilts is 4 as a toucher and 3 as an actioner, since the two enumerations
    // number her separately.
    EXPECT_EQ(get("lever.wendleToucher"), 4);
    EXPECT_EQ(get("lever.wendleActioner"), 3);
    EXPECT_EQ(get("lever.wendleWhacker"), 3);
    EXPECT_EQ(get("lever.wendleTargeted"), 1);
    EXPECT_EQ(get("seen.output[0]"), 1);
    lever.onMessage(vorn::Message(vorn::MessageType::Untargeted, &maren));
    // No tick comes between the message and this read, so clearing the flag doesn't depend on one.
    EXPECT_EQ(get("lever.wendleTargeted"), 0);

    // Without the attributes the same events touch nothing of the node's but its engine inputs.
    start(R"({"platform", "plain", type = "plain", touchedBy = "all"})");
    vorn::Platform& plain = *node<WendlePlatformNode>("plain").getPlatform();
    for (vorn::MessageType type : {vorn::MessageType::Targeted, vorn::MessageType::Untargeted})
        plain.onMessage(vorn::Message(type, &maren));
    plain.onMessage(vorn::TouchMessage(&maren, {}, nullptr));
    plain.onMessage(WendleDamageMessage(&maren, {}, 1, DamageType::Shot, {}));
    tick();
    EXPECT_EQ(get("plain.touch"), 1);
}

TEST_F(WendlePlatformNodeTest, InhalablesStiltTargetsAndTheHiddenGroundType) {
    start(
        R"({"platform", "leaf", type = "leaf blow", custom = {wendleInhalable = "leafball", wendleActionableByStilts = -2}},
             {"platform", "stone", type = "stone", custom = {wendleInhalable = ""}},
             {"platform", "hidden", type = "grass", gameInZ = 1})");
    auto& leaf = node<WendlePlatformNode>("leaf");
    EXPECT_TRUE(leaf.getPlatform()->hasAnyFeature(feature::kInhalable | feature::kLookAtMe));
    EXPECT_FALSE(node<WendlePlatformNode>("stone").getPlatform()->hasAnyFeature(feature::kInhalable));
    // Even a negative wendleActionableByStilts makes the leaf a target, while the stone, which has
    // no such attribute, is none.
    EXPECT_TRUE(leaf.isValidStiltsTarget());
    EXPECT_FALSE(node<WendlePlatformNode>("stone").isValidStiltsTarget());
    EXPECT_STREQ(leaf.getGroundTypeString(), "leaf blow");
    // The answer here is a null pointer and not a string, so callers have to allow for null.
    EXPECT_EQ(node<WendlePlatformNode>("hidden").getGroundTypeString(), nullptr);
}

TEST_F(WendlePlatformNodeTest, OnlyAPlatformThatPlatformCollidersMayTouchPushesWhatItMovesInto) {
    struct Rider : Toucher {
        using Toucher::Toucher;
        void onMessage(const vorn::Message& message) override {
            if (const auto* touch = message.as<vorn::TouchMessage>()) {
                pushedBy = touch->sender;
                groundFlags = touch->groundType ? touch->groundType->flags : 0;
            }
        }
        vorn::Thing* pushedBy = nullptr;
        std::uint32_t groundFlags = 0;
    };
    // Both slabs reach from z = 0 to 0.5 above their transforms, at x = 0 and x = 10. Raised by
    // 0.5 they span 0.5 to 1, within the riders' bounds of 0.2 to 2. Both riders are therefore met
    // alike, and what tells the platforms apart is platform_collider in the deck's touchedBy.
    start(R"({"transform", "lift", {"platform", "deck", type = "deck", collision = "slab",
                 touchedBy = "maren platform_collider"}},
             {"transform", "rail", translateX = 10, {"platform", "fence", type = "fence", collision = "slab"}})",
          R"(file:collision{name = "slab", surfaces = {{boxes = {{{-1, -1, 0}, {1, 1, 0.5}}}}}})");
    Rider onDeck(feature::kMaren), byFence(feature::kMaren);
    onDeck.setBooBounds({{-0.5f, -0.5f, 0.2f}, {0.5f, 0.5f, 2}});
    byFence.setBooBounds({{9.5f, -0.5f, 0.2f}, {10.5f, 0.5f, 2}});
    set("lift.translateZ", 0.5f);
    set("rail.translateZ", 0.5f);
    tick();
    vorn::Platform* deck = node<WendlePlatformNode>("deck").getPlatform();
    EXPECT_EQ(onDeck.pushedBy, deck);
    EXPECT_EQ(onDeck.groundFlags, plim::collision::kAny | plim::collision::kField);
    EXPECT_TRUE(deck->hasAnyFeature(feature::kPlatformCollider));
    EXPECT_EQ(byFence.pushedBy, nullptr);
}

}  // namespace
}  // namespace game
