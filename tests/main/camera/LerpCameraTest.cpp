#include "main/camera/LerpCamera.h"

#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/graph/NodeRegistry.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/script/LuaPrint.h"
#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Coords.h"
#include "main/critter/Critter.h"
#include "main/objects/CritterGeneratorNode.h"
#include "main/script/ScriptBindings.h"
#include "support/game/CritterWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

std::string s_printed;

void capture(const char* text) {
    s_printed += text;
}

/// A world with locators "a" at (0, 10, 0) and "b" at (4, 0, 0), and point_camera among the script functions.
class LerpCameraTest : public support::CritterWorldTest {
protected:
    void SetUp() override {
        vorn::initNodesModule();
        initPigNodesModule();
        initLuaScriptBindings();
        previousSink = vorn::setScriptTextSink(capture);
        s_printed.clear();
        disc.load(R"(file:graph{name = "level",
            {"transform", "pa", translateY = 10, {"locator", "a"}},
            {"transform", "pb", translateX = 4, {"locator", "b"}}})");
        sim.levelGraph = new vorn::NodeGraph(&gameScheduler, 9);
        ASSERT_TRUE(sim.levelGraph->init(vorn::findResource<plim::NodeGraphResource>("level"), nullptr, {}, nullptr,
                                         sim.highPriAllocator));
        tick(2);
    }
    void TearDown() override {
        LerpCamera::destroyAll();
        vorn::setScriptTextSink(previousSink);
        unloadLevel();
    }

    vorn::ScriptTextSink previousSink = nullptr;
};

TEST_F(LerpCameraTest, TheMoveIsLinearInTimeAndAZeroDurationArrivesAtOnce) {
    auto* camera = new LerpCamera;
    camera->init({0, 0, 0}, {0, 0, 0, 1}, nullptr);
    EXPECT_EQ(vorn::activeCamera(), camera);
    camera->setGoal({10, 0, 0}, kesh::Quat4f{0, 0, 0, 1}, 2.0f, false);
    camera->update(0.5f);
    EXPECT_NEAR(camera->getPos().x, 2.5f, 1e-5f);
    camera->update(2.0f);
    EXPECT_NEAR(camera->getPos().x, 10.0f, 1e-5f) << "it stays at the goal";
    camera->setGoal({0, 3, 0}, kesh::Quat4f{0, 0, 0, 1}, 0.0f, true);
    camera->update(0.0f);
    EXPECT_EQ(vorn::activeCamera(), nullptr) << "arrived, it destroyed itself and left the stack";
}

TEST_F(LerpCameraTest, PointCameraWithoutNamesSaysSoAndTwoNamesMoveToTheSecondFacingTheFirst) {
    lua.run("point_camera(2)");
    EXPECT_EQ(s_printed, "point_camera(<nil> <nil>) - No direction locator given\n");
    EXPECT_EQ(findScriptCamera(), nullptr);

    lua.run("point_camera('a b', 2)");
    LerpCamera* camera = findScriptCamera();
    ASSERT_NE(camera, nullptr);
    camera->update(2.0f);
    EXPECT_NEAR(camera->getPos().x, 4.0f, 1e-4f);
    const kesh::Vec3f facing = camera->getOrient().transformYAxis();
    // From (4, 0, 0) towards (0, 10, 0).
    EXPECT_NEAR(facing.x, -4 / std::sqrt(116.0f), 1e-4f);
    EXPECT_NEAR(facing.y, 10 / std::sqrt(116.0f), 1e-4f);

    lua.run("point_camera('a c')");
    EXPECT_NE(s_printed.find("point_camera(c a) - Could not find position locator"), std::string::npos) << s_printed;
    lua.run("disable_camera()");
    EXPECT_EQ(findScriptCamera(), nullptr);
}

TEST_F(LerpCameraTest, PointCameraAtACharacterKeepsLookingAtItAsItMoves) {
    defineSpecies("species = {watched = {baseCollisionRadius = 0.5}}");
    Critter& watched = spawn("watched", {0, 0, 2});
    placeCamera({0, -5, 2});
    lua.run("point_camera(" + std::to_string(watched.getUniqueId()) + ", 1)");
    LerpCamera* camera = findScriptCamera();
    ASSERT_NE(camera, nullptr) << s_printed;
    const auto facing = [&] { return camera->getOrient().transformYAxis(); };
    camera->update(1.0f);
    EXPECT_NEAR(facing().y, 1, 1e-4f) << "from (0, -5, 2) straight at it";
    EXPECT_NEAR(camera->getPos().y, -5, 1e-4f) << "without a position locator it stays where it is";

    watched.warp({5, -5, 2}, watched.getOrient(), nullptr);
    camera->update(0.1f);
    EXPECT_NEAR(facing().x, 1, 1e-4f) << "after its arrival it still follows the character";
}

}  // namespace
}  // namespace game
