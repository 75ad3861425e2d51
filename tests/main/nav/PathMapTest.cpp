/*
 * Runs path queries against small hand-made polylines whose answers can be worked out on paper. In
 * the two system tests the paths go in through addPath, then buildMap is called, and the queries
 * come after it. The navigation systems answer by box or by nearest point, while the path and
 * pathway classes are also tried alone, without a system.
 */
#include "main/nav/NavigationSystem.h"
#include "main/nav/Pathway.h"
#include "main/nav/PimNavigationSystem.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using kesh::BoundingBox;
using kesh::Vec2f;
using kesh::Vec3f;
using Points = std::vector<Vec3f>;

TEST(NavigationSystem, FindsThePointsOfAClosedLoop) {
    NavigationSystem system;
    system.addPath(std::make_unique<NavigationPath>(Points{{10, 10, 0}, {20, 10, 0}, {20, 20, 0}, {10, 10, 0}}));
    system.buildMap();

    Points found;
    // Points on the box's faces count: (20, 10, 0) is its corner. (10, 10, 0) comes twice because
    // the loop stores its first and last point separately.
    system.findOverlaps({{0, 0, 0}, {20, 10, 0}}, found);
    EXPECT_THAT(found, testing::UnorderedElementsAre(Vec3f(10, 10, 0), Vec3f(10, 10, 0), Vec3f(20, 10, 0)));

    NavigationPath* path = nullptr;
    NavigationPath::PathPoint point;
    // (20, 20, 0) is about 4.1 away and (20, 10, 0) about 6.1, so index 2 wins.
    ASSERT_TRUE(system.findNearestPathPoint(BoundingBox::around({19, 16, 0}, 10), path, point));
    EXPECT_EQ(point.index, 2);
    EXPECT_FALSE(system.findNearestPathPoint(BoundingBox::around({15, 15, 0}, 4), path, point));
    system.reset();
    EXPECT_FALSE(system.findNearestPathPoint(BoundingBox::around({19, 16, 0}, 10), path, point));
}

TEST(NavigationSystem, ATieGoesToThePointCollectedFirst) {
    // The root spans -2..2 on x: the first point lies in the upper half, the second in the lower, which is searched
    // first.
    NavigationSystem system;
    system.addPath(std::make_unique<NavigationPath>(Points{{2, 0, 0}, {-2, 0, 0}}));
    system.buildMap();

    NavigationPath* path = nullptr;
    NavigationPath::PathPoint point;
    // Both points are 2 from the box's centre, so a later point must be strictly nearer to replace
    // an earlier one.
    ASSERT_TRUE(system.findNearestPathPoint({{-2, -1, -1}, {2, 1, 1}}, path, point));
    EXPECT_EQ(point.index, 1);
    EXPECT_EQ(point.position, Vec3f(-2, 0, 0));
}

TEST(PimNavigationSystem, GivesTheNearestEnabledStretch) {
    PimNavigationSystem system;
    const auto add = [&](Points points, bool enabled) {
        // The predicate outlives this call, so it must hold its own copy of enabled.
        system.addPath(std::make_unique<PimNavigationPath>(std::move(points), [=] { return enabled; }));
    };
    add({{4, 0, 0}, {4, -4, 0}}, false);
    add({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, true);
    // This path lies exactly on the second case's position, yet a lone point has no stretch to
    // follow and is passed over.
    add({{3, -1, 0}}, true);
    add({{50, 0, 0}, {50, 0, 5}}, true);
    system.buildMap();

    const Vec2f fallback(0.6f, 0.8f);
    // The direction runs from the nearest usable path point to a neighbour. The foot may lie
    // beyond the path's end: (5, 7) is nearest to (4, 4), is sent back along -y and has its foot
    // at (4, 7). A vertical stretch has no direction in x and y, hence the fallback.
    const struct {
        Vec3f position;
        Vec2f direction, foot;
    } cases[] = {
        {{-2, 1, 0}, {1, 0}, {-2, 0}}, {{3, -1, 0}, {-1, 0}, {3, 0}},   {{3, 1, 0}, {0, 1}, {4, 1}},
        {{5, 7, 0}, {0, -1}, {4, 7}},  {{51, 1, 0}, fallback, {50, 0}},
    };
    Vec2f direction, foot;
    for (const auto& expected : cases) {
        ASSERT_TRUE(system.findDirectionVector(expected.position, fallback, direction, foot));
        EXPECT_EQ(direction, expected.direction) << expected.position.x << ", " << expected.position.y;
        EXPECT_EQ(foot, expected.foot) << expected.position.x << ", " << expected.position.y;
    }
    EXPECT_FALSE(system.findDirectionVector({0, 0, 11}, fallback, direction, foot));
}

TEST(PimNavigationPath, TheWayBackFromAPointAndBeyondTheStart) {
    const PimNavigationPath path({{0, 0, 0}, {0, 2, 0}, {3, 2, 0}}, [] { return true; });
    EXPECT_EQ(path.directionPrev(2), Vec3f(-1, 0, 0));
    EXPECT_EQ(path.directionPrev(1), Vec3f(0, -1, 0));
    EXPECT_EQ(path.directionPrev(0), Vec3f(0, -1, 0)) << "away from the second point";
    EXPECT_EQ(PimNavigationPath({{1, 1, 0}}, [] { return true; }).directionPrev(0), Vec3f::zero);
}

TEST(PolylinePathway, MapsPointsOntoThePath) {
    // The doubled point makes a stretch of no length, which must not enter the blend of tangents.
    // Halfway along the first stretch, (1, 0, 0) and (0, 1, 0) weigh the same; outside is the
    // distance 1 less the radius 0.25.
    const PolylinePathway path(Points{{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {4, 3, 0}}, 0.25f, false);
    const PathwayPoint halfway = path.mapPointToPath({2, -1, 0});
    EXPECT_EQ(halfway.position, Vec3f(2, 0, 0));
    EXPECT_LT(distance(halfway.tangent, {0.707107f, 0.707107f, 0}), 1e-5f);
    EXPECT_EQ(halfway.outside, 0.75f);

    const PathwayPoint onLast = path.mapPointToPath({4, 1, 0});
    EXPECT_EQ(onLast.tangent, Vec3f(0, 1, 0));
    EXPECT_EQ(onLast.pathDistance, 5);
    EXPECT_EQ(onLast.outside, -0.25f);

    EXPECT_EQ(PolylinePathway(Points{{1, 2, 3}}, 0, true).mapPointToPath({}).position, Vec3f(1, 2, 3));
}

TEST(PolylinePathway, ClampsOrWrapsDistances) {
    const Points points{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}};
    const PolylinePathway open(points, 0, false), cyclic(points, 0, true);
    EXPECT_EQ(open.mapPathDistanceToPoint(-1), points.front());
    EXPECT_EQ(open.mapPathDistanceToPoint(5.5f), Vec3f(4, 1.5f, 0));
    EXPECT_EQ(open.mapPathDistanceToPoint(8), points.back());
    // The closing side is 5 long, so a lap is 12 and 13 comes out at 1. A negative distance is not
    // wrapped but runs back along the first stretch.
    EXPECT_EQ(cyclic.mapPathDistanceToPoint(13), Vec3f(1, 0, 0));
    EXPECT_EQ(cyclic.mapPathDistanceToPoint(-1), Vec3f(-1, 0, 0));
}

}  // namespace
}  // namespace game
