/*
 * Checks ray, sphere, cylinder, triangle and box collisions against results that can be worked out
 * by hand. Moving shapes report a CollisionResult that holds a contact point, a normal, a time and
 * a depth, in that order. Time is a share of the motion, and depth is above zero when the shapes
 * overlap at the start. Most cases use kFloor, which faces up in the plane z = 0, or the cube of
 * half size 1.
 */
#include "elem/kesh/geometry/Collision.h"

#include "elem/kesh/math/Random.h"
#include "support/Near.h"

namespace kesh {
namespace {

using support::near;

// A point of this triangle is (4u, 4v, 0), where u and v are the weights of the second and third
// corners.
constexpr Triangle kFloor = {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}};
constexpr BoundingBox kCube = BoundingBox::around({}, 1);
constexpr Vec3f kUp = Vec3f::unitZ;

TEST(Collision, RaysHitTheFrontOrEitherSideOfATriangle) {
    float t = 0;
    Vec2f uv;
    ASSERT_TRUE(collideRayTriangle({1, 2, 3}, {0, 0, -2}, kFloor, &t, &uv));
    // Time counts lengths of the direction vector: 3 units down at 2 per step.
    EXPECT_EQ(t, 1.5f);
    EXPECT_EQ(uv, Vec2f(0.25f, 0.5f));
    // The ray starts below the floor and points down, so the hit lies behind it. The time is then
    // negative rather than the call failing.
    ASSERT_TRUE(collideRayTriangle({0, 2, -3}, -kUp, kFloor, &t));
    EXPECT_EQ(t, -3);
    // 3 + 3 is more than 4, so the point lies beyond the slanted edge.
    EXPECT_FALSE(collideRayTriangle({3, 3, 3}, -kUp, kFloor, &t));
    EXPECT_FALSE(collideRayTriangle({1, 2, -3}, kUp, kFloor, &t));
    ASSERT_TRUE(intersectRayTriangle_2sided({2, 1, -5}, kUp, kFloor, &t, &uv));
    EXPECT_EQ(t, 5);
    EXPECT_EQ(uv, Vec2f(0.5f, 0.25f));
}

TEST(Collision, FindsTheNearestPointOfATriangleFromEveryRegion) {
    // One case for the face, three for the corners and three for the edges. In the last, (4, 2) is
    // nearest to (3, 1) on the slanted edge, so the squared distance is 1 + 1 = 2.
    const struct {
        Vec3f point;
        Vec2f uv;
        float distanceSquared;
    } cases[] = {{{1, 1, 3}, {0.25f, 0.25f}, 9}, {{-1, -2, 0}, {0, 0}, 5},    {{6, -1, 0}, {1, 0}, 5},
                 {{-1, 6, 0}, {0, 1}, 5},        {{2, -3, 1}, {0.5f, 0}, 10}, {{-2, 1, 0}, {0, 0.25f}, 4},
                 {{4, 2, 0}, {0.75f, 0.25f}, 2}};
    for (const auto& test : cases) {
        Vec2f uv;
        EXPECT_FLOAT_EQ(min2PointTriangle(test.point, kFloor[0], kFloor[1], kFloor[2], &uv), test.distanceSquared);
        EXPECT_TRUE(near(uv, test.uv));
    }
    // Two corners coincide, so the triangle is only a segment, and the nearest point is (1, 0, 0).
    EXPECT_EQ(min2PointTriangle({1, 3, 0}, {}, {}, {2, 0, 0}), 9);
}

TEST(Collision, LinesMeetSpheresAndCylinders) {
    float t = 0, fraction = 0;
    // At y = 3 a sphere of radius 5 reaches from x = -4 to 4. Starting at -10 with steps of 2, the
    // ray enters after 3.
    ASSERT_TRUE(intersectRaySphere({-10, 3, 0}, {2, 0, 0}, {}, 5, &t));
    EXPECT_EQ(t, 3);
    // A start inside the sphere gives the way out: from x = 0 to 4 in two steps.
    ASSERT_TRUE(intersectRaySphere({0, 3, 0}, {2, 0, 0}, {}, 5, &t));
    EXPECT_EQ(t, 2);
    EXPECT_FALSE(intersectRaySphere({10, 3, 0}, {2, 0, 0}, {}, 5, &t));
    EXPECT_FALSE(intersectLineSphere({}, {}, {}, 5, nullptr));

    // After 2 steps the ray is at (-1, 0, 3), three quarters of the way up the axis.
    ASSERT_TRUE(collideRayCylinderSeg({-3, 0, 1}, {1, 0, 1}, {}, {0, 0, 4}, 1, &t, &fraction));
    EXPECT_EQ(t, 2);
    EXPECT_EQ(fraction, 0.75f);
    // Starting 2 higher, the ray would reach the side at z = 5, above the end of the cylinder.
    EXPECT_FALSE(collideRayCylinderSeg({-3, 0, 3}, {1, 0, 1}, {}, {0, 0, 4}, 1, &t, &fraction));
    EXPECT_FALSE(intersectLineCylinder({0.5f, 0, 0}, kUp, {}, {0, 0, 4}, 1, nullptr, nullptr));
}

TEST(Collision, MovingSpheres) {
    CollisionResult result;
    // The centres start 14 apart and close by 20, so they are 4 apart, the sum of the radii, after
    // 10 / 20 of the motion. The normal points from the second sphere to the first.
    ASSERT_TRUE(collideMovingSpheres({-10, 0, 0}, {0, 0, 0}, 1, {4, 0, 0}, {-6, 0, 0}, 3, &result));
    EXPECT_TRUE(near(result, {{-4, 0, 0}, {-1, 0, 0}, 0.5f, 0}));
    // With equal centres there is no direction between them, so the normal falls back to up, and
    // the depth is 1 + 3.
    ASSERT_TRUE(collideMovingSpheres({}, {}, 1, {}, {}, 3, &result));
    EXPECT_TRUE(near(result, {{}, kUp, 0, 4}));

    // Overlapping spheres that move apart don't collide, although they do intersect.
    EXPECT_FALSE(collideMovingSpheres({1, 0, 0}, {2, 0, 0}, 1, {}, {}, 1, &result));
    EXPECT_TRUE(intersectMovingSpheres({1, 0, 0}, {2, 0, 0}, 1, {}, {}, 1));
    EXPECT_FALSE(collideMovingSpheres({2, 0, 0}, {2, 0, 0}, 1, {}, {}, 1, &result));
    EXPECT_FALSE(intersectMovingSpheres({9, 0, 0}, {3, 0, 0}, 1, {}, {}, 1));
}

TEST(Collision, CapsulesMeetAtTheSideOrAnEnd) {
    CollisionResult result;
    const auto sweep = [&](const Vec3f& from, const Vec3f& to) {
        return collideMovingZCylinders(from, to, 1, 2, {}, {}, 1, 3, &result);
    };
    // The radii add up to 2, so contact comes at x = 2, after 4 of the 8 units.
    ASSERT_TRUE(sweep({6, 0, 2}, {-2, 0, 2}));
    EXPECT_TRUE(near(result, {{1, 0, 2}, {1, 0, 0}, 0.5f, 0}));
    ASSERT_TRUE(sweep({0, 0, 9}, {0, 0, 1}));
    EXPECT_EQ(result.normal, kUp);
    EXPECT_EQ(result.time, 0.5f);
    EXPECT_FALSE(sweep({6, 0, 2}, {5, 0, 2}));
}

TEST(Collision, ASweptSphereMeetsAFaceAnEdgeOrAVertex) {
    const struct {
        const char* what;
        Vec3f center;
        float radius;
        CollisionResult expected;
    } cases[] = {
        {"face", {1, 1, 7}, 5, {{1, 1, 0}, kUp, 0.2f, 0}},
        {"ray", {1, 1, 7}, 0, {{1, 1, 0}, kUp, 0.7f, 0}},
        {"edge", {2, -3, 9}, 5, {{2, 0, 0}, {0, -0.6f, 0.8f}, 0.5f, 0}},
        {"vertex", {8, 0, 9}, 5, {{4, 0, 0}, {0.8f, 0, 0.6f}, 0.6f, 0}},
        {"overlap", {1, 1, 3}, 5, {{1, 1, 0}, kUp, 0, 2}},
    };
    for (const auto& [what, center, radius, expected] : cases) {
        CollisionResult result;
        ASSERT_TRUE(collideMovingSphereTriangle(kFloor, center, radius, {0, 0, -10}, 1, &result)) << what;
        EXPECT_TRUE(near(result, expected)) << what;
        // The time limit is exclusive: cutting the motion off at the moment of contact gives no
        // hit. Only the sphere that overlaps from the start still collides.
        EXPECT_EQ(collideMovingSphereTriangle(kFloor, center, radius, {0, 0, -10}, result.time, &result),
                  result.depth > 0)
            << what;
    }
    EXPECT_FALSE(collideMovingSphereTriangle(kFloor, {1, 1, 0.5f}, 1, {1, 0, 0}, 1, nullptr)) << "sliding along";
    EXPECT_FALSE(collideMovingSphereTriangle(kFloor, {1, 1, -0.5f}, 1, -kUp, 1, nullptr)) << "leaving the back";
    EXPECT_FALSE(collideMovingSphereTriangle(kFloor, {2, -2, 0.1f}, 1, {0, -1, -0.1f}, 1, nullptr)) << "already past";
}

TEST(Collision, ASphereRestingOnALargeSlopeNeverSlipsThrough) {
    const Triangle slope = {{{-3000, -2000, 100}, {4000, -2500, 900}, {200, 5000, 1700}}};
    const Vec3f normal = areaNormal(slope).normalized();
    for (int trial = 0; trial < 2000; ++trial) {
        const Vec3f resting = pointOnTriangle(slope, {rrand(0.1f, 0.45f), rrand(0.1f, 0.45f)}) + normal * 30;
        CollisionResult result;
        // Rounding can put the resting sphere slightly above or below contact on a triangle this
        // large, and both must give a hit close to time 0.
        ASSERT_TRUE(collideMovingSphereTriangle(slope, resting, 30, {1, 0, -5}, 1, &result));
        ASSERT_TRUE(result.time >= 0 && result.time < 0.001f);
    }
}

TEST(Collision, TrianglesAndPlanesAgainstABox) {
    // The corners are all outside the cube, yet the face cuts through it.
    EXPECT_TRUE(collideAABBTriangle({{{-9, -9, 0}, {9, -9, 0}, {0, 9, 0}}}, kCube, false));
    // The plane is x + y + z = 3.5, while the cube's farthest corner only reaches 3.
    EXPECT_FALSE(collideAABBTriangle({{{3.5f, 0, 0}, {0, 3.5f, 0}, {0, 0, 3.5f}}}, kCube, false)) << "by its plane";
    EXPECT_FALSE(collideAABBTriangle({{{2.5f, 0, 0}, {0, 2.5f, 0}, {3, 3, 0}}}, kCube, false)) << "by an edge";
    const Triangle beyondX = {{{1.1f, 0, 0}, {9, -8, 1}, {5, 8, 0.5f}}};
    EXPECT_FALSE(collideAABBTriangle(beyondX, kCube, false));
    // The triangle starts at x = 1.1, beyond the cube, yet true as the last argument yields a hit.
    // A caller who passes true must have compared the bounds already.
    EXPECT_TRUE(collideAABBTriangle(beyondX, kCube, true));

    // The value belongs to the corner deepest towards the back of the plane: -1 + 5 = 4 at z = 1.
    EXPECT_EQ(getFarthestDistanceFromPlane({0, 0, -1, 5}, kCube), 4);
    EXPECT_EQ(classifyBoxByPlane({0, 0, -1, 5}, kCube), 1);
    EXPECT_EQ(classifyBoxByPlane({0, 0, -1, 1}, kCube), 0);
    EXPECT_EQ(classifyBoxByPlane({0, 0, 1, -2}, kCube), -1);
}

TEST(Collision, ASegmentEntersABoxOrStartsInIt) {
    // The 7s show that time and depth are overwritten. Both become 0 even though the segment
    // enters a third of the way along.
    CollisionResult result{{}, {}, 7, 7};
    ASSERT_TRUE(collideAABBSegment({3, 0.5f, 0}, {-3, 0.5f, 0}, kCube, &result));
    EXPECT_TRUE(near(result, {{1, 0.5f, 0}, {1, 0, 0}, 0, 0}));
    // A start inside the box is its own contact point, and the normal here points along the
    // motion.
    ASSERT_TRUE(collideAABBSegment({0, 0, 0.5f}, {0, 9, 0.5f}, kCube, &result));
    EXPECT_TRUE(near(result, {{0, 0, 0.5f}, {0, 1, 0}, 0, 0}));
    EXPECT_FALSE(collideAABBSegment({3, 0, 0}, {0, 3, 0}, kCube, &result));
    EXPECT_FALSE(collideAABBSegment({3, 0, 0}, {2, 0, 0}, kCube, &result));
}

}  // namespace
}  // namespace kesh
