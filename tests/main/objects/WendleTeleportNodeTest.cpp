/*
 * Checks whom a player location node moves, how it becomes the current checkpoint, and where it
 * sends the camera. The first two tests load a graph with no child under control, which is enough
 * to examine the choice and the failed recording. The party fixture then adds species, a floor and
 * a SquadController with two children before a test loads its level graph. Its tests set a custom
 * attribute or trigger a teleport, and read the outcome from the shared globals.checkPoint record,
 * the current checkpoint or the simulation's pending camera signal.
 */
#include "main/objects/WendleTeleportNode.h"

#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/world/Sim.h"
#include "main/critter/Critter.h"
#include "main/framework/Globals.h"
#include "main/player/SquadController.h"
#include "support/Near.h"
#include "support/game/CritterWorld.h"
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
        // A value of -1 means that control stays where it is.
        int switchTo;
    };
    // The name gives the default: a part such as "maren" or "followers" picks the mask, "puppet"
    // makes them walk, and a name without such a part means everyone. Switches then override it.
    // Turning on Pim and Tobrek replaces the Maren of "door_maren", whereas 0 or -1 in the
    // teleport switches leaves the name's choice alone. The walk switch differs, because there 0
    // does count and cancels "puppet", and 0.5 is enough to turn walking on.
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
        // The cases share the expectations below, so the trace is what tells which of them failed.
        SCOPED_TRACE(std::string(each.name) + " " + each.custom);
        start(std::string(R"({"playerLocation", ")") + each.name + R"(", custom = {)" + each.custom + "}}");
        const WendleTeleportNode::Affected affected = node<WendleTeleportNode>(each.name).chooseAffected();
        EXPECT_EQ(affected.mask, each.mask);
        EXPECT_EQ(affected.walk, each.walk);
        EXPECT_EQ(affected.switchTo, each.switchTo);
    }
}

TEST_F(WendleTeleportNodeTest, ACheckpointThatCannotRecordThePartyLeavesTheOldOneAndTeleportsStillFinish) {
    // The attribute starts at 0 so that setting it to 1 is a change for the node to act on.
    start(R"({"playerLocation", "gateShape", custom = {veskLocatorCheckPointActive = 0}})");
    set("gateShape.veskLocatorCheckPointActive", 1);
    tick();
    EXPECT_EQ(WendleTeleportNode::currentCheckPoint(), nullptr) << "no child is under control";

    set("gateShape.teleport", 1);
    tick();
    // The output fires although nobody was there to move, so a graph that waits for the teleport
    // to finish isn't left hanging.
    EXPECT_EQ(get("gateShape.teleported"), 1);
}

/// A level graph of locators beside a party of Maren, in control, and Tobrek.
class WendleTeleportPartyTest : public support::CritterWorldTest {
protected:
    WendleTeleportPartyTest() {
        defineSpecies(R"(
            playerspecies = {tobrek = "tobrek", maren = "maren", pim = "pim"}
            species = {tobrek = {resourceName = "hench"}, maren = {resourceName = "hench"},
                       pim = {resourceName = "hench"}})");
        addFloor();
        customFeaturesInit();
        vorn::initNodesModule();
        initWendleNodes();
        // The second argument is the slot of the child in control, the third a bit mask of those
        // who come along, which is why Tobrek's slot goes through slotBit().
        party.init(nullptr, kSlotMaren, slotBit(kSlotTobrek));
    }
    // The checkpoint record is global and outlives the fixture, so it has to be emptied or the
    // next test would start with this one's checkpoint.
    ~WendleTeleportPartyTest() override {
        party.uninit();
        globals.checkPoint.clear();
    }

