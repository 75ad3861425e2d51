/*
 * Checks how transform and joint records turn translation, rotation and scale values into local
 * and world matrices. Surroundings supplies what a record does not hold: the parent's matrix and
 * scale, and the position and orientation of camera and player. Vectors are rows, so in a product
 * the left matrix acts first, and row 3 of a matrix is its translation.
 */
#include "elem/records/Transform.h"

#include "support/Near.h"

namespace plim {
namespace {

using kesh::kHalfPi;
using kesh::Mat4f;
using kesh::Quat4f;
using kesh::Vec3f;
using support::near;

Quat4f quarterTurn(const Vec3f& axis) {
    return Quat4f::fromAxisAngle(axis, kHalfPi);
}

// The camera is turned a quarter about +Z and the player a quarter about -Z, so swapping the two
// would change the expected axes.
struct Surroundings : SpecialTransformData {
    Mat4f parent;
    Vec3f parentScale = Vec3f::one;

    void getParentWorldTransform(Mat4f* out) const override { *out = parent; }
    void getParentScale(Vec3f* out) const override { *out = parentScale; }
    void getCameraPos(Vec3f* out) const override { *out = {50, 2, 30}; }
    void getCameraOrient(Quat4f* out) const override { *out = quarterTurn(Vec3f::unitZ); }
    void getPlayerPos(Vec3f* out) const override { *out = {-7, 0, 0}; }
    void getPlayerOrient(Quat4f* out) const override { *out = quarterTurn(-Vec3f::unitZ); }
};

TEST(Transform, ScalesAndTurnsAboutThePivotsInItsRecord) {
    // Floats are big-endian, so setting the top byte alone is enough: 0x40 makes 2 and 0x41 makes
    // 8.
    std::uint8_t bytes[sizeof(TransformNodeData)] = {};
    bytes[32] = 0x40;      // scale pivot (2, 0, 0)
    bytes[44 + 4] = 0x40;  // its translation (0, 2, 0)
    bytes[56 + 8] = 0x40;  // rotate pivot (0, 0, 2)
    bytes[68] = 0x41;      // its translation (8, 0, 0)
    bytes[80] = 9;         // world space
    bytes[81] = 3;         // Z, then Y, then X
    Surroundings node;
    node.parent.loadTranslate({5, 5, 5});
    Mat4f local, world;
    // After the turns, adding back the rotate pivot and its translation takes (-2, 2, 5) to (6, 2,
    // 7), and the node's own translation then adds 100 to z.
    evalMayaTransform(*reinterpret_cast<TransformNodeData*>(bytes), node,
                      {{0, 0, 100}, {kHalfPi, 0, kHalfPi}, {3, 1, 1}}, &local, &world);
    // Scaled to (5, 2, 0), which is (5, 2, -2) from the rotate pivot; turned to (-2, 5, -2) and then to (-2, 2, 5).
    EXPECT_TRUE(near(local.transformPoint({3, 0, 0}), {6, 2, 107}));
    // The parent's shift by (5, 5, 5) must not show up in world space mode.
    EXPECT_EQ(world, local);
}

TEST(Transform, AJointTurnsByAxisRotationAndOrientAndCanUndoItsParentsScale) {
    JointNodeData joint{};
    joint.rotateAxis = quarterTurn(Vec3f::unitZ);
    joint.jointOrient = quarterTurn(Vec3f::unitY);
    Surroundings node;
    node.parent.loadTranslate({0, 10, 0});
    node.parentScale = {4, 0, 1};
    // The order is scale, rotateAxis, rotation, jointOrient. The x axis goes from (2, 0, 0) to (0,
    // 2, 0), (0, 0, 2) and back to (2, 0, 0).
    const TransformValues values{{0, 0, 1}, {kHalfPi, 0, 0}, {2, 1, 3}};
    EXPECT_TRUE(
        near(evalMayaJointLocal(joint, node, values), Mat4f::fromAxes({2, 0, 0}, {0, 0, 1}, {0, -3, 0}, {0, 0, 1})));

    // Compensation divides by the parent's scale after the turns: x goes from 2 to 2 / 4 = 0.5. A
    // zero scale component is left out of the division, so -3 in y stays.
    joint.segmentScaleCompensate = 1;
    Mat4f local, world;
    evalMayaJoint(joint, node, values, &local, &world);
    EXPECT_TRUE(near(world, Mat4f::fromAxes({0.5f, 0, 0}, {0, 0, 1}, {0, -3, 0}, {0, 10, 1})));
}

TEST(Transform, AnUnknownRotationOrderTurnsNothing) {
    JointNodeData joint{};
    joint.rotateOrder = kesh::Euler::RotateOrder{6};
    joint.rotateAxis = Quat4f::identity;
    joint.jointOrient = Quat4f::identity;
    const TransformValues values{{1, 2, 3}, {kHalfPi, kHalfPi, 0}, {1, 1, 1}};
    EXPECT_TRUE(near(evalMayaTransformLocal(joint, values), Mat4f::fromTranslation({1, 2, 3})));
    EXPECT_TRUE(near(evalMayaJointLocal(joint, Surroundings(), values), Mat4f::fromTranslation({1, 2, 3})));
}

TEST(Transform, EachParentModeGivesItsAxesAndPlacesThePivot) {
    using enum ParentMode;
    // In `tilted`, the pivot plus translation (1, 1, 0) goes to (10, 0, 0) + (0, 0.6, 0.8) - x =
    // (9, 0.6, 0.8). TranslateOnly and Upright keep that place although they replace the axes.
    // Mode 11 is unknown and acts as Inherit.
    const Vec3f x = Vec3f::unitX, y = Vec3f::unitY, z = Vec3f::unitZ;
    const Mat4f scaled = Mat4f::fromAxes(x * 2, y * 2, z * 2, {10, 0, 0});
    const Mat4f tilted = Mat4f::fromAxes({0, 0.6f, 0.8f}, -x, {0, -0.8f, 0.6f}, {10, 0, 0});
    const struct {
        ParentMode mode;
        Mat4f parent, expected;  ///< row 3 of `expected` is where the pivot goes
    } cases[] = {
        {Inherit, scaled, Mat4f::fromAxes(x * 2, y * 2, z * 2, {12, 2, 0})},
        {ParentMode{11}, scaled, Mat4f::fromAxes(x * 2, y * 2, z * 2, {12, 2, 0})},
        {TranslateOnly, tilted, Mat4f::fromAxes(x, y, z, {9, 0.6f, 0.8f})},
        {Upright, tilted, Mat4f::fromAxes(y, -x, z, {9, 0.6f, 0.8f})},
        {FaceCamera, scaled, Mat4f::fromAxes(y * -2, x * 2, z * 2, {12, 2, 0})},
        {FaceCameraAboutUp, scaled, Mat4f::fromAxes(y * 2, x * -2, z * 2, {12, 2, 0})},
        {CameraPosition, scaled, Mat4f::fromAxes(x * 2, y * 2, z * 2, {51, 4, 30})},
        {NoScale, scaled, Mat4f::fromAxes(x, y, z, {12, 2, 0})},
        {FollowPlayer, scaled, Mat4f::fromAxes(-y, x, z, {-6, 0, 0})},
        {FollowCamera, scaled, Mat4f::fromAxes(y, -x, z, {49, 2, 30})},
        {WorldSpace, scaled, Mat4f::fromAxes(x, y, z, {1, 1, 0})},
        {LevelX, Mat4f::fromAxes(tilted.row(0) * 5, z, y),
         Mat4f::fromAxes(tilted.row(0), -x, tilted.row(2), {0, 3, 5})},
    };
    for (const auto& [mode, parent, expected] : cases) {
        TransformNodeData record{};
        record.parentMode = mode;
        record.rotatePivot = x;
        Surroundings node;
        node.parent = parent;
        // The pivot is x and the translation is y, so moving the origin to x + y first makes row 3
        // show where the pivot lands.
        const Mat4f atPivot = Mat4f::fromTranslation(x + y) * evalParentTransform(record, node, y);
        EXPECT_TRUE(near(atPivot, expected)) << static_cast<int>(mode);
    }
}

}  // namespace
}  // namespace plim
