// The record fields of the node kinds that make up the transform hierarchy.
#include "elem/records/Transform.h"
#include "mkdisc/NodeDescription.h"

#include <algorithm>

namespace mkdisc {
namespace {

void writeDag(NodeDescription& node, plim::DagNodeData& data) {
    data.parent = node.parentIndex();
}
const NodeKindWriter s_dag("dag", writeDag);

void writeLocator(NodeDescription& node, plim::LocatorNodeData& data) {
    // Written before the check below, which counts the cells as they stand in the record.
    node.writeCells(data.cells);
    // Exactly capacity() cells still pass; one more fails, and the message is tied to the "cells"
    // key.
    if (data.cells.all().size() > plim::CellSet::capacity())
        node["cells"].fail("a locator lies in at most ", plim::CellSet::capacity(), " cells");
}
const NodeKindWriter s_locator("locator", writeLocator);

// Maps the words of a description to the parent modes, with Inherit as the fallback. A new mode
// needs its word here before a description can ask for it.
plim::ParentMode readParentMode(const Value& value) {
    using enum plim::ParentMode;
    return value.choice({{"inherit", Inherit},
                         {"translateOnly", TranslateOnly},
                         {"upright", Upright},
                         {"faceCamera", FaceCamera},
                         {"faceCameraAboutUp", FaceCameraAboutUp},
                         {"cameraPosition", CameraPosition},
                         {"noScale", NoScale},
                         {"followPlayer", FollowPlayer},
                         {"followCamera", FollowCamera},
                         {"worldSpace", WorldSpace},
                         {"levelX", LevelX}},
                        Inherit);
}

// Each word spells out its enumerator in lower case; XYZ is the fallback.
kesh::Euler::RotateOrder readRotateOrder(const Value& value) {
    using enum kesh::Euler::RotateOrder;
    return value.choice({{"xyz", XYZ}, {"yzx", YZX}, {"zxy", ZXY}, {"zyx", ZYX}, {"yxz", YXZ}, {"xzy", XZY}}, XYZ);
}

// All keys are optional: a transform that names none of them has zero pivots and pivot
// translations, inherits from its parent, rotates in XYZ order and is no effect input.
void writeTransform(NodeDescription& node, plim::TransformNodeData& data) {
    data.scalePivot = node["scalePivot"].orElse(kesh::Vec3f::zero);
    data.scalePivotTranslation = node["scalePivotTranslation"].orElse(kesh::Vec3f::zero);
    data.rotatePivot = node["rotatePivot"].orElse(kesh::Vec3f::zero);
    data.rotatePivotTranslation = node["rotatePivotTranslation"].orElse(kesh::Vec3f::zero);
    data.parentMode = readParentMode(node["parentMode"]);
    data.rotateOrder = readRotateOrder(node["rotateOrder"]);
    data.isEffectInput = node["effectInput"].orElse(false);
}
const NodeKindWriter s_transform("transform", writeTransform);

void writeJoint(NodeDescription& node, plim::JointNodeData& data) {
    data.segmentScaleCompensate = node["segmentScaleCompensate"].orElse(false);
    // The fallback for both rotations is the identity, not zeros, since a quaternion of all zeros
    // is no rotation.
    data.rotateAxis = node["rotateAxis"].orElse(kesh::Quat4f::identity);
    data.jointOrient = node["jointOrient"].orElse(kesh::Quat4f::identity);
}
const NodeKindWriter s_joint("joint", writeJoint);

void writeLOD(NodeDescription& node, plim::LODNodeData& data) {
    // Kept apart from the converted list so that a failure can be reported against the "distances"
    // value.
    const Value given = node["distances"];
    const auto distances = given.as<std::vector<float>>();
    // The array in the record has a fixed size, so a longer list must not reach the copy below.
    // Equal neighbours count as sorted: 10, 20, 20 passes, while 20, 10 fails.
    if (distances.size() > std::size(data.switchDistances) || !std::ranges::is_sorted(distances))
        given.fail("expected at most ", std::size(data.switchDistances), " distances, nearest first");
    // The copy has no bound of its own and relies on the check above. It writes only the distances
    // given; entries after them keep what the record held before.
    std::ranges::copy(distances, data.switchDistances);
}
const NodeKindWriter s_lod("lod", writeLOD);

}  // namespace
}  // namespace mkdisc
