// Writes skeletons with their meshes, and the node kind that places one. Rotations are X, Y, Z angles in radians.
//
//     file:body{name = "characters/dog", rootMotion = "root",
//               bones = {{"hips", translate = {0, 0, 1}, size = 0.3}, {"tail", parent = "hips", rotate = {1, 0, 0}}},
//               markers = {{"root"}, {"mouth", translate = {0, 1, 1}, scale = {1, 2, 1}, size = 0.1}},
//               lods = {{{material = "fur", vertices = ..., faces = ...}, ...}, ...}}
//
// A level of detail is a list of meshes in the bind pose, whose vertices count the body's bones from 0.
// A bone may also have `weight` (1 unless given), `noBlend`, `compensate`, `rotateAxis` and `jointOrient`.
#include "elem/kesh/math/Euler.h"
#include "elem/records/BodyNodeData.h"
#include "elem/records/BodyResource.h"
#include "elem/records/GameShaderResource.h"
#include "mkdisc/Binding.h"
#include "mkdisc/GeometryWriter.h"
#include "mkdisc/NodeDescription.h"

#include <algorithm>

namespace mkdisc {
namespace {

// Angles that are not given count as zero, which is no rotation.
kesh::Quat4f readRotation(const Value& angles) {
    return eulerToQuat(kesh::Euler(angles.orElse(kesh::Vec3f::zero)), kesh::Euler::RotateOrder::XYZ);
}

plim::Channels readRest(const Value& spec) {
    return {readRotation(spec["rotate"]), spec["scale"].orElse(kesh::Vec3f::one), spec["weight"].orElse(1.0f),
            spec["translate"].orElse(kesh::Vec3f::zero), spec["size"].orElse(0.0f)};
}

/// The position of the entry that `name` names among the first `count` of `list`.
std::size_t findEntry(const Value& list, std::size_t count, const Value& name) {
    // Lua lists count from 1, hence the shift; the entry's own first element is its name. The
    // first match wins when a name is repeated.
    for (std::size_t index = 0; index < count; ++index) {
        if (list.at(index + 1).at(1).text() == name.text())
            return index;
    }
    name.fail("\"", name.text(), "\" has not been described before this");
}

// Writes the bones in list order and works out each one's bind pose on the way. A parent must come
// before its children, both because findEntry searches no further than the bones already done and
// because the child's pose is built on the parent's.
void writeBones(RecordBuilder& record, plim::BodyResource& body, const Value& list) {
    body.boneCount = list.size();
    const std::span<plim::BoneData> bones = record.addArray(body.boneList, list.size());
    std::vector<kesh::Mat4f> bindPose;
    for (const Value& spec : list.items()) {
        spec.expectKeys({"parent", "translate", "rotate", "scale", "weight", "size", "noBlend", "compensate",
                         "rotateAxis", "jointOrient"});
        // `bindPose` grows by one matrix per bone, so its size is the position of the bone in
        // hand: 0 for the first, 1 while the second is being read.
        plim::BoneData& bone = bones[bindPose.size()];
        // A bone without a parent stores -1, which is also what the tests below look for.
        const int parent =
            spec["parent"].exists() ? static_cast<int>(findEntry(list, bindPose.size(), spec["parent"])) : -1;
        record.addString(bone.name, spec.at(1).text());
        bone.parent = static_cast<std::int16_t>(parent);
        bone.noBlend = spec["noBlend"].orElse(false);
        bone.segmentScaleCompensate = spec["compensate"].orElse(false);
        bone.rotateAxis = readRotation(spec["rotateAxis"]);
        bone.jointOrient = readRotation(spec["jointOrient"]);
        bone.rest = readRest(spec);

        // The parent's rest scale goes in beside the bone's own channels; a bone without a parent
        // is given a scale of one. `bone.rest` and the flags must be filled in before this call,
        // which reads them from the bone.
        const kesh::Mat4f local =
            calcBoneMatrix(bone, bone.rest, parent < 0 ? kesh::Vec3f::one : bones[parent].rest.get().scale);
        bindPose.push_back(parent < 0 ? local : local * bindPose[parent]);
        // The inverse of the bind pose takes a vertex from the body's space into the bone's own,
        // where the bone's current pose can then move it.
        bone.skinMatrix = bindPose.back().inverseAffine();
    }
}

// Markers have no parent key, so unlike bones they may be listed in any order.
void writeMarkers(RecordBuilder& record, plim::BodyResource& body, const Value& list, const Value& rootMotion) {
    body.markerCount = list.size();
    const auto markers = record.addArray<plim::BoneMarkerData>(list.size());
    record.link(body.markerList, markers.data());
    for (plim::BoneMarkerData* marker = markers.data(); const Value& spec : list.items()) {
        spec.expectKeys({"translate", "rotate", "scale", "weight", "size"});
        record.addString(marker->name, spec.at(1).text());
        (marker++)->rest = readRest(spec);
    }
    // Searches the whole list, since the markers are complete by now. Without `rootMotion` the
    // link is null; a name that matches no marker fails.
    record.link(body.rootMotionMarker,
                rootMotion.exists() ? &markers[findEntry(list, list.size(), rootMotion)] : nullptr);
}

/// Renumbers the mesh's bones as skin matrices, and returns the bone of each.
std::vector<std::int32_t> assignSkinMatrices(TriangleMesh& mesh, int boneCount, const Value& spec) {
    // Bones are numbered in the order in which the vertices first use them: influences of bones 5,
    // 2 and 5 become 0, 1 and 0, and the result is {5, 2}. A mesh thus lists no more than the
    // bones that it needs.
    std::vector<std::int32_t> skinBones;
    for (MeshVertex& vertex : mesh.vertices) {
        for (BoneWeight& influence : vertex.bones) {
            // Has to be checked before the number is replaced, as the new one no longer says which
            // bone was meant.
            if (influence.bone < 0 || influence.bone >= boneCount)
                spec.fail("the body has no bone ", influence.bone);
            const auto slot = std::ranges::find(skinBones, influence.bone) - skinBones.begin();
            if (slot == std::ssize(skinBones))
                skinBones.push_back(influence.bone);
            influence.bone = static_cast<int>(slot);
        }
    }
    return skinBones;
}

void writePrimitive(RecordBuilder& record, plim::BodyPrimitive& primitive, const Value& spec, int boneCount,
                    float reach) {
    TriangleMesh mesh = spec.as<TriangleMesh>();
    // Must come before writeSkin, which is to see the vertices with their new numbers; `skinBones`
    // is the way back from those to the body's bones.
    const std::vector<std::int32_t> skinBones = assignSkinMatrices(mesh, boneCount, spec);
    primitive.skinMatrixCount = skinBones.size();
    record.link(primitive.skinBones, record.addCopy<plim::Be<std::int32_t>>(skinBones).data());

    const plim::SkHeader& skin = writeSkin(record, mesh, reach);
    // The primitive repeats the size, display list and vertex count of its skin. The display list
    // is linked to the same data, not written a second time.
    primitive.displayListSize = skin.displayListSize.get();
    record.link(primitive.displayList, skin.displayList.get());
    primitive.vertexCount = skin.vertexCount.get();
    record.link(primitive.skin, &skin);
    record.linkRecord(primitive.material, spec["material"].orElse(""), plim::GameShaderResource::kTypeCode);
}

// Puts the meshes of one level of detail into a record of their own and returns the name that the
// file gave it, by which the body can link to it.
std::string addBodyMesh(ResourceWriter& file, const Value& meshes, int boneCount, float reach) {
    RecordBuilder record;
    auto& mesh = record.add<plim::BodyMeshResource>();
    const auto primitives = record.addArray<plim::BodyPrimitive>(meshes.size());
    mesh.primitiveCount = primitives.size();
    record.link(mesh.primitiveList, primitives.data());
    mesh.vertexScale = 1;
    for (std::size_t i = 0; i < primitives.size(); ++i)
        writePrimitive(record, primitives[i], meshes.at(i + 1), boneCount, reach);
    return file.add(mesh.kTypeCode, "", record);
}

std::string bindBody(const Value& spec, ResourceWriter& file) {
    // How far from the body's origin a skinned vertex can get before its fixed-point position saturates.
    constexpr float kDefaultReach = 15;
    spec.expectKeys({"name", "bones", "markers", "rootMotion", "lods", "reach"});
    RecordBuilder record;
    auto& body = record.add<plim::BodyResource>();
    // Comes before the levels of detail, because their meshes are checked against `boneCount`,
    // which is set in here.
    writeBones(record, body, spec["bones"]);
    writeMarkers(record, body, spec["markers"], spec["rootMotion"]);

    const auto lods = record.addArray<plim::RelPtr<const plim::BodyMeshResource>>(spec["lods"].size());
    body.lodCount = lods.size();
    record.link(body.lodList, lods.data());
    // Each level is added to the file while the body's own record is still being built, so the
    // meshes enter the file ahead of the body that names them.
    for (std::size_t i = 0; i < lods.size(); ++i) {
        const Value meshes = spec["lods"].at(i + 1);
        const float reach = spec["reach"].orElse(kDefaultReach);
        // A level without meshes gets no resource, and an empty name in its place.
        record.linkRecord(lods[i], meshes.size() > 0 ? addBodyMesh(file, meshes, body.boneCount, reach) : "");
    }
    return file.add(body.kTypeCode, spec["name"].text(), record);
}

/// `{"body", "door", body = "props/door/body", anims = {"shut", "open"}}` plays "props/door/shut".
void writeBodyNode(NodeDescription& node, plim::BodyNodeData& data) {
    RecordBuilder& record = node.record();
    record.addString(data.bodyName, node["body"].text());
    const Value anims = node["anims"];
    // The stored list has a fixed length, so surplus animations are refused and not silently
    // dropped.
    if (anims.size() > data.kAnimCount)
        anims.fail("a body node has at most ", data.kAnimCount, " animations");
    const auto names = record.addArray<plim::RelPtr<const char>>(data.kAnimCount);
    record.link(data.animNames, names.data());
    // Places beyond the end of the description's list are filled with empty names, so each of the
    // fixed entries has a string.
    for (std::size_t i = 0; i < names.size(); ++i)
        record.addString(names[i], anims.at(i + 1).orElse(""));
}

const Binding s_body("body", bindBody);
const NodeKindWriter s_bodyNode("body", writeBodyNode);

}  // namespace
}  // namespace mkdisc
