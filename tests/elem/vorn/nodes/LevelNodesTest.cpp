/*
 * Checks the nodes through which a level talks to the rest of the game: teleports, level switches,
 * puppet targets, save points and help texts. A test sets an input, ticks, and reads the outcome
 * from the simulation's signals or lists, where requests wait until somebody takes them. Requests
 * are taken with std::exchange, which empties the slot, so a request posted later can be told from
 * the first.
 */
#include "elem/vorn/nodes/MarkerNodes.h"
#include "elem/vorn/world/HelpTextManager.h"
#include "support/GraphTest.h"

#include <cstring>

namespace vorn {
namespace {

using LevelNodesTest = support::GraphTest;

TEST_F(LevelNodesTest, ATeleportWaitsForItsFade) {
    start(R"({"transform", "door", translateX = 5, scale = {2, 2, 2}, rotateZ = math.pi,
                 {"playerLocation", "doorShape", localPositionX = 1, cells = {4, 6},
                  fadeOut = 0.5, fadeOutColor = {1, 0, 0}, fadeIn = 1, fadeInColor = {0, 0, 1}}})");
    set("doorShape.teleport", 1);
    // At 30 ticks a second the fade of 0.5 seconds takes 15 ticks. The screen is then fully red,
    // but the request follows one tick later.
    tick(15);
    EXPECT_EQ(sim.signals.pendingTeleport, nullptr);
    EXPECT_EQ(fader->getColor().r, 1);
    tick();
    const TeleportSignal* request = std::exchange(sim.signals.pendingTeleport, nullptr);
    ASSERT_NE(request, nullptr);
    // The locator's offset of 1 is doubled by the scale and turned around by the half turn: 5 - 2
    // = 3.
    EXPECT_NEAR(request->position.x, 3, 1e-5);
    // A half turn about z has a quaternion with z = 1 or z = -1, which are the same rotation, so
    // the sign is ignored.
    EXPECT_NEAR(std::fabs(request->orientation.z), 1, 1e-5);
    EXPECT_EQ(request->cell, plim::CellID{4});
    EXPECT_EQ(fader->getColor().b, 1);
    EXPECT_EQ(get("doorShape.teleported"), 1);

    set("doorShape.clearTeleported", 1);
    // The teleport input is still 1 during these ticks, and clearing teleported must not set it
    // off again.
    tick(20);
    EXPECT_EQ(get("doorShape.teleported"), 0);
    EXPECT_EQ(sim.signals.pendingTeleport, nullptr) << "holding the input teleports once";

    // The name is that of the transform, not of the playerLocation below it. No tick follows, so
    // this way does not wait for the fade.
    EXPECT_TRUE(sim.triggerNamedTeleport("door"));
    EXPECT_NE(sim.signals.pendingTeleport, nullptr);
}

TEST_F(LevelNodesTest, ALevelSwitchPostsItsNames) {
    start(R"({"levelSwitch", "now", cutScene = "intro", level = string.rep("x", 300), activate = true},
             {"levelSwitch", "later", location = "porch", fadeOut = 0.09})");
    const LevelSwitchRequest* request = std::exchange(sim.signals.pendingLevelSwitch, nullptr);
    ASSERT_NE(request, nullptr);
    EXPECT_STREQ(request->cutScene, "intro");
    // The name of 300 characters is cut to 259.
    EXPECT_EQ(request->level.size(), 259u);

    set("later.activate", 1);
    // A fade of 0.09 seconds is 2.7 ticks, so it is complete in the third and the request comes in
    // the fourth.
    tick(3);
    EXPECT_EQ(sim.signals.pendingLevelSwitch, nullptr);
    tick();
    // The same request object is used again, so the names from the first switch have to be cleared
    // from it.
    ASSERT_EQ(sim.signals.pendingLevelSwitch, request);
    EXPECT_TRUE(request->cutScene.empty() && request->level.empty());
    EXPECT_STREQ(request->location, "porch");
}

TEST_F(LevelNodesTest, APuppetMasterIsListedWhileItIsOn) {
    start(
        R"({"puppetMaster", "a", walkThisWay = true}, {"puppetMaster", "b", localPositionY = 2, walkThisWay = true})");
    auto& b = node<PuppetMasterNode>("b");
    // The list puts newcomers in front: b was switched on after a and comes first.
    EXPECT_EQ(sim.puppetList.getNextNode(), &b);
    EXPECT_EQ(b.getTarget().y, 2);
    set("b.walkThisWay", 0);
    tick();
    EXPECT_EQ(sim.puppetList.getNextNode(), &node<PuppetMasterNode>("a"));
    unloadLevel();
    // Unloading has to unlink a, which is still on, or the list would point to a node that is
    // gone.
    EXPECT_TRUE(sim.puppetList.isAlone());
}

TEST_F(LevelNodesTest, TheSavePointOfTheCheckpointStartsActive) {
    // Must be set before start, because the save point compares its name with it while being set
    // up.
    sim.checkpointName = "attic";
    start(R"({"gameSaveControl", "here", savePoint = "attic"},
             {"gameSaveControl", "long", savePoint = string.rep("y", 90)})");
    EXPECT_EQ(get("here.active"), 1);
    EXPECT_EQ(get("long.active"), 0);
    EXPECT_EQ(node<GameSaveControlNode>("long").getSavePointName(), std::string(80, 'y'));
}

TEST_F(LevelNodesTest, HelpShowsWhileItsNodeIsOn) {
    struct Recorder : HelpTextManager {
        void enable(const char* name, int button) override { calls += '+' + (name + std::to_string(button)); }
        void disable(const char* name) override { calls += '-' + std::string(name); }
        std::string calls;
    };
    // The simulation owns the recorder from the next line on; this pointer just reads the calls
    // and is used after unloadLevel, while the owner still holds it.
    auto* recorder = new Recorder;
    sim.helpText.reset(recorder);
    start(R"({"helpnode", "h", help = "jump"})");
    for (const float activate : {1, 2, 0, 1}) {
        set("h.activate", activate);
        tick();
    }
    unloadLevel();
    // Read it as "+jump-1", "-jump", "+jump-1", "-jump", where -1 is the button. The step from 1
    // to 2 adds no call, and unloading switches off the text that is still shown.
    EXPECT_EQ(recorder->calls, "+jump-1-jump+jump-1-jump");
}

}  // namespace
}  // namespace vorn
