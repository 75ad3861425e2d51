#include "main/objects/WendleTeleportNode.h"

#include "support/game/ObjectsTest.h"

namespace game {
namespace {

using WendleTeleportNodeTest = ObjectsTest;

TEST_F(WendleTeleportNodeTest, TheNameAndThenTheSwitchesChooseWhoMovesHowAndWhoTakesControl) {
    struct Case {
        const char* name;
        const char* custom;
        vorn::FeatureMask mask;
        bool walk;
        int switchTo;
    };
    const Case cases[] = {
        {"startspot", "", feature::kEveryone, false, -1},
        {"door_maren", "", feature::kMaren, false, -1},
        {"door_followers_puppet", "", feature::kFollowers, true, -1},
        {"door_followers_puppetShape_maren", "", feature::kFollowers, true, -1},
        {"door_nobody", "", 0x80000000, false, -1},
        {"door_", "", feature::kEveryone, false, -1},
        {"door_followers_puppet", "veskLocatorWalkToPoint = 0", feature::kFollowers, false, -1},
        {"door_maren", "veskLocatorTeleportPim = 1, veskLocatorTeleportTobrek = 1", feature::kPim | feature::kTobrek,
         false, -1},
        {"door_maren", "veskLocatorTeleportPim = 0, veskLocatorTeleportPlayer = -1", feature::kMaren, false, -1},
        {"spot", "veskLocatorSwitchToPim = 1, veskLocatorSwitchToMaren = 1", feature::kEveryone, false, 2},
        {"spot", "veskLocatorSwitchToTobrek = 1, veskLocatorWalkToPoint = 0.5", feature::kEveryone, true, 1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.name) + " " + each.custom);
        start(std::string(R"({"playerLocation", ")") + each.name + R"(", custom = {)" + each.custom + "}}");
        const WendleTeleportNode::Affected affected = node<WendleTeleportNode>(each.name).chooseAffected();
        EXPECT_EQ(affected.mask, each.mask);
        EXPECT_EQ(affected.walk, each.walk);
        EXPECT_EQ(affected.switchTo, each.switchTo);
    }
}

TEST_F(WendleTeleportNodeTest, ACheckpointThatCannotRecordThePartyLeavesTheOldOneAndTeleportsStillFinish) {
    start(R"({"playerLocation", "gateShape", custom = {veskLocatorCheckPointActive = 0}})");
    set("gateShape.veskLocatorCheckPointActive", 1);
    tick();
    EXPECT_EQ(WendleTeleportNode::currentCheckPoint(), nullptr) << "no child is under control";

    set("gateShape.teleport", 1);
    tick();
    EXPECT_EQ(get("gateShape.teleported"), 1);
}

}  // namespace
}  // namespace game
