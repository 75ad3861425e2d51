/*
 * Stores triangle meshes as records and writes the entries that place them. `addRenderMesh` keeps
 * the bounds with each mesh, and `writeRenderMeshData` later looks them up by name to bound a
 * placement, so a mesh has to be in the file before anything places it. `Reader<MeshPlacement>`
 * turns a script's value into the placement that is written.
 */
#include "mkdisc/MeshWriter.h"

#include "elem/records/GameShaderResource.h"
#include "mkdisc/Binding.h"

namespace mkdisc {
namespace {

/// The engine reads only the first part.
struct StoredMesh : plim::RenderMeshResource {
    // Lies after the inherited part, whose layout it leaves unchanged. `renderMeshBounds` reads it
    // back.
    plim::Be<kesh::BoundingBox> bounds;
};

std::string bindMesh(const Value& spec, ResourceWriter& file) {
    spec.expectKeys({"name", "material", "form", "vertices", "faces"});
    const RigidForm form = spec["form"].choice(
        {{"list", RigidForm::DisplayList}, {"packed", RigidForm::Packed}, {"plain", RigidForm::Plain}},
        RigidForm::DisplayList);
    // `spec` itself is read as the TriangleMesh, since `vertices` and `faces` are keys of the same
    // table.
    return addRenderMesh(file, spec["name"].orElse(""), spec["material"].text(), spec.as<TriangleMesh>(), form);
}

// Constructed at program start, which offers `bindMesh` to scripts as `file:mesh`.
const Binding s_mesh("mesh", bindMesh);

}  // namespace

std::string addRenderMesh(ResourceWriter& file, std::string_view name, std::string_view material,
                          const TriangleMesh& mesh, RigidForm form) {
    RecordBuilder record;
    auto& stored = record.add<StoredMesh>();
    stored.bounds = mesh.bounds();
    record.linkRecord(stored.material, material, plim::GameShaderResource::kTypeCode);
    writeRigidGeometry(record, stored.geometry, mesh, form);
    return file.add(StoredMesh::kTypeCode, name, record);
}

kesh::BoundingBox renderMeshBounds(const ResourceWriter& file, std::string_view name) {
    return file.get<StoredMesh>(name).bounds;
}

MeshPlacement Reader<MeshPlacement>::read(const Value& spec) {
    if (spec.isString())
        return {.lods = {{spec.text()}}};

    spec.expectKeys({"mesh", "distance", "lods", "cells", "receivesShadows", "optionalCaster"});
    MeshPlacement placement;
    // `lods` wins over `mesh` and `distance`, which are then not read.
    if (!spec["lods"].exists())
        placement.lods.push_back({spec["mesh"].text(), spec["distance"].orElse(MeshPlacement::kDefaultDistance)});
    for (const Value& lod : spec["lods"].items())
        placement.lods.push_back({lod.at(1).text(), lod.at(2).as<float>()});
    for (const Value& cell : spec["cells"].items())
        placement.cells.push_back(plim::CellID{cell.as<std::uint16_t>()});
    placement.flags.set(plim::RenderMeshFlag::ReceivesShadows, spec["receivesShadows"].orElse(true));
    placement.flags.set(plim::RenderMeshFlag::OptionalCaster, spec["optionalCaster"].orElse(false));
    return placement;
}

void writeRenderMeshData(RecordBuilder& record, plim::RenderMeshData& entry, const MeshPlacement& placement,
                         const ResourceWriter& file) {
    entry.flags = placement.flags;
    entry.cellCount = static_cast<std::int32_t>(placement.cells.size());
    record.addCopy(entry.cells, placement.cells);

    kesh::BoundingBox bounds;
    entry.lodCount = static_cast<std::int32_t>(placement.lods.size());
    auto stored = record.addArray(entry.lods, placement.lods.size()).begin();
    for (const MeshPlacement::Lod& lod : placement.lods) {
        // The box grows with each level: extents of 0 to 1 and 0 to 3 along an axis give 0 to 3.
        bounds.addBox(renderMeshBounds(file, lod.mesh));
        record.linkRecord(stored->mesh, lod.mesh, StoredMesh::kTypeCode);
        stored++->distance = lod.distance;
    }
    entry.bounds = bounds;
}

void writeRenderMeshList(RecordBuilder& record, plim::Be<std::int32_t>& count,
                         plim::RelPtr<plim::RenderMeshData>& entries, const Value& placements,
                         const ResourceWriter& file) {
    count = static_cast<std::int32_t>(placements.size());
    // The entries are reserved as one array before any is filled, so the lists that each entry
    // appends cannot come between them.
    auto entry = record.addArray(entries, placements.size()).begin();
    for (const Value& placement : placements.items())
        writeRenderMeshData(record, *entry++, placement.as<MeshPlacement>(), file);
}

}  // namespace mkdisc
