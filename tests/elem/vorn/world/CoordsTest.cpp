/*
 * Checks the conversions between heading, pitch and roll, direction vectors and orientations,
 * where Y is forward and Z is up.
 */
#include "elem/vorn/world/Coords.h"

#include "support/Near.h"

namespace vorn::coords {
namespace {

using kesh::kHalfPi;
using kesh::Quat4f;
using kesh::Vec3f;
using support::near;

TEST(Coords, AnglesAndOrientationsConvertBothWays) {
    // Heading 0 faces +Y and grows to the left, so a quarter turn faces -X.
    EXPECT_TRUE(near(forwardAxis(kHalfPi, 0), {-1, 0, 0}));
    EXPECT_FLOAT_EQ(pitch(Vec3f(0, 2, 2)), kHalfPi / 2);

    const Quat4f q = orient(2.5f, -0.4f, 0.3f);
    EXPECT_TRUE(near(q.transformYAxis(), forwardAxis(2.5f, -0.4f)));
    // The length of the direction does not matter.
    EXPECT_TRUE(near(orient(forwardAxis(2.5f, -0.4f) * 9, 0.3f), q));
    EXPECT_NEAR(heading(q), 2.5f, 1e-5);
    EXPECT_NEAR(pitch(q), -0.4f, 1e-5);
    // Reading a roll gives the opposite sign to the one it was built with.
    EXPECT_NEAR(roll(orient(0, 0, 0.3f)), -0.3f, 1e-5);
}

TEST(Coords, TheUpAxisTurnsAsFarAsItCan) {
    // The part of the up vector along forward is dropped: (3, 5, 0) leaves (3, 0, 0).
    const Quat4f banked = orient(Vec3f(0, 2, 0), Vec3f(3, 5, 0));
    EXPECT_TRUE(near(banked.toMatrix4(), kesh::Mat4f::fromAxes({0, 0, -1}, {0, 1, 0}, {1, 0, 0})));
    const Vec3f slanted(0.3f, 0.7f, 0.1f);
    // Up along forward leaves nothing to turn to, so the roll is 0.
    EXPECT_TRUE(near(orient(slanted, slanted * 1.7f), orient(slanted, 0.0f)));

    const Quat4f tilted = orient(orient(kHalfPi, 0, 0), Vec3f(0, 3, 4));
    EXPECT_TRUE(near(tilted.transformZAxis(), {0, 0.6f, 0.8f}));
    EXPECT_TRUE(near(tilted.transformYAxis(), {-1, 0, 0}));
    EXPECT_TRUE(near(orient(Quat4f(), -Vec3f::unitZ).transformZAxis(), {0, 0, -1}));
}

TEST(Coords, ZeroAndVerticalVectorsGiveNoNaN) {
    EXPECT_EQ(heading(-Vec3f::unitZ), 0);
    EXPECT_FLOAT_EQ(pitch(Vec3f(0, 0, 0.1f)), kHalfPi);
    EXPECT_EQ(orient(Vec3f::zero, 0.0f), Quat4f::identity);
    EXPECT_EQ(orient(Vec3f::zero, Vec3f::unitZ), Quat4f::identity);
}

}  // namespace
}  // namespace vorn::coords
