/*
 * Checks matrices, a vector helper and colour conversion against small worked cases. Points are
 * row vectors: a matrix holds its axes in the first three rows and its translation in the fourth,
 * and a product applies its left factor first. Projections are checked by sending points of the
 * view volume through project, which divides by w.
 */
#include "elem/kesh/math/Color.h"
#include "support/Near.h"

namespace kesh {
namespace {

using support::near;

Vec3f project(const Mat4f& projection, const Vec3f& point) {
    const Vec4f clip = projection.transformPointHomog(point);
    return clip.xyz() / clip.w;
}

TEST(Mat4f, RotationsAreRightHanded) {
    EXPECT_TRUE(near(Mat4f::fromRotation({0, 0, 5}, kHalfPi).transformVector({1, 0, 0}), {0, 1, 0}));
    // A third of a turn about the diagonal carries x to y, y to z and z to x. The axis needs no
    // unit length.
    EXPECT_TRUE(near(Mat4f::fromRotation({1, 1, 1}, kTwoPi / 3), Mat4f::fromAxes({0, 1, 0}, {0, 0, 1}, {1, 0, 0})));
}

TEST(Mat4f, LocalChangesActFirstAndWorldChangesLast) {
    const auto place = [](auto change) {
        // Unchanged, this matrix takes (1, 0, 0) to (10, 1, 0). A local change acts on the point
        // before that, and a world change acts on the result, including its translation. Only
        // worldScale3x3 leaves the 10 alone.
        Mat4f matrix = Mat4f::fromAxes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 0, 0});
        change(matrix);
        return matrix.transformPoint({1, 0, 0});
    };
    EXPECT_TRUE(near(place([](Mat4f& m) { m.localRotate(Vec3f::unitZ, kHalfPi); }), {9, 0, 0}));
    EXPECT_TRUE(near(place([](Mat4f& m) { m.worldRotate(Vec3f::unitZ, kHalfPi); }), {-1, 10, 0}));
    EXPECT_TRUE(near(place([](Mat4f& m) { m.localScale({2, 3, 4}); }), {10, 2, 0}));
    EXPECT_TRUE(near(place([](Mat4f& m) { m.worldScale({2, 3, 4}); }), {20, 3, 0}));
    EXPECT_TRUE(near(place([](Mat4f& m) { m.worldScale3x3({2, 3, 4}); }), {10, 3, 0}));
}

TEST(Mat4f, LookAtPutsTheTargetDownNegativeZ) {
    Mat4f view;
    view.loadLookAt({0, -10, 0}, {}, Vec3f::unitZ);
    EXPECT_TRUE(near(view.transformPoint({1, 0, 2}), {1, 2, -10}));
}

TEST(Mat4f, ProjectionsMapTheViewToClipSpace) {
    Mat4f m;
    // The window's limits apply at distance 1, not at the near plane: y = -1 there becomes -2 at
    // distance 2, and y = 3 becomes 30 at distance 10. Depth runs from -1 at the near plane to 0
    // at the far one, while loadRHPerspective gives 0 to 1.
    m.loadRHPerspectiveGameCube(0, 2, -1, 3, 2, 10);
    EXPECT_TRUE(near(project(m, {0, -2, -2}), {-1, -1, -1}));
    EXPECT_TRUE(near(project(m, {20, 30, -10}), {1, 1, 0}));
    m.loadRHPerspective(-1, 1, -1, 1, 2, 10);
    EXPECT_TRUE(near(project(m, {0, 0, -2}), {0, 0, 0}));
    EXPECT_TRUE(near(project(m, {0, 0, -10}), {0, 0, 1}));
    m.loadRHOrthoGameCube(0, 640, 0, 480, 2, 10);
    EXPECT_TRUE(near(project(m, {0, 0, -2}), {-1, -1, -1}));
    EXPECT_TRUE(near(project(m, {640, 480, -10}), {1, 1, 0}));
    m.loadRHOrtho(0, 4, 0, 2, 2, 10);
    EXPECT_TRUE(near(m, {{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0.125f, 0}, {-1, -1, -0.25f, 1}}));
}