    void startGraph(const std::string& body) {
        constexpr int kLevelGraphPriority = 9;
        // The resource is named 'level' here and looked up by that name below, so the two have to
        // agree.
        disc.load("file:graph{name = 'level', " + body + "}");
        sim.levelGraph = new vorn::NodeGraph(&gameScheduler, kLevelGraphPriority);
        ASSERT_TRUE(sim.levelGraph->init(vorn::findResource<plim::NodeGraphResource>("level"), nullptr, {}, nullptr,
                                         sim.highPriAllocator));
        tick(2);
    }
    WendleTeleportNode& location(const char* name) {
        return dynamic_cast<WendleTeleportNode&>(*sim.getNodeByName(name));
    }
    // Looks the attribute up by name, sets it and runs a tick, so a test can check the effect
    // right after the call.
    void set(const char* name, const char* attribute, float value) {
        WendleTeleportNode& node = location(name);
        node.setInputAttr(node.lookupCustomNumericAttr(attribute), value);
        tick();
    }
    float get(const char* name, const char* attribute) {
        WendleTeleportNode& node = location(name);
        return node.attr(node.lookupCustomNumericAttr(attribute));
    }

    SquadController party;
};

TEST_F(WendleTeleportPartyTest, ACheckpointRecordsTheControlledChildAndHerPartnerAndTakesOverFromTheLastOne) {
    startGraph(R"({"playerLocation", "gateShape1", custom = {veskLocatorCheckPointActive = 0}},
                  {"playerLocation", "fenceShape", custom = {veskLocatorCheckPointActive = 0}})");
    Critter* maren = party.getPlayer(kSlotMaren);
    Critter* tobrek = party.getPlayer(kSlotTobrek);
    ASSERT_TRUE(maren && tobrek);

    set("gateShape1", "veskLocatorCheckPointActive", 1);
    EXPECT_EQ(WendleTeleportNode::currentCheckPoint(), &location("gateShape1"));
    // This is a reference and not a copy, so the checks after the second activation see the new
    // contents.
    const Globals::CheckPointRecord& record = globals.checkPoint;
    // The recorded name stops before "Shape": "gateShape1" becomes "gate" and "fenceShape" becomes
    // "fence".
    EXPECT_STREQ(record.name.c_str(), "gate");
    EXPECT_EQ(record.activePlayer, kSlotMaren);
    EXPECT_EQ(record.partnerPlayer, kSlotTobrek);
    EXPECT_THAT(record.player.position, support::isNear(maren->getPosition()));
    EXPECT_THAT(record.partner.position, support::isNear(tobrek->getPosition()));
    EXPECT_EQ(record.player.navCell, -1) << "no navigation mesh under her";

    set("fenceShape", "veskLocatorCheckPointActive", 1);
    EXPECT_EQ(WendleTeleportNode::currentCheckPoint(), &location("fenceShape"));
    EXPECT_STREQ(record.name.c_str(), "fence");
    // The node that lost its place has its own attribute set back to 0, so at most one of the two
    // reads as active.
    EXPECT_EQ(get("gateShape1", "veskLocatorCheckPointActive"), 0.0f);

    set("fenceShape", "veskLocatorCheckPointActive", 0);
    EXPECT_EQ(WendleTeleportNode::currentCheckPoint(), nullptr);
}

TEST_F(WendleTeleportPartyTest, TheCameraGoesToTheLocatorThatTheNodeNamesAndOnlyToALocator) {
    startGraph(R"({"transform", "mount", translateX = 10, {"locator", "camspotShape", localPositionZ = 2}},
                  {"transform", "notALocator"},
                  {"playerLocation", "door", custom = {veskLocatorCameraLocation = "camspotShape"}},
                  {"playerLocation", "hatch", custom = {veskLocatorCameraLocation = "notALocator"}},
                  {"playerLocation", "trap", custom = {veskLocatorCameraLocation = "nowhere"}})");
    for (const char* plain : {"hatch", "trap"}) {
        location(plain).triggerTeleport();
        party.checkForTeleport();
        // The exchange reads the signal and clears it in one step, so a signal from one round
        // can't be mistaken for the next one's.
        EXPECT_EQ(std::exchange(sim.signals.pendingCameraLocation, nullptr), nullptr) << plain;
    }
    location("door").triggerTeleport();
    party.checkForTeleport();
    const vorn::TeleportSignal* camera = std::exchange(sim.signals.pendingCameraLocation, nullptr);
    ASSERT_NE(camera, nullptr);
    // The position is in world space: the mount's x of 10 together with the locator's local z of
    // 2.
    EXPECT_THAT(camera->position, support::isNear({10, 0, 2}));
}

}  // namespace
}  // namespace game
