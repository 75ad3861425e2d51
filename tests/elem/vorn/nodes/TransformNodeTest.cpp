/*
 * Builds small transform hierarchies and checks where their nodes end up in the world after
 * attributes, the camera, the player or an effect input change. Positions are read from world
 * transforms or locator attributes after a tick has passed the change down. The camera tests share
 * the fixture's camera, which `lookFrom` places and makes active.
 */
#include "elem/vorn/nodes/TransformNode.h"

#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/graph/GenericTransform.h"
#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/world/Camera.h"
#include "support/GraphTest.h"

namespace vorn {
namespace {

using kesh::Mat4f;
using kesh::Vec3f;

class TransformNodeTest : public support::GraphTest {
protected:
    void expectAt(const char* name, const Vec3f& expected) {
        const Vec3f at = node<TransformNode>(name).getWorldTransform().translation();
        EXPECT_LT(distance(at, expected), 1e-4f) << name << " is at " << at.x << ' ' << at.y << ' ' << at.z;
    }

    void lookFrom(const Vec3f& eye) {
        camera.warp(eye, kesh::Quat4f::identity, nullptr);
        camera.activate();
    }

    EffectCamera camera{true};
};

TEST_F(TransformNodeTest, MotionAndVisibilityReachTheLeavesInOnePass) {
    // At first the offsets add up along x: 1 + 2 + 1 = 4. A quarter turn of the root swings the 3
    // units beyond it onto y, giving (1, 3). The visibilities multiply, 0.5 * 0.5 = 0.25, while
    // `fixed` ignores its parent.
    start(R"({"transform", "root", translateX = 1,
                 {"transform", "arm", translateX = 2, lodVisibility = 0.5, {"worldLocator", "tip", localPositionX = 1}},
                 {"transform", "fixed", translateY = 7, parentMode = "worldSpace"}})");
    EXPECT_EQ(get("tip.worldPosX"), 4);

    set("root.rotateZ", kesh::kHalfPi);
    set("root.lodVisibility", 0.5f);
    tick();
    EXPECT_NEAR(get("tip.worldPosX"), 1, 1e-5);
    EXPECT_NEAR(get("tip.worldPosY"), 3, 1e-5);
    EXPECT_EQ(node<LocatorNode>("tip").calcLODAlpha(), 0.25f);
    expectAt("fixed", {0, 7, 0});
}

TEST_F(TransformNodeTest, KeepsFollowingTheCameraAndThePlayer) {
    start(R"({"transform", "sky", parentMode = "cameraPosition"},
             {"transform", "halo", parentMode = "followPlayer", translateZ = 2})");
    // Without a player to follow, the halo simply keeps its own translation.
    tick(3);
    expectAt("halo", {0, 0, 2});

    lookFrom({1, 2, 3});
    sim.playerFocus = &camera;
    tick();
    expectAt("sky", {1, 2, 3});
    expectAt("halo", {1, 2, 5});
}

TEST_F(TransformNodeTest, AJointDividesOutItsParentsScaleWheneverThatChanges) {
    // The scale of 3 moves the knee to x = 3. The knee divides it out for what hangs below, so the
    // foot is 1 further, at 4. Uncompensated it would be at 6.
    start(R"({"joint", "hip", {"joint", "knee", translateX = 1, segmentScaleCompensate = true,
                                  {"transform", "foot", translateX = 1}}})");
    set("hip.scaleX", 3);
    tick();
    expectAt("foot", {4, 0, 0});
}

TEST_F(TransformNodeTest, AnEffectInputOverridesTheAttributes) {
    start(R"({"transform", "plain"}, {"transform", "read"}, {"latch", "reader"},
             connections = {{"read.rotateZ", "reader.input"}})");
    auto& plain = node<TransformNode>("plain");
    // The matrix and the components disagree about the place, which shows that the matrix
    // positions the node.
    const GenericTransform input{.matrix = Mat4f::fromTranslation({0, 5, 0}),
                                 .rotation = kesh::Quat4f::fromAxisAngle(Vec3f::unitZ, 1),
                                 .translation = {1, 0, 0},
                                 .scale = Vec3f::one,
                                 .componentsValid = true,
                                 .matrixValid = true};
    plain.setEffectInputAttrs(input);
    node<TransformNode>("read").setEffectInputAttrs(input);
    tick();
    expectAt("plain", {0, 5, 0});
    expectAt("read", {0, 5, 0});
    EXPECT_EQ(get("plain.rotateZ"), 0) << "nobody reads these angles";
    EXPECT_NEAR(get("reader.input"), 1, 1e-5);

    // An empty input ends the override. The x of 1 that remains came from the input's translation,
    // which had been written to the attributes.
    plain.setEffectInputAttrs({});
    set("plain.translateZ", 2);
    tick();
    expectAt("plain", {1, 0, 2});
}

TEST_F(TransformNodeTest, LevelsOfDetailFadeButCutsSwitchAtOnce) {
    start(R"({"lod", "lod", distances = {10, 20}, translateX = 1, rotatePivot = {1, 0, 0}})");
    EXPECT_EQ(get("lod.output[9]"), 1) << "without a camera";
    const auto stepTo = [this](float distance, int ticks) {
        // The pivot of 1 and the translation of 1 put the centre at x = 2, so y is exactly the
        // distance.
        lookFrom({2, distance, 0});
        tick(ticks);
    };

    stepTo(9, 1);
    EXPECT_FLOAT_EQ(get("lod.cameraDistance"), 9);
    EXPECT_EQ(get("lod.output[0]"), 1);
    EXPECT_EQ(get("lod.output[9]"), 0);

    // After 15 ticks a third of the fade is done, so a whole one takes 45, and 31 more ticks
    // complete it.
    stepTo(11, 15);
    EXPECT_NEAR(get("lod.output[0]"), 2.0 / 3, 1e-4);
    EXPECT_NEAR(get("lod.output[1]"), 1.0 / 3, 1e-4);
    tick(31);
    EXPECT_EQ(get("lod.output[0]"), 0);

    // A jump from 11 to 21 switches at once, where the short move from 9 to 11 faded.
    stepTo(21, 1);
    EXPECT_EQ(get("lod.output[2]"), 1);

    kesh::DebugOption crossfade("lod/Crossfade transitions");
    crossfade.set(0);
    // This move is as short as the one that faded, so the difference comes from the option. It is
    // switched on again before the check.
    stepTo(19, 1);
    crossfade.set(1);
    EXPECT_EQ(get("lod.output[1]"), 1);
}

}  // namespace
}  // namespace vorn
