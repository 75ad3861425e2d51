/*
 * Checks planes, frustums, axis-aligned boxes and oriented boxes against values worked out by
 * hand. For overlaps of oriented boxes it uses a slow second method instead:
 * cornersOverlapOnEveryAxis projects the corners of two boxes and looks for an axis that separates
 * them. Random boxes then have to give the same answer both ways.
 */
#include "elem/kesh/geometry/ClipFrustum.h"
#include "elem/kesh/geometry/OrientedBoundingBox.h"
#include "elem/kesh/math/Random.h"
#include "support/Near.h"

namespace kesh {
namespace {

using support::near;

constexpr BoundingBox kCube = BoundingBox::around({}, 1);

/// The slow way: projects all sixteen corners onto each of the fifteen axes.
bool cornersOverlapOnEveryAxis(const OrientedBoundingBox& a, const OrientedBoundingBox& b) {
    // The projections go into the x range of an otherwise flat box, so BoundingBox::overlaps can
    // compare the two intervals.
    const auto shadow = [](const OrientedBoundingBox& box, const Vec3f& axis) {
        BoundingBox range;
        for (int corner = 0; corner < 8; ++corner)
            range.addPoint({dot(box.getCorner(corner), axis), 0, 0});
        return range;
    };
    // The nine pairs of rows give three axes of each box and nine cross products. Face axes come
    // up three times, which costs time but changes nothing.
    for (int i = 0; i < 9; ++i) {
        const Vec3f u = a.frame.row(i / 3), v = b.frame.row(i % 3);
        // Parallel rows have a zero cross product. Both shadows then shrink to the point 0 and
        // overlap, so that axis separates nothing.
        for (const Vec3f& axis : {u, v, cross(u, v)}) {
            if (!shadow(a, axis).overlaps(shadow(b, axis)))
                return false;
        }
    }
    return true;
}

OrientedBoundingBox randomBox() {
    const Mat4f frame =
        Mat4f::fromRotation(kCube.randomPoint(), rrand(0.2f, 3)) * Mat4f::fromTranslation(kCube.randomPoint() * 2);
    return {frame, {rrand(0.1f, 3), rrand(0.1f, 1), rrand(0.1f, 0.5f)}};
}

TEST(Plane4f, FacesTheCounterClockwiseSideAndClampsToIt) {
    const Plane4f plane = Plane4f::fromTriangle({0, 0, 2}, {3, 0, 2}, {0, 3, 2});
    EXPECT_EQ(plane, Plane4f(0, 0, 1, -2));
    EXPECT_EQ(plane.clampFront({1, 1, 0}), Vec3f(1, 1, 2));
    EXPECT_EQ(plane.clampFront({1, 1, 5}), Vec3f(1, 1, 5));
    // The arguments are two points on the line, and the hit may lie beyond them: z falls by 1 per
    // step from 4, so z = 2 is reached at x = 2.
    EXPECT_EQ(plane.getLineIntersection({0, 0, 4}, {1, 0, 3}), Vec3f(2, 0, 2));
    // Corners on one line define no plane, and the result is the default plane.
    EXPECT_EQ(Plane4f::fromTriangle({1, 1, 1}, {2, 2, 2}, {3, 3, 3}), Plane4f());
}

TEST(Plane4f, TwoPlanesMeetInALineUnlessParallel) {
    Vec3f point, direction;
    // The planes are z = 2 and x + z = 5, so they meet where x = 3, along the cross product of
    // their normals.
    ASSERT_TRUE(intersect({0, 0, 1, -2}, {1, 0, 1, -5}, &point, &direction));
    EXPECT_TRUE(near(point, {3, 0, 2}));
    EXPECT_EQ(direction, Vec3f(0, 1, 0));
    EXPECT_FALSE(intersect({0, 0, 1, -2}, {0, 0, -1, 7}, &point, &direction));
}

TEST(ClipFrustum, TellsInsideFromStraddlingFromOutside) {
    ClipFrustum frustum;
    EXPECT_TRUE(frustum.overlaps(kCube) && frustum.inFront(kCube));
    // This keeps y <= 1, which the cube's top face just touches, and touching still counts as in
    // front.
    frustum.addPlane({0, -1, 0, 1});
    EXPECT_TRUE(frustum.inFront(kCube));
    frustum.addPlane({1, 0, 0, 0});
    EXPECT_TRUE(frustum.overlaps(kCube));
    EXPECT_FALSE(frustum.inFront(kCube));
    EXPECT_FALSE(frustum.overlaps(kCube.translated({0, 2.1f, 0})));
}

TEST(BoundingBox, CountsItsFacesAsInside) {
    EXPECT_TRUE(kCube.contains(Vec3f(1, 0, -1)));
    // A NaN coordinate has to fail, so the test can't be rewritten as "not outside".
    EXPECT_FALSE(kCube.contains(Vec3f(0, NAN, 0)));
    EXPECT_TRUE(kCube.overlaps(kCube.translated({2, 0, 0})));
    Vec3f nearest;
    // The nearest corner is 3 and 4 away along x and y, so its distance is 5 and a sphere of
    // radius 5 just touches.
    EXPECT_TRUE(kCube.overlapsSphere({4, 5, 0}, 5, &nearest));
    EXPECT_EQ(nearest, Vec3f(1, 1, 0));
    EXPECT_FALSE(kCube.overlapsSphere({4, 5, 0}, 4.9f));
    // The result is a bit mask: the point is outside the first box and inside the second, which
    // gives 2.
    EXPECT_EQ((DualBoundingBox{kCube, kCube.grown(1)}.contains({2, 0, 0})), 2u);
    // -1 is below the minimum and 6 above the maximum, so two bits are set; 5 and 0 lie on the
    // limits and set none.
    EXPECT_EQ((BoundingBox4s{{0, 0, 0, 0}, {5, 5, 5, 5}}.outside4s(BoundingBox4s::Point{-1, 5, 0, 6})), 0x81u);
}

TEST(BoundingBox, TransformsToTheBoundsOfItsCorners) {
    const BoundingBox box({1, 2, 3}, {2, 5, 9});
    const Mat4f frame = randomBox().frame;
    BoundingBox corners;
    for (int corner = 0; corner < 8; ++corner)
        corners.addPoint(frame.transformPoint(box.getCorner(corner)));
    EXPECT_TRUE(near(box.calculateTransformedBox(frame), corners));
    EXPECT_TRUE(BoundingBox().calculateTransformedBox(frame).isEmpty());
    EXPECT_EQ(box.getCorner(3), Vec3f(1, 5, 3));
    // Index -1 gives the centre.
    EXPECT_EQ(box.getCorner(-1), Vec3f(1.5f, 3.5f, 6));
}

TEST(OrientedBoundingBox, ASegmentsBoxAddsHalfItsLengthAllRound) {
    const OrientedBoundingBox box({0, 0, 0}, {4, 0, 0}, 1, 0.5f);
    EXPECT_TRUE(near(box.frame, Mat4f::fromAxes({0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {2, 0, 0})));
    // Half the length, 2, is added to the radii on all three axes: 2 + 1, 2 + 1 and 2 + 0.5.
    EXPECT_EQ(box.extents, Vec3f(3, 3, 2.5f));
    EXPECT_TRUE(box.contains({5, 3, 2.5f}));
    EXPECT_FALSE(box.contains({2, 0, 2.6f}));
    EXPECT_TRUE(box.contains(box.randomPoint()));
    EXPECT_EQ(OrientedBoundingBox({}, {0, 0, 2}, 1, OrientedBoundingBox::kSameRadius).getCorner(6), Vec3f(2, -2, 3));
}

TEST(OrientedBoundingBox, OverlapsAgreeWithProjectingTheCorners) {
    const OrientedBoundingBox cube(kCube.min, kCube.max);
    for (int trial = 0; trial < 500; ++trial) {
        const OrientedBoundingBox a = randomBox(), b = randomBox();
        ASSERT_EQ(a.overlaps(b), cornersOverlapOnEveryAxis(a, b));
        ASSERT_EQ(a.overlaps(kCube), cornersOverlapOnEveryAxis(a, cube));
        // The first box is empty and never sets its bit, so only the second bit can appear.
        ASSERT_EQ(a.overlaps(DualBoundingBox{{}, kCube}), a.overlaps(kCube) ? 2u : 0u);
        // A box shares its axes with itself, so some cross products vanish and must not be taken
        // as separating.
        ASSERT_TRUE(a.overlaps(a));
    }
}

}  // namespace
}  // namespace kesh
