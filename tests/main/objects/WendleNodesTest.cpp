/*
 * Starts graphs with the game's own versions of transform, latch, timer, locator, particle, light
 * and effect nodes and checks how custom attributes change them. Most tests set an input, call
 * tick() and read the outputs back with get(). The locator nodes are found through static lists,
 * and the timer measures its distance to sim.playerFocus, which a test must set and clear itself.
 */
#include "main/objects/WendleNodes.h"

#include "elem/gorel/Light.h"
#include "elem/vorn/particles/PSystem.h"
#include "elem/vorn/script/SharedValue.h"
#include "main/objects/WendleLocatorNodes.h"
#include "support/game/ObjectsTest.h"

#include <cmath>

namespace game {
namespace {

using WendleNodesTest = ObjectsTest;

TEST_F(WendleNodesTest, APushedTransformIsSavedWhereItWasLeft) {
    start(R"({"transform", "block", translate = {1, 2, 3}, saved = true})");
    node<WendleTransformNode>("block").setTranslate({4, 5, 6});
    tick();
    EXPECT_EQ(node<WendleTransformNode>("block").getWorldTransform().translation(), kesh::Vec3f(4, 5, 6));
    const mkdisc::Bytes state = saveState();
    // The graph is built again from its script, which still says (1, 2, 3). The position must
    // therefore come from the saved bytes.
    restart(state);
    EXPECT_EQ(get("block.translateX"), 4);
    EXPECT_EQ(node<WendleTransformNode>("block").getWorldTransform().translation(), kesh::Vec3f(4, 5, 6));
}

// The latch compares its input with the one it last passed on. The new 5 reaches the output for
// one tick, then the output falls back to 0 while the shared value keeps the 5.
TEST_F(WendleNodesTest, AOneTickLatchPassesANewInputForOnePassAndAgainAfterUpdateWasOff) {
    start(R"({"latch", "gate", shared = "gateValue", update = 1, custom = {veskLatchUpdateForOneTick = 1}})");
    set("gate.input", 5);
    tick();
    EXPECT_EQ(get("gate.output"), 5);
    EXPECT_EQ(vorn::SharedValue::find("gateValue")->value, 5);
    tick();
    EXPECT_EQ(get("gate.output"), 0) << "back to what it was";
    EXPECT_EQ(vorn::SharedValue::find("gateValue")->value, 5);
    tick(3);
    EXPECT_EQ(get("gate.output"), 0) << "an unchanged input passes nothing further";

    set("gate.update", 0);
    // The node has to see update at 0 during a tick. That makes it forget the input it passed, so
    // the same 5 counts as new once update is back at 1.
    tick();
    set("gate.update", 1);
    tick();
    EXPECT_EQ(get("gate.output"), 5);

    start(R"({"latch", "loose", update = 1, custom = {veskLatchUpdateForOneTick = 1}})");
    set("loose.input", 2);
    tick();
    EXPECT_EQ(get("loose.output"), 2) << "without a shared value it still passes the input";
    tick();
    EXPECT_EQ(get("loose.output"), 0);
}

TEST_F(WendleNodesTest, FactoriesChooseByThePresenceOfTheirAttribute) {
    start(R"({"timer", "plain", custom = {veskTimerCutoffDist = 5}}, {"timer", "far", custom = {veskTimerX = 0}},
             {"locator", "both", custom = {wendleAISafeSpotDistance = 2, wendleAIAvoidDistance = 0}},
             {"locator", "look", custom = {wendleAILookAtMeDistance = 3, wendleAILookAtMeEnabled = 1}},
             {"locator", "safe", custom = {wendleAISafeSpotDistance = 4}}, {"locator", "bare"})");
    // A cutoff distance without veskTimerX still gives the ordinary timer, while "far" becomes a
    // WendleTimerNode through a veskTimerX of 0.
    EXPECT_EQ(dynamic_cast<WendleTimerNode*>(&node("plain")), nullptr);
    EXPECT_NE(dynamic_cast<WendleTimerNode*>(&node("far")), nullptr);
    // The avoid attribute is looked at before the safe spot one, and its value of 0 doesn't
    // matter. That is why the safe spot list below holds just one node, "safe", and not "both".
    EXPECT_NE(dynamic_cast<WendleAIAvoidNode*>(&node("both")), nullptr);
    EXPECT_EQ(WendleAIAvoidNode::s_list.size(), 1u);
    ASSERT_EQ(WendleAISafeSpotNode::s_list.size(), 1u);
    EXPECT_EQ(WendleAISafeSpotNode::s_list.first()->getDistance(), 4);
    // Without an attribute that enables it, a safe spot starts switched off.
    EXPECT_FALSE(WendleAISafeSpotNode::s_list.first()->isEnabled());
    ASSERT_EQ(WendleAILookAtMeNode::s_list.size(), 1u);
    EXPECT_TRUE(WendleAILookAtMeNode::s_list.first()->isEnabled());
    EXPECT_NE(node("bare").isLocatorNode(), nullptr);
    unloadLevel();
    // The nodes take themselves off the static list when they are destroyed, or it would point at
    // dead nodes in the next level.
    EXPECT_TRUE(WendleAIAvoidNode::s_list.empty());
}

TEST_F(WendleNodesTest, AFarTimerFinishesItsCycleAndRestsUntilThePlayerComesNear) {
    Toucher player(feature::kPlayer);
    // The centre of the bounds is at x = 100, far beyond the cutoff of 10 around the timer's x of
    // 0.
    player.setBooBounds({{99, 0, 0}, {101, 0, 0}});
    start(R"({"timer", "clock", startTime = 0, stopTime = 1, rate = 1, enable = 1, ["repeat"] = 1,
                 custom = {veskTimerX = 0, veskTimerCutoffDist = 10}})");
    tick(10);
    EXPECT_GT(get("clock.currentTime"), 0.3f) << "without a player it runs";
    sim.playerFocus = &player;
    // At 30 ticks a second the clock is now at about two thirds of its one-second cycle. Distance
    // alone doesn't stop it there; it first runs on to stopTime and then rests at 1 instead of
    // repeating.
    tick(10);
    EXPECT_FALSE(node<WendleTimerNode>("clock").isIdle()) << "in the middle of its cycle";
    tick(20);
    EXPECT_TRUE(node<WendleTimerNode>("clock").isIdle());
    EXPECT_EQ(get("clock.currentTime"), 1);
    tick(10);
    EXPECT_EQ(get("clock.currentTime"), 1);

