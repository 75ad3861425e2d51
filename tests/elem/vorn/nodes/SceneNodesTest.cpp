#include "elem/gorel/Light.h"
#include "elem/vorn/nodes/CameraNode.h"
#include "elem/vorn/nodes/LightNode.h"
#include "elem/vorn/nodes/PlatformNode.h"
#include "elem/vorn/world/Camera.h"
#include "support/GraphTest.h"

namespace vorn {
namespace {

using SceneNodesTest = support::GraphTest;

TEST_F(SceneNodesTest, ALightTakesItsParentsPlaceButNotItsOwnOffset) {
    start(R"({"transform", "lamp", translateX = 4,
                 {"light", "bulb", type = "point", localPositionX = 9, colorR = 1, colorG = 0.5, intensity = 3}},
             {"light", "sun", type = "directional"})");
    const gorel::Light& bulb = *node<LightNode>("bulb").getLight();
    EXPECT_EQ(bulb.type, gorel::Light::Type::Point);
    EXPECT_EQ(node<LightNode>("sun").getLight()->type, gorel::Light::Type::Directional);
    EXPECT_EQ(bulb.position, kesh::Vec3f(4, 0, 0));
    EXPECT_EQ(bulb.color.g, 0.5f);
    set("lamp.translateY", 2);
    tick();
    EXPECT_EQ(bulb.position, kesh::Vec3f(4, 2, 0));
}

TEST_F(SceneNodesTest, ACameraIsStackedWhileEnabledAndLooksAlongItsParentsMinusZ) {
    start(R"({"transform", "rig", translateZ = 2, {"camera", "view", localPositionY = -5, fov = 1}})");
    const EffectCamera& camera = *node<CameraNode>("view").getCamera();
    EXPECT_EQ(cameraStack.getActiveCamera(), nullptr);
    set("view.enable", 1);
    tick();
    EXPECT_EQ(cameraStack.getActiveCamera(), &camera);
    EXPECT_EQ(camera.getPos(), kesh::Vec3f(0, -5, 2));
    EXPECT_NEAR(camera.getFOV(), 57.2957763671875f, 1e-4);
    // A quarter turn about x takes the forward y of a thing to the -z along which a placed camera looks.
    EXPECT_NEAR(camera.getOrient().transformYAxis().z, -1, 1e-5);
    set("view.enable", 0);
    tick();
    EXPECT_EQ(cameraStack.getActiveCamera(), nullptr);
}

TEST_F(SceneNodesTest, APlatformFeelsATouchForATickAndOnlyFromWhatItIsTouchedBy) {
    start(R"({"platform", "step", type = "step", touchedBy = "player"})");
    PlatformNode& step = node<PlatformNode>("step");
    Thing stranger, player;
    player.setFeatures(feature::kPlayer);
    for (Thing* sender : {static_cast<Thing*>(nullptr), &stranger})
        step.onMessage(TouchMessage(sender, {}, nullptr));
    EXPECT_EQ(get("step.touch"), 0);

    step.onMessage(TouchMessage(&player, {}, nullptr));
    EXPECT_EQ(get("step.touch"), 1);
    tick(2);
    EXPECT_EQ(get("step.touch"), 0);
}

}  // namespace
}  // namespace vorn
