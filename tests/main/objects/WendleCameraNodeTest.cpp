#include "main/objects/WendleCameraNode.h"

#include "elem/vorn/script/GameStateVar.h"
#include "support/game/ObjectsTest.h"

namespace game {
namespace {

using WendleCameraNodeTest = ObjectsTest;

TEST_F(WendleCameraNodeTest, APlainNodeMakesAGameCameraThatTheGraphSwitchesMovesAndOffsets) {
    start(R"({"transform", "rig", translateX = 4, {"camera", "shot", localPositionZ = 2, fov = 1,
                 custom = {wendleCamXOffset = 0, wendleCamReadController = 0, wendleCamOffsetAlongPath = 0}}})");
    WendleCamera* camera = node<WendleCameraNode>("shot").getGameCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getPos(), kesh::Vec3f(4, 0, 2));
    EXPECT_NEAR(camera->getOrient().transformYAxis().z, -1, 1e-6f) << "it looks down the node's -Z";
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
    unloadLevel();
    EXPECT_EQ(goFirstPerson.get(), 0);
}

}  // namespace
}  // namespace game
