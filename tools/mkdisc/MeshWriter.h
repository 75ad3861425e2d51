// Writes "rdms" records, and the entries by which levels and platforms place them.
#pragma once

#include "elem/records/RenderMeshData.h"
#include "mkdisc/GeometryWriter.h"
#include "mkdisc/ResourceWriter.h"

#include <string>
#include <string_view>
#include <vector>

namespace mkdisc {

/// `material` names a record of the same file; an empty name gives a mesh that is never drawn. In a description:
///
///     file:mesh{name = "crate", material = "wood", form = "list" | "packed" | "plain", vertices = ..., faces = ...}
std::string addRenderMesh(ResourceWriter& file, std::string_view name, std::string_view material,
                          const TriangleMesh& mesh, RigidForm form = RigidForm::DisplayList);

/// The bounds of a mesh that `addRenderMesh` put in the file.
kesh::BoundingBox renderMeshBounds(const ResourceWriter& file, std::string_view name);

struct MeshPlacement {
    static constexpr float kDefaultDistance = 1000;

    struct Lod {
        std::string mesh;  ///< already in the file
        float distance = kDefaultDistance;
    };

    std::vector<Lod> lods;  ///< finest first
    std::vector<plim::CellID> cells;
    kesh::Flags<plim::RenderMeshFlag> flags = plim::RenderMeshFlag::ReceivesShadows;
};

/// A mesh's name, or a table in which only `mesh` or `lods` is needed:
///
///     {mesh = "crate", distance = 40, cells = {0, 1}, receivesShadows = true, optionalCaster = false}
///     {lods = {{"tree", 15}, {"tree_far", 60}}}
template <>
struct Reader<MeshPlacement> {
    static MeshPlacement read(const Value& spec);
};

/// Fills `entry`, which lies in `record`, and appends its lists. Its bounds enclose all its levels of detail.
void writeRenderMeshData(RecordBuilder& record, plim::RenderMeshData& entry, const MeshPlacement& placement,
                         const ResourceWriter& file);
/// Appends an entry for each of a description's placements; `count` and `entries` lie in `record`.
void writeRenderMeshList(RecordBuilder& record, plim::Be<std::int32_t>& count,
                         plim::RelPtr<plim::RenderMeshData>& entries, const Value& placements,
                         const ResourceWriter& file);

}  // namespace mkdisc
