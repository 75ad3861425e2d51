/*
 * Checks quaternions, matrices and Euler angles against each other by sending one rotation along
 * different routes and comparing the results. Since q and -q are the same rotation, a test uses
 * sameRotation where the sign is free and near where the sign of the result matters. Euler results
 * are compared through matrices, because different angles can describe one rotation.
 */
#include "elem/kesh/math/Euler.h"
#include "support/Near.h"

namespace kesh {
namespace {

using support::near;
using support::sameRotation;
using enum Euler::RotateOrder;

Quat4f turn(const Vec3f& axis, float angle) {
    return Quat4f::fromAxisAngle(axis.normalized(), angle);
}

Quat4f aboutZ(float angle) {
    return turn(Vec3f::unitZ, angle);
}

TEST(Quat4f, AgreesWithMatricesButMultipliesTheOtherWayRound) {
    const Quat4f a = turn({1, 2, 3}, 0.8f), b = turn({-2, 1, 0}, 2);
    EXPECT_TRUE(near((a * b).toMatrix4(), Mat4f::fromRotation({-2, 1, 0}, 2) * Mat4f::fromRotation({1, 2, 3}, 0.8f)));
    EXPECT_TRUE(near(aboutZ(kHalfPi).transform({1, 2, 3}), {-2, 1, 3}));
}

TEST(Quat4f, ComesBackFromAMatrixWhicheverComponentIsLargest) {
    // At 0.5 radians w is the largest component. At 3 radians w is only cos(1.5), about 0.07, so
    // the longest axis component, x, y or z in turn, is the largest.
    for (const Quat4f& q : {turn({1, 2, 3}, 0.5f), turn({5, 1, 2}, 3), turn({1, 5, 2}, 3), turn({1, 2, 5}, 3)}) {
        Mat4f matrix = q.toMatrix4();
        EXPECT_TRUE(sameRotation(Quat4f::fromMatrix(matrix), q));
        matrix.localScale(7);
        EXPECT_TRUE(sameRotation(Quat4f::fromMatrixUScale(matrix), q));
        EXPECT_TRUE(sameRotation(unpackQuaternion(packQuaternion(q)), q, 0.002f));
    }
}

TEST(Quat4f, PacksTheThreeSmallerComponents) {
    EXPECT_EQ(packQuaternion(Quat4f::identity), 3u << 30 | 511 << 20 | 511 << 10 | 511);
    // The top two bits hold the index of the largest component, y. It is negative, so the signs
    // flip before packing: x becomes -0.2, stored as 511 - 128 = 383, and w becomes -0.6, stored
    // as 511 - 383 = 128.
    EXPECT_EQ(packQuaternion({0.2f, -0.8f, 0, 0.6f}), 1u << 30 | 383 << 20 | 511 << 10 | 128);
    // The stored w is negative, so unpacking has to flip the whole quaternion to return w above
    // zero.
    EXPECT_GT(unpackQuaternion(1u << 30 | 383 << 20 | 511 << 10 | 128).w, 0);
}

TEST(Quat4f, PowersAndLimitsGoTheShortWayRound) {
    EXPECT_TRUE(near(aboutZ(2).powf(0.25f), aboutZ(0.5f)));
    EXPECT_TRUE(near((-aboutZ(2)).powf(0.5f), aboutZ(1)));
    EXPECT_EQ(aboutZ(2).powf(0), Quat4f::identity);

    Quat4f q = -aboutZ(2);
    // A limit of pi cuts nothing here, yet the quaternion still changes to the sign that turns the
    // short way.
    q.setMaxRotation(kPi);
    EXPECT_TRUE(near(q, aboutZ(2)));
    q.setMaxRotation(0.5f);
    EXPECT_TRUE(near(q, aboutZ(0.5f)));
}

TEST(Quat4f, InterpolatesTheShortWayRound) {
    EXPECT_TRUE(near(lerp(0.5f, -aboutZ(0.2f), aboutZ(1)), aboutZ(0.6f)));
    EXPECT_TRUE(near(slerp(0.25f, -aboutZ(0.2f), aboutZ(2.2f)), aboutZ(0.7f)));
    // Equal rotations leave no angle to divide by, and the result takes the sign of the second
    // operand.
    EXPECT_EQ(slerp(0.25f, aboutZ(1), -aboutZ(1)), -aboutZ(1));
}

TEST(Quat4f, SwingAndTwistMoveApart) {
    const Quat4f swingThenTwist = turn(Vec3f::unitY, 0.6f) * turn(Vec3f::unitX, 1);
    EXPECT_TRUE(sameRotation(xlerp(0.5f, {}, aboutZ(1), 2), aboutZ(0.5f)));
    EXPECT_TRUE(sameRotation(xlerp(0.5f, {}, turn(Vec3f::unitX, 1), Vec3f(0, 0, 3)), turn(Vec3f::unitX, 0.5f)));
    // The half turn about x has neither a z nor a w part, so its twist about axis 2 is undefined;
    // both ends must still be met.
    for (const Quat4f& b : {swingThenTwist, Quat4f(1, 0, 0, 0)}) {
        EXPECT_TRUE(sameRotation(xlerp(0, aboutZ(1), b, 2), aboutZ(1)));
        EXPECT_TRUE(sameRotation(xlerp(1, aboutZ(1), b, 2), b));
    }
}

TEST(Quat4f, AngleDistanceIsUnfoldedAndSurvivesRounding) {
    // The shorter way round would be 2 * pi - 4, about 2.28.
    EXPECT_NEAR(angleDistance(aboutZ(5), aboutZ(1)), 4, 1e-4);
    // Rounding can push w above 1, where acos would give NaN.
    EXPECT_EQ(angleDistance({0, 0, 0, 1.000001f}, {}), 0);
}

TEST(Euler, EveryOrderAppliesItsAxesInTurnAndConvertsBack) {
    const Euler angles(0.3f, -0.9f, 1.2f);
    const Mat4f x = Mat4f::fromRotation(Vec3f::unitX, angles.x);
    const Mat4f y = Mat4f::fromRotation(Vec3f::unitY, angles.y);
    const Mat4f z = Mat4f::fromRotation(Vec3f::unitZ, angles.z);
    // Indexed by the numeric value of the rotation order, so the two must stay in step.
    const Mat4f expected[] = {x * y * z, y * z * x, z * x * y, z * y * x, y * x * z, x * z * y};
    for (int number = 0; number < 6; ++number) {
        SCOPED_TRACE(number);
        const auto order = static_cast<Euler::RotateOrder>(number);
        EXPECT_TRUE(near(eulerToMatrix4(angles, order), expected[number]));
        EXPECT_TRUE(near(eulerToQuat(angles, order).toMatrix4(), expected[number]));
        EXPECT_TRUE(near(eulerToMatrix4(eulerOther(angles, order), order), expected[number]));
        EXPECT_TRUE(near(Euler(expected[number], order), angles));
        EXPECT_TRUE(near(Euler(eulerToQuat(angles, order), order), angles));
        EXPECT_TRUE(equale(angles, eulerOther(angles, order), order, 1e-4f));
    }
}

TEST(Euler, GimbalLockPutsTheTurnInTheLastAngle) {
    EXPECT_TRUE(near(Euler(Mat4f::fromAxes({0, 0, -1}, {0, 1, 0}, {1, 0, 0}), XYZ), {0, kHalfPi, 0}));
    // With y at +90 degrees only z - x matters in this order, so 0.7 - 0.2 = 0.5 goes into z and x
    // becomes 0. At -90 degrees the sum matters instead, 0.2 + 0.7 = 0.9, and in ZYX order the two
    // cases change places.
    EXPECT_TRUE(near(Euler(eulerToQuat({0.2f, kHalfPi, 0.7f}, XYZ), XYZ), {0, kHalfPi, 0.5f}, 1e-3f));
    EXPECT_TRUE(equale({0.2f, kHalfPi, 0.7f}, {0, kHalfPi, 0.5f}, XYZ, 1e-4f));
    EXPECT_FALSE(equale({0.2f, kHalfPi, 0.7f}, {0, kHalfPi, 0.5f}, ZYX, 1e-4f));
    EXPECT_TRUE(equale({0.2f, -kHalfPi, 0.7f}, {0, -kHalfPi, 0.9f}, XYZ, 1e-4f));
}

TEST(Euler, ClosestPicksTheFormAndTheTurnNearTheReference) {
    EXPECT_TRUE(near(eulerClosest({0, 0, 13}, {0, 0.1f, 0.2f}, XYZ), {0, 0.1f, 0.2f + 2 * kTwoPi}));
    // The same rotation is also (x + pi, pi - y, z + pi), which here lies closer to (3, 2, 3) than
    // (0, 1, 0) does.
    EXPECT_TRUE(near(eulerClosest({3, 2, 3}, {0, 1, 0}, XYZ), {kPi, kPi - 1, kPi}));
}

TEST(Euler, WritesOnlyTheRotationOfAPairAndTakesABadOrderAsNone) {
    DualMat4f pair{Mat4f::fromTranslation({1, 2, 3}), Mat4f::fromTranslation({4, 5, 6})};
    eulerToMatrix3({0, 0, kHalfPi}, XYZ, &pair);
    // The forward matrix turns (1, 0, 0) to (0, 1, 0) and the inverse turns it to (0, -1, 0); each
    // then adds its own untouched translation.
    EXPECT_TRUE(near(pair.forward.transformPoint({1, 0, 0}), {1, 3, 3}));
    EXPECT_TRUE(near(pair.inverse.transformPoint({1, 0, 0}), {4, 4, 6}));

    const auto bad = static_cast<Euler::RotateOrder>(6);
    EXPECT_EQ(eulerToMatrix4({1, 2, 3}, bad), Mat4f::identity);
    EXPECT_EQ(eulerToQuat({1, 2, 3}, bad), Quat4f::identity);
    EXPECT_EQ(Euler(aboutZ(1), bad), Euler());
}

}  // namespace
}  // namespace kesh