    player.setBooBounds({{-1, 0, 0}, {1, 0, 0}});
    tick(3);
    EXPECT_FALSE(node<WendleTimerNode>("clock").isIdle());
    EXPECT_LT(get("clock.currentTime"), 1) << "running again";
    // The focus points at a local object, so it has to be cleared before the player goes out of
    // scope.
    sim.playerFocus = nullptr;
}

TEST_F(WendleNodesTest, AParticleSystemWithFixedExtentsIsCulledByACubeThatFollowsItsParent) {
    start(R"({"transform", "jet", translateX = 10, {"pSystem", "steam", enable = true,
                 custom = {veskPSystemFixedExtents = 1}}, {"pSystem", "smoke", enable = true}})");
    vorn::PSystem& steam = *node<vorn::PSystemNode>("steam").getSystem();
    kesh::BoundingBox box;
    steam.calculateExtents(box);
    // The cube reaches 0.25 to each side of the parent's position at x = 10, whether or not there
    // are particles.
    EXPECT_EQ(box, kesh::BoundingBox({9.75f, -0.25f, -0.25f}, {10.25f, 0.25f, 0.25f}));
    set("jet.translateY", 2);
    tick();
    steam.calculateExtents(box);
    EXPECT_EQ(box.center(), kesh::Vec3f(10, 2, 0));
    node<vorn::PSystemNode>("smoke").getSystem()->calculateExtents(box);
    EXPECT_TRUE(box.isEmpty()) << "without the switch the particles decide, and there are none";
}

TEST_F(WendleNodesTest, ASpotLightTakesItsConeAndAFiveDegreePenumbra) {
    start(R"({"light", "lamp", custom = {wendleSpotLightConeAngle = 0.5}})");
    const gorel::Light* light = node<vorn::LightNode>("lamp").getLight();
    ASSERT_NE(light, nullptr);
    // The attribute is in radians and goes into the cosine unchanged.
    EXPECT_FLOAT_EQ(light->innerSpotCosine, std::cos(0.5f));
    EXPECT_FLOAT_EQ(light->outerSpotCosine, std::cos(0.08727f));
}

TEST_F(WendleNodesTest, AnEffectFarFromEveryCameraStaysUnloaded) {
    start(R"({"effect", "smoke", effect = "smoke", loadEffect = 1, custom = {wendleEffectLODDistance = 5}})");
    // The graph asks for the effect with loadEffect = 1, but no camera is set up here, so none is
    // within the distance of 5 and the node puts the attribute back to 0.
    EXPECT_EQ(get("smoke.loadEffect"), 0);
}

}  // namespace
}  // namespace game
