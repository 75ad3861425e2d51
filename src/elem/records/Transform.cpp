/*
 * Turns a transform or joint record and its animated values into a local matrix, and that into a
 * world matrix. Vectors are rows here: a matrix's rows are its axes and the left factor of a
 * product acts first, whereas among quaternions the right factor does. The local matrix holds the
 * node's own pivots and values; evalParentTransform then decides what is inherited. Several modes
 * build fresh axes and pin the rotate pivot to a chosen world position.
 */
#include "elem/records/Transform.h"

namespace plim {
namespace {

using kesh::Mat4f;
using kesh::Quat4f;
using kesh::Vec3f;

using Node = SpecialTransformData;

template <class T>
T ask(const Node& node, void (Node::*question)(T*) const) {
    T answer;
    (node.*question)(&answer);
    return answer;
}

/// The axes of `basis`, placed so that `pivot` lands on `target`.
Mat4f pinned(Mat4f basis, const Vec3f& pivot, const Vec3f& target) {
    // transformVector leaves translation out, so whatever translation `basis` came with is
    // replaced, not added to.
    basis.setTranslation(target - basis.transformVector(pivot));
    return basis;
}

Mat4f uprightBasis(const Mat4f& parent) {
    const Quat4f rotation = Quat4f::fromMatrix(parent);
    // This is the world's Z seen from the parent's frame. Turning local Z onto it before the
    // parent's rotation acts cancels the parent's tilt.
    const Vec3f worldUp = rotation.conjugate().transformZAxis().normalized();
    return (rotation * kesh::shortestArc(Vec3f::unitZ, worldUp)).toMatrix4();
}

Mat4f cameraFacingBasis(const Mat4f& parent, const Quat4f& cameraOrient) {
    constexpr Quat4f kHalfTurnAboutZ(0, 0, 1, 0);
    Mat4f basis = (cameraOrient * kHalfTurnAboutZ).toMatrix4();
    // The length of the parent's X axis serves as the scale of all three axes.
    basis.localScale(parent.row(0).length());
    return basis;
}

Mat4f turnedAboutUp(const Mat4f& parent, const Vec3f& toCamera) {
    const Vec3f z = parent.row(2);
    // With Z up and the camera towards (0, -1, 0), X becomes (1, 0, 0) and Y (0, 1, 0), so -Y
    // faces the camera.
    const Vec3f x = cross(z, toCamera);
    return Mat4f::fromAxes(x.normalized() * parent.row(0).length(), cross(z, x).normalized() * parent.row(1).length(),
                           z);
}

Mat4f levelBasis(const Mat4f& parent) {
    const Vec3f x = parent.row(0).normalized();
    // A parent X of (0.6, 0, 0.8) gives Y = (0, 1, 0) and Z = (-0.8, 0, 0.6).
    const Vec3f y = cross(Vec3f::unitZ, x).normalized();
    return Mat4f::fromAxes(x, y, cross(x, y));
}

Mat4f withoutScale(const Mat4f& parent, const Vec3f& pivot) {
    constexpr float kUnscaledTolerance = 0.0001f;
    // The Z axis speaks for all three: a scale of 2 gives 4 here and a factor of 0.5 below. Zero
    // has no inverse root, so such a parent is returned as it is.
    const float scaleSquared = parent.row(2).lengthSquared();
    if (std::fabs(scaleSquared - 1) <= kUnscaledTolerance || scaleSquared == 0)
        return parent;
    Mat4f basis = parent;
    basis.localScale(kesh::invSqrt(scaleSquared));
    return pinned(basis, pivot, parent.transformPoint(pivot));
}

float reciprocalOrOne(float scale) {
    return scale == 0 ? 1 : 1 / scale;
}

}  // namespace

Mat4f evalMayaTransformLocal(const TransformNodeData& record, const TransformValues& values) {
    const Vec3f scalePivot = record.scalePivot;
    const Vec3f rotatePivot = record.rotatePivot;
    // Where the origin lies after scaling, relative to the rotate pivot. With a scale of 2 about x
    // = 1 it is -2 + 1 = -1, so the point at 1 goes to 2 - 1 and stays put.
    const Vec3f scaledOrigin =
        componentProduct(-scalePivot, values.scale) + (scalePivot + record.scalePivotTranslation - rotatePivot);
    Mat4f local = kesh::eulerToMatrix4(kesh::Euler(values.rotate), record.rotateOrder);
    local.setTranslation(local.transformVector(scaledOrigin) +
                         (rotatePivot + record.rotatePivotTranslation + values.translate));
    // This must follow the translation: `scaledOrigin` already includes the scale, and a scaled
    // matrix would apply it twice.
    local.localScale(values.scale);
    return local;
}

Mat4f evalMayaJointLocal(const JointNodeData& record, const SpecialTransformData& node, const TransformValues& values) {
    const Quat4f animated = kesh::eulerToQuat(kesh::Euler(values.rotate), record.rotateOrder);
    Mat4f local = (record.jointOrient.get() * animated * record.rotateAxis).toMatrix4(values.translate);
    if (record.segmentScaleCompensate) {
        const Vec3f scale = ask(node, &Node::getParentScale);
        // Acts after the rotation, along the parent's axes, and spares the translation, which
        // therefore still feels the parent's scale.
        local.worldScale3x3({reciprocalOrOne(scale.x), reciprocalOrOne(scale.y), reciprocalOrOne(scale.z)});
    }
    local.localScale(values.scale);
    return local;
}

Mat4f evalParentTransform(const TransformNodeData& record, const SpecialTransformData& node, const Vec3f& translate) {
    Mat4f parent = ask(node, &Node::getParentWorldTransform);
    const Vec3f rotatePivot = record.rotatePivot;
    const Vec3f pivot = rotatePivot + translate;
    const Vec3f worldPivot = parent.transformPoint(pivot);
    switch (record.parentMode) {
        using enum ParentMode;
    case Inherit: break;
    case TranslateOnly: return Mat4f::fromTranslation(worldPivot - pivot);
    case Upright: return pinned(uprightBasis(parent), pivot, worldPivot);
    case FaceCamera: return pinned(cameraFacingBasis(parent, ask(node, &Node::getCameraOrient)), pivot, worldPivot);
    case FaceCameraAboutUp:
        return pinned(turnedAboutUp(parent, ask(node, &Node::getCameraPos) - worldPivot), pivot, worldPivot);
    case CameraPosition: parent.setTranslation(ask(node, &Node::getCameraPos) - rotatePivot); break;
    case NoScale: return withoutScale(parent, pivot);
    case FollowPlayer:
        // The pivot is pinned without `translate`, which so remains as an offset from the player,
        // turned with the player.
        return pinned(ask(node, &Node::getPlayerOrient).toMatrix4(), rotatePivot, ask(node, &Node::getPlayerPos));
    case FollowCamera:
        return pinned(ask(node, &Node::getCameraOrient).toMatrix4(), rotatePivot, ask(node, &Node::getCameraPos));
    case WorldSpace: return Mat4f::identity;
    case LevelX: return pinned(levelBasis(parent), pivot, worldPivot);
    }
    return parent;
}

void evalMayaTransform(const TransformNodeData& record, const SpecialTransformData& node, const TransformValues& values,
                       Mat4f* local, Mat4f* world) {
    *local = evalMayaTransformLocal(record, values);
    *world = *local * evalParentTransform(record, node, values.translate);
}

void evalMayaJoint(const JointNodeData& record, const SpecialTransformData& node, const TransformValues& values,
                   Mat4f* local, Mat4f* world) {
    *local = evalMayaJointLocal(record, node, values);
    *world = *local * evalParentTransform(record, node, values.translate);
}

}  // namespace plim
