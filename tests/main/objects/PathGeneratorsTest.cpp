/*
 * Registers camera rails and Pim paths through generator nodes, then queries the two global
 * navigation systems to see whether a path is found while its node is enabled and no longer once
 * it is switched off.
 */
#include "main/nav/CamNavigationSystem.h"
#include "main/objects/CritterGeneratorNode.h"
#include "main/nav/PimNavigationSystem.h"
#include "support/game/ObjectsTest.h"

namespace game {
namespace {

class PathGeneratorsTest : public ObjectsTest {
protected:
    PathGeneratorsTest() { initPigNodesModule(); }
    // Both systems are globals, so paths left in them would show up in the next test.
    ~PathGeneratorsTest() override {
        gCamNavSystem.reset();
        gPimNavSystem.reset();
    }
};

TEST_F(PathGeneratorsTest, CameraRailsAndPimPathsAreSwitchedByTheirGenerators) {
    start(R"({"critterGenerator", "rail", subject = "path:camnavigation", points = {{0, -5, 0}, {10, -5, 0}}},
             {"critterGenerator", "walk", subject = "path:pim", points = {{0, 0, 0}, {0, 8, 0}}},
             {"critterGenerator", "dot", subject = "path:pim", points = {{0, 0, 0}}})");
    gPimNavSystem.buildMap();

    CamNavigationPath* rail = nullptr;
    PathwayPoint mapped;
    ASSERT_TRUE(gCamNavSystem.mapPointToPath({3, 0, 0}, rail, mapped));
    // The point (3, 0, 0) lands on the rail at the same x, with the rail's y of -5.
    EXPECT_EQ(mapped.position, kesh::Vec3f(3, -5, 0));
    kesh::Vec2f direction, onPath;
    ASSERT_TRUE(gPimNavSystem.findDirectionVector({1, 3, 0}, {1, 0}, direction, onPath));
    EXPECT_EQ(direction, kesh::Vec2f(0, 1));

    set("rail.enable", 0);
    set("walk.enable", 0);
    tick();
    EXPECT_FALSE(gCamNavSystem.mapPointToPath({3, 0, 0}, rail, mapped));
    EXPECT_FALSE(gPimNavSystem.findDirectionVector({1, 3, 0}, {1, 0}, direction, onPath))
        << "the one-point path was never registered";
}

}  // namespace
}  // namespace game
