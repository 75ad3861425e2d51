// The records of transform and joint nodes, and the formulas that turn their animated values into matrices, in the
// conventions of the modelling package that levels are authored in.
#pragma once

#include "elem/kesh/math/Euler.h"
#include "elem/records/NodeData.h"

#include <cstdint>

namespace plim {

/// What a transform inherits. Unless a mode places the node, its rotate pivot goes where the parent takes it.
/// Any other value counts as Inherit.
enum class ParentMode : std::uint8_t {
    Inherit,
    TranslateOnly,
    Upright,            ///< the parent's rotation, corrected to keep Z on the world's up; no scale
    FaceCamera,         ///< +Y points back along the camera's view
    FaceCameraAboutUp,  ///< turns about the parent's Z until -Y points at the camera
    CameraPosition,     ///< placed at the camera, turned and scaled by the parent
    NoScale,
    FollowPlayer,
    FollowCamera,
    WorldSpace,  ///< inherits nothing
    LevelX,      ///< X along the parent's X, Y horizontal; no scale
};

/// Kind "transform" and the kinds derived from it.
struct TransformNodeData : DagNodeData {
    Be<kesh::Vec3f> scalePivot;
    Be<kesh::Vec3f> scalePivotTranslation;
    Be<kesh::Vec3f> rotatePivot;
    Be<kesh::Vec3f> rotatePivotTranslation;
    ParentMode parentMode;
    kesh::Euler::RotateOrder rotateOrder;
    std::uint8_t isEffectInput;  ///< an effect's driver supplies this transform
    std::uint8_t padding;
};
static_assert(sizeof(TransformNodeData) == 84);

/// Kind "joint".
struct JointNodeData : TransformNodeData {
    std::uint8_t segmentScaleCompensate;  ///< divides the parent's scale back out
    std::uint8_t jointPadding[3];
    Be<kesh::Quat4f> rotateAxis;   ///< acts before the animated rotation
    Be<kesh::Quat4f> jointOrient;  ///< acts after it
};
static_assert(sizeof(JointNodeData) == 120);

/// Kind "lod".
struct LODNodeData : TransformNodeData {
    Be<float> switchDistances[9];  ///< how far from the camera each level is shown; a 0 ends the list
};
static_assert(sizeof(LODNodeData) == 120);

/// What the formulas ask of the node itself. Everything but the parent's scale is in world space.
class SpecialTransformData {
public:
    /// The identity for a node without a parent.
    virtual void getParentWorldTransform(kesh::Mat4f* out) const = 0;
    virtual void getParentScale(kesh::Vec3f* out) const = 0;
    virtual void getCameraPos(kesh::Vec3f* out) const = 0;
    virtual void getCameraOrient(kesh::Quat4f* out) const = 0;
    virtual void getPlayerPos(kesh::Vec3f* out) const = 0;
    virtual void getPlayerOrient(kesh::Quat4f* out) const = 0;
    virtual ~SpecialTransformData() = default;
};

/// A node's animated values. `rotate` holds Euler angles in radians, in the record's order.
struct TransformValues {
    kesh::Vec3f translate{};
    kesh::Vec3f rotate{};
    kesh::Vec3f scale = kesh::Vec3f::one;
};

/// Scales about the scale pivot, turns about the rotate pivot, then translates.
kesh::Mat4f evalMayaTransformLocal(const TransformNodeData& record, const TransformValues& values);
/// Scales, turns, undoes the parent's scale if the record asks (but for an axis on which that is 0), then translates.
kesh::Mat4f evalMayaJointLocal(const JointNodeData& record, const SpecialTransformData& node,
                               const TransformValues& values);
/// The matrix that takes the local matrix into the world, by the record's parent mode.
kesh::Mat4f evalParentTransform(const TransformNodeData& record, const SpecialTransformData& node,
                                const kesh::Vec3f& translate);

void evalMayaTransform(const TransformNodeData& record, const SpecialTransformData& node, const TransformValues& values,
                       kesh::Mat4f* local, kesh::Mat4f* world);
void evalMayaJoint(const JointNodeData& record, const SpecialTransformData& node, const TransformValues& values,
                   kesh::Mat4f* local, kesh::Mat4f* world);

}  // namespace plim
