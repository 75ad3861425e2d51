#include "main/minigames/RatLevel.h"

#include "elem/kesh/math/Random.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/resource/FindResource.h"
#include "support/game/GuardWorld.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

class RatLevelTest : public GuardWorldTest {
protected:
    void TearDown() override { unloadLevel(); }

    /// A level graph of the given nodes, made live in the world.
    void loadGraph(const char* nodes) {
        disc.load(std::string(R"(file:graph{name = "level", )") + nodes + "}");
        sim.levelGraph = new vorn::NodeGraph(&gameScheduler, 9);
        ASSERT_TRUE(sim.levelGraph->init(vorn::findResource<plim::NodeGraphResource>("level"), nullptr, {}, nullptr,
                                         sim.highPriAllocator));
        tick();
    }

    RatMissionController controller;
};

TEST_F(RatLevelTest, HolesAndPathsAreGatheredUpToTheFirstGapAndHolesWithoutAPlaceAreSkipped) {
    loadGraph(R"({"transform", "hole_1", translate = {1, 0, 0}}, {"light", "hole_2", type = "ambient"},
                 {"transform", "hole_3", translate = {3, 0, 0}}, {"transform", "hole_5", translate = {5, 0, 0}})");
    TestPath first("ratpath_1", {{0, 0, 0}, {1, 0, 0}});
    TestPath second("ratpath_2", {{0, 0, 0}, {2, 0, 0}});
    TestPath beyondTheGap("ratpath_4", {{0, 0, 0}, {4, 0, 0}});

    controller.gather(sim);
    ASSERT_EQ(controller.getHoles().size(), 2u);
    EXPECT_EQ(controller.getHoles()[0], kesh::Vec3f(1, 0, 0));
    EXPECT_EQ(controller.getHoles()[1], kesh::Vec3f(3, 0, 0));
    EXPECT_EQ(controller.getPaths(), (std::vector<vorn::AIPath*>{&first, &second}));

    controller.clean();
    EXPECT_TRUE(controller.getHoles().empty());
    EXPECT_TRUE(controller.getPaths().empty());
}

TEST_F(RatLevelTest, APathIsDrawnFromTheRangeCutToThePathsFound) {
    std::vector<std::unique_ptr<TestPath>> paths;
    for (int i = 1; i <= 5; ++i)
        paths.push_back(std::make_unique<TestPath>(("ratpath_" + std::to_string(i)).c_str(),
                                                   std::vector<kesh::Vec3f>{{0, 0, 0}, {1, 0, 0}}));
    controller.gather(sim);

    std::set<vorn::AIPath*> drawn;
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(controller.pickPath(2, 2), paths[2].get()) << "a range one point wide gives that point";
        drawn.insert(controller.pickPath(0, 100));
    }
    EXPECT_EQ(drawn.size(), 5u) << "all five are drawn, and nothing else";
    EXPECT_EQ(drawn.count(nullptr), 0u);

    // Nothing at or beyond the end, and a reversed range is no range.
    EXPECT_EQ(controller.pickPath(5, 100), nullptr);
    EXPECT_EQ(controller.pickPath(7, 7), nullptr);
    EXPECT_EQ(controller.pickPath(4, 1), nullptr);
    EXPECT_EQ(controller.pickPath(-3, 1), paths[0].get());
}

TEST_F(RatLevelTest, TheNearerOfTwoDrawnHolesIsTakenAndAnEmptyRangeGivesThePositionBack) {
    loadGraph(R"({"transform", "hole_1", translate = {-2, 0, 0}}, {"transform", "hole_2", translate = {2, 0, 0}},
                 {"transform", "hole_3", translate = {10, 0, 0}})");
    controller.gather(sim);

    // The farthest hole comes back only when both draws land on it, one time in nine; taking either draw as it came
    // would give it one time in three, the farther of the two five times in nine.
    int farthest = 0;
    for (int i = 0; i < 300; ++i)
        farthest += controller.pickHole({0, 0, 0}, 0, 100).x == 10;
    EXPECT_GT(farthest, 10);
    EXPECT_LT(farthest, 70);

    // Holes 1 and 2 are both 2 away: whichever was drawn second is taken, so both come up.
    std::set<float> picked;
    for (int i = 0; i < 50; ++i)
        picked.insert(controller.pickHole({0, 0, 0}, 0, 2).x);
    EXPECT_EQ(picked, (std::set<float>{-2, 2}));

    const kesh::Vec3f here(4, 4, 0);
    EXPECT_EQ(controller.pickHole(here, 3, 100), here);
    EXPECT_EQ(controller.pickHole(here, 2, 0), here);
    EXPECT_EQ(controller.pickHole(here, 2, 2), kesh::Vec3f(10, 0, 0));
}

TEST_F(RatLevelTest, TheControllerIsReachableOnlyWhileItsLevelLives) {
    {
        RatLevel level("levels/rats");
        EXPECT_TRUE(level.isRatLevel());
        EXPECT_EQ(g_ratctrl, &level.getController());
    }
    EXPECT_EQ(g_ratctrl, nullptr);
}

}  // namespace
}  // namespace game
