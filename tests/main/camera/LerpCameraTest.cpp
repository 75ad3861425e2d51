/*
 * Moves a camera to a goal over time, by direct calls and through the script functions
 * point_camera and disable_camera, and checks its position, facing and lifetime. init puts the
 * camera on the stack at a start pose; setGoal then gives the target, the duration and whether the
 * camera destroys itself on arrival. Script tests fetch their camera with findScriptCamera and
 * call update themselves, so they choose exactly how much time passes.
 */
#include "main/camera/LerpCamera.h"

#include "elem/vorn/world/CameraStack.h"
#include "elem/vorn/world/Coords.h"
#include "main/critter/Critter.h"
#include "support/game/ScriptWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

/// A world with locators "a" at (0, 10, 0) and "b" at (4, 0, 0), and point_camera among the script functions.
class LerpCameraTest : public support::ScriptWorldTest {
protected:
    void SetUp() override {
        ScriptWorldTest::SetUp();
        startLevelGraph(R"(file:graph{name = "level",
            {"transform", "pa", translateY = 10, {"locator", "a"}},
            {"transform", "pb", translateX = 4, {"locator", "b"}}})");
    }
    void TearDown() override {
        // Cameras left over from a test go before the world that they belong to.
        LerpCamera::destroyAll();
        ScriptWorldTest::TearDown();
    }
};

TEST_F(LerpCameraTest, TheMoveIsLinearInTimeAndAZeroDurationArrivesAtOnce) {
    // Allocated with new because the camera can destroy itself. After the last update the pointer
    // is dead, and only the stack may be asked.
    auto* camera = new LerpCamera;
    camera->init({0, 0, 0}, {0, 0, 0, 1}, nullptr);
    EXPECT_EQ(vorn::activeCamera(), camera);
    camera->setGoal({10, 0, 0}, kesh::Quat4f{0, 0, 0, 1}, 2.0f, false);
    // A quarter of the 2 s covers a quarter of the way, 2.5 of 10. The next step overshoots the
    // end by half a second and has to stop at the goal.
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
    EXPECT_EQ(printed, "point_camera(<nil> <nil>) - No direction locator given\n");
    EXPECT_EQ(findScriptCamera(), nullptr);

    // The first name is where to look and the second where to go.
    lua.run("point_camera('a b', 2)");
    LerpCamera* camera = findScriptCamera();
    ASSERT_NE(camera, nullptr);
    camera->update(2.0f);
    EXPECT_NEAR(camera->getPos().x, 4.0f, 1e-4f);
    const kesh::Vec3f facing = camera->getOrient().transformYAxis();
    // From (4, 0, 0) towards (0, 10, 0).
    EXPECT_NEAR(facing.x, -4 / std::sqrt(116.0f), 1e-4f);
    // The locators are 4 apart in x and 10 in y, so the distance is the root of 16 + 100 and the
    // facing about (-0.371, 0.928).
    EXPECT_NEAR(facing.y, 10 / std::sqrt(116.0f), 1e-4f);

    lua.run("point_camera('a c')");
    // Here c, the missing name, is the position; the message prints the position before the
    // direction, the reverse of the call.
    EXPECT_NE(printed.find("point_camera(c a) - Could not find position locator"), std::string::npos) << printed;
    lua.run("disable_camera()");
    EXPECT_EQ(findScriptCamera(), nullptr);
}

TEST_F(LerpCameraTest, PointCameraAtACharacterKeepsLookingAtItAsItMoves) {
    defineSpecies("species = {watched = {baseCollisionRadius = 0.5}}");
    Critter& watched = spawn("watched", {0, 0, 2});
    placeCamera({0, -5, 2});
    // A character is given by its unique id, as a number in place of a locator name.
    lua.run("point_camera(" + std::to_string(watched.getUniqueId()) + ", 1)");
    LerpCamera* camera = findScriptCamera();
    ASSERT_NE(camera, nullptr) << printed;
    const auto facing = [&] { return camera->getOrient().transformYAxis(); };
    camera->update(1.0f);
    EXPECT_NEAR(facing().y, 1, 1e-4f) << "from (0, -5, 2) straight at it";
    EXPECT_NEAR(camera->getPos().y, -5, 1e-4f) << "without a position locator it stays where it is";

    // The character now stands level with the camera at (0, -5, 2), straight along +x from it.
    watched.warp({5, -5, 2}, watched.getOrient(), nullptr);
    camera->update(0.1f);
    EXPECT_NEAR(facing().x, 1, 1e-4f) << "after its arrival it still follows the character";
}

}  // namespace
}  // namespace game
