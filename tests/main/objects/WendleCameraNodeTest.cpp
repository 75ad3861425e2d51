/*
 * Creates camera nodes from graphs and checks the game camera that each one owns. A test changes
 * the node's attributes with set(), and the following tick() carries them to the camera and puts
 * it on the camera stack or takes it off. First-person nodes also write shared state: the game
 * state variable goFirstPerson and a flag in globals.
 */
#include "main/objects/WendleCameraNode.h"

#include "elem/vorn/script/GameStateVar.h"
#include "main/camera/FirstPersonCamera.h"
#include "main/camera/PathCamera.h"
#include "main/camera/PimCamera.h"
#include "main/camera/StringPathCam.h"
#include "main/framework/GameController.h"
#include "main/framework/Globals.h"
#include "support/game/ObjectsTest.h"

namespace game {
namespace {

using WendleCameraNodeTest = ObjectsTest;

TEST_F(WendleCameraNodeTest, APlainNodeMakesAGameCameraThatTheGraphSwitchesMovesAndOffsets) {
    start(R"({"transform", "rig", translateX = 4, {"camera", "shot", localPositionZ = 2, fov = 1,
                 custom = {wendleCamXOffset = 0, wendleCamReadController = 0, wendleCamOffsetAlongPath = 0}}})");
    WendleCamera* camera = node<WendleCameraNode>("shot").getGameCamera();
    ASSERT_NE(camera, nullptr);
    // The parent's x of 4 and the node's own z of 2 add up to (4, 0, 2).
    EXPECT_EQ(camera->getPos(), kesh::Vec3f(4, 0, 2));
    // The game camera looks along its Y axis, so this is the axis that must point down the node's
    // -Z.
    EXPECT_NEAR(camera->getOrient().transformYAxis().z, -1, 1e-6f) << "it looks down the node's -Z";
    // The node's fov is in radians and the game camera's in degrees: 1 radian is about 57.3
    // degrees.
    EXPECT_NEAR(camera->getFOV(), 57.295776f, 1e-4f);
    EXPECT_FALSE(camera->isActive());

    set("shot.enable", 1);
    set("shot.wendleCamXOffset", 1.5f);
    set("shot.wendleCamReadController", 1);
    set("shot.wendleCamOffsetAlongPath", 7);
    set("rig.translateY", 3);
    tick();
    EXPECT_EQ(cameraStack.getActiveCamera(), camera);
    EXPECT_EQ(camera->offset, kesh::Vec3f(1.5f, 0, 0));
    EXPECT_TRUE(camera->readController);
    EXPECT_EQ(camera->offsetAlongPath, 7);
    EXPECT_EQ(camera->getPos(), kesh::Vec3f(4, 3, 2));

    set("shot.enable", 0);
    tick();
    EXPECT_EQ(cameraStack.getActiveCamera(), nullptr);
}

TEST_F(WendleCameraNodeTest, OnlyFirstPersonNodesSetGoFirstPersonButEveryCameraNodeClearsItWhenItGoes) {
    vorn::GameStateVar goFirstPerson("goFirstPerson");
    start(R"({"camera", "eyes", custom = {wendleCamFirstPerson = 1}}, {"camera", "shot"})");
    set("eyes.enable", 1);
    tick();
    EXPECT_EQ(goFirstPerson.get(), 1);
    set("shot.enable", 1);
    set("shot.enable", 0);
    tick();
    EXPECT_EQ(goFirstPerson.get(), 1) << "a plain camera leaves it alone";
    set("eyes.enable", 0);
    tick();
    EXPECT_EQ(goFirstPerson.get(), 0);

    start(R"({"camera", "shot"})");
    goFirstPerson = 1;
    // Even a plain node clears the variable when it is destroyed, although switching such a node
    // on or off leaves the value alone.
    unloadLevel();
    EXPECT_EQ(goFirstPerson.get(), 0);
}

TEST_F(WendleCameraNodeTest, TheAttributesChooseTheKindOfCamera) {
    start(R"({"camera", "pim", custom = {wendleCamPimCam = 1, wendleCamFirstPerson = 1}},
             {"camera", "gallery", custom = {wendleCamShootingGallery = 1}},
             {"camera", "eyes", custom = {wendleCamFirstPerson = 1, wendleCamMaxPitch = 20, wendleCamMaxYaw = 30}},
             {"camera", "rail", custom = {wendleCamPath = "rail", wendleCamLockToOnePath = 1}},
             {"camera", "string", custom = {wendleCamStringDistance = 4}})");
    // This node asks for a first-person camera as well; the Pim attribute is stronger.
    EXPECT_NE(dynamic_cast<PimCamera*>(node<WendleCameraNode>("pim").getGameCamera()), nullptr);
    EXPECT_NE(dynamic_cast<ShootingGalleryCamera*>(node<WendleCameraNode>("gallery").getGameCamera()), nullptr);
    // The graph holds no path called "rail". The attribute alone decides the kind of camera.
    EXPECT_NE(dynamic_cast<PathCamera*>(node<WendleCameraNode>("rail").getGameCamera()), nullptr);
    const auto* string = dynamic_cast<StringPathCam*>(node<WendleCameraNode>("string").getGameCamera());
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(string->stringDistance, 4);

    auto* eyes = dynamic_cast<FirstPersonCamera*>(node<WendleCameraNode>("eyes").getGameCamera());
    ASSERT_NE(eyes, nullptr);
    getGameController().mainStick = {-1, 1};
    // Ten seconds of full stick in steps of 0.1, enough to run into both limits. Pitch and yaw
    // must then stand exactly at the 20 and 30 from the attributes.
    for (int i = 0; i < 100; ++i)
        eyes->handleInput(0.1f);
    // The controller outlives this camera, so a stick left pushed over would steer whatever reads
    // it next.
    getGameController().mainStick = {};
    EXPECT_EQ(eyes->getPitch(), 20);
    EXPECT_EQ(eyes->getYaw(), 30);
}

TEST_F(WendleCameraNodeTest, SwitchingOffAFirstPersonNodeTakesItsCameraOffTheStack) {
    start(R"({"camera", "eyes", custom = {wendleCamFirstPerson = 1}})");
    // The node owns the camera and keeps it while switched off, so the pointer can still be asked
    // for isActive() at the end of the test.
    WendleCamera* eyes = node<WendleCameraNode>("eyes").getGameCamera();
    set("eyes.enable", 1);
    tick();
    EXPECT_EQ(cameraStack.getActiveCamera(), eyes);
    EXPECT_TRUE(globals.firstPersonCameraActive);
    set("eyes.enable", 0);
    tick();
    EXPECT_EQ(cameraStack.getActiveCamera(), nullptr);
    EXPECT_FALSE(globals.firstPersonCameraActive);
    EXPECT_FALSE(eyes->isActive());
}

}  // namespace
}  // namespace game