TEST(Mat4f, TheTighterAngleDecidesThePerspective) {
    Mat4f m;
    // With an aspect of 2, 90 degrees across allows y up to 0.5, which is tighter than the 1 that
    // 90 degrees upwards would allow. In the second case the vertical angle is the tighter one.
    m.loadRHPerspectiveAngleDGameCube(90, 90, 2, 1, 10);
    EXPECT_TRUE(near(project(m, {1, 0.5f, -1}), {1, 1, -1}));
    m.loadRHPerspectiveAngleD(150, 90, 2, 1, 10);
    EXPECT_TRUE(near(project(m, {2, 1, -1}), {1, 1, 0}));
}

TEST(Mat4f, InversesUndoTheirMatrix) {
    Mat4f general({2, 1, 0, 3}, {-1, 4, 2, 0.5f}, {0, 1, 5, -2}, {7, -3, 1, 1});
    Mat4f inverse = general;
    // Source and destination are the same array, so the inverse must not overwrite values it still
    // has to read.
    invert4x4f(inverse.data(), inverse.data());
    EXPECT_TRUE(near(general * inverse, Mat4f::identity));

    // The 4x3 inverse ignores the fourth column, so it is compared with a copy whose fourth column
    // is that of an affine matrix.
    invert4x3f(general.data(), inverse.data());
    const Mat4f affine = Mat4f::fromAxes(general.row(0), general.row(1), general.row(2), general.row(3));
    EXPECT_TRUE(near(affine * inverse, Mat4f::identity));

    Mat4f rigid = Mat4f::fromTranslation({1, 2, 3});
    rigid.localRotate({1, 2, -1}, 0.7f);
    EXPECT_TRUE(equal(rigid * rigid.inverseRigid(), Mat4f::identity, 1e-5f));
    // The z translation of 3 differs from the identity by more than 2.9.
    EXPECT_FALSE(equal(rigid, Mat4f::identity, 2.9f));
}

TEST(Mat4f, CarriesPlanesMirrorsAndTextureCoordinates) {
    Mat4f m = Mat4f::fromAxes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 5, 0});
    // The plane x = 2 turns into y = 2, and the shift by 5 makes it y = 7.
    EXPECT_TRUE(near(m.transformPlaneRigid({1, 0, 0, -2}), {0, 1, 0, -7}));
    m.loadReflection({0, 0, 1, -3});
    EXPECT_TRUE(near(m.transformPoint({1, 2, 4}), {1, 2, 2}));
    m.loadTextureMatrix(2, 90, {0.5f, 0.25f});
    EXPECT_TRUE(near(m.transformPointST({1, 0, 0}), {0.5f, 2.25f}));
}

TEST(Vec3f, OrthogonalVectorDropsTheSmallestComponent) {
    EXPECT_EQ(orthogonalVector({1, 2, 3}), Vec3f(0, 3, -2));
    EXPECT_EQ(orthogonalVector({2, 1, 3}), Vec3f(-3, 0, 2));
    EXPECT_EQ(orthogonalVector({2, 3, 1}), Vec3f(3, -2, 0));
    // A zero vector has no perpendicular, and normalizing the result gives zero rather than NaN.
    EXPECT_EQ(orthogonalVector({}).normalized(), Vec3f::zero);
}

TEST(Color, BytesAreClampedAndTruncated) {
    // 0.999 * 255 is 254.7 and 0.5 * 255 is 127.5; both lose their fraction.
    EXPECT_EQ(Color4b(Color4f(1.5f, -1, 0.999f, 0.5f)), Color4b(255, 0, 254, 127));
    // NaN becomes 0, as a plain cast to a byte would not guarantee.
    EXPECT_EQ(Color4b(Color4f(NAN, 0, 0, 1)), Color4b::BLACK);
    EXPECT_TRUE(near(Color4b(255, 51, 0, 102).getColor4f(), {1, 0.2f, 0, 0.4f}));
}

}  // namespace
}  // namespace kesh
