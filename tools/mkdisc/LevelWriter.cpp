// Writes "levl" records; docs/formats.md lists the keys of `file:level`.
#include "elem/kesh/geometry/Plane4f.h"
#include "elem/records/CollisionSectionResource.h"
#include "elem/records/LevelResource.h"
#include "elem/records/NodeGraphResource.h"
#include "mkdisc/Binding.h"
#include "mkdisc/MeshWriter.h"
#include "mkdisc/NavMeshWriter.h"

namespace mkdisc {
namespace {

using plim::CellID;
using plim::LevelResource;
using plim::PortalData;

// `cellCount` must be set before the first call, since it gives the range: three cells allow 0 to
// 2. A missing id becomes INVALID.
CellID readCell(const Value& id, const LevelResource& level) {
    return id.exists() ? static_cast<CellID>(id.inRange(0, level.cellCount - 1)) : CellID::INVALID;
}

void writeCell(RecordBuilder& record, plim::CellData& cell, const Value& spec) {
    spec.expectKeys({"name", "color", "lights"});
    record.addString(cell.name, spec["name"].orElse(""));
    cell.color = spec["color"].orElse(kesh::Color4f::BLACK);
    const auto lights = spec["lights"].orElse(std::vector<std::uint16_t>());
    cell.lightCount = static_cast<std::int32_t>(lights.size());
    record.link(cell.lights, record.addCopy<plim::Be<std::uint16_t>>(lights).data());
}

// The two cells are the table's unnamed items, as in {0, 1, vertices = ...}; the rest is read by
// key.
void writePortal(RecordBuilder& record, PortalData& portal, const Value& spec, const LevelResource& level) {
    using enum plim::PortalFlag;
    spec.expectKeys({"vertices", "occluder", "closed", "color", "fade", "tint"});

    const auto vertices = spec["vertices"].as<std::vector<kesh::Vec3f>>();
    if (vertices.size() < PortalData::kMinVertices || vertices.size() > PortalData::kMaxVertices)
        spec["vertices"].fail("a portal has from ", PortalData::kMinVertices, " to ", PortalData::kMaxVertices,
                              " corners");
    // Three corners in a line span no plane, and their normal comes out as zero. The count is
    // checked first because corners 0 to 2 are read here.
    if (kesh::Plane4f::fromTriangle(vertices[0], vertices[1], vertices[2]).normal == kesh::Vec3f::zero)
        spec["vertices"].fail("the first three corners lie in a line");
    portal.vertexCount = static_cast<std::int32_t>(vertices.size());
    record.link(portal.vertices, record.addCopy<plim::Be<kesh::Vec3f>>(vertices).data());

    // The presence of `color` sets both fade flags. With it, `fade` is read without a default;
    // without it, a given `fade` is not read and both values are 0.
    const bool colored = spec["color"].exists();
    kesh::Flags<plim::PortalFlag> flags;
    flags.set(AntiPortal, spec["occluder"].orElse(false));
    flags.set(Closed, spec["closed"].orElse(false));
    flags.set(ConstantAlpha, spec["tint"].orElse(false));
    flags.set(FadedIntoA, colored);
    flags.set(FadedIntoB, colored);
    portal.flags = flags;
    portal.color = spec["color"].orElse(kesh::Color4f::WHITE);
    const kesh::Vec2f fade = colored ? spec["fade"].as<kesh::Vec2f>() : kesh::Vec2f::zero;
    portal.fadeStart = fade.x;
    portal.fadeEnd = fade.y;

    // An occluder may name fewer than two cells, and `readCell` turns each missing one into
    // INVALID.
    if (!flags.has(AntiPortal) && spec.size() != 2)
        spec.fail("a portal joins two cells");
    portal.cellA = readCell(spec.at(1), level);
    portal.cellB = readCell(spec.at(2), level);
}

// Serves a level without `graph`. The record is added under an empty name, so the level is linked
// by the string that `add` returns.
std::string addEmptyGraph(ResourceWriter& file) {
    RecordBuilder record;
    record.link(record.add<plim::NodeGraphResource>().debug, nullptr);
    return file.add(plim::NodeGraphResource::kTypeCode, "", record);
}

std::string bindLevel(const Value& spec, ResourceWriter& file) {
    spec.expectKeys({"name", "cells", "portals", "meshes", "graph", "collision", "navigation", "skyCell", "skyPoint"});
    RecordBuilder record;
    // `level` is filled in while the record grows, which relies on the builder leaving in place
    // what it has handed out.
    auto& level = record.add<LevelResource>();
    record.linkRecord(level.collision, spec["collision"].orElse(""), plim::CollisionSectionResource::kTypeCode);
    record.linkRecord(level.nodeGraph, spec["graph"].exists() ? spec["graph"].text() : addEmptyGraph(file),
                      plim::NodeGraphResource::kTypeCode);
    writeNavMesh(record, level.navigation, spec["navigation"].orElse(std::vector<NavPolygon>()));

    const std::vector<Value> cellSpecs = spec["cells"].items();
    if (cellSpecs.empty())
        spec["cells"].fail("a level needs a cell");
    // Must precede `skyCell` and the portals, whose cell ids `readCell` checks against it.
    level.cellCount = static_cast<std::int32_t>(cellSpecs.size());
    const auto cells = record.addArray<plim::CellData>(cellSpecs.size());
    record.link(level.cells, cells.data());
    for (std::size_t i = 0; i < cells.size(); ++i)
        writeCell(record, cells[i], cellSpecs[i]);
    level.skyCell = readCell(spec["skyCell"], level);
    // Stored divided by the scale, while the description gives the unscaled point.
    level.skyPoint = spec["skyPoint"].orElse(kesh::Vec3f::zero) / LevelResource::kSkyPointScale;

    const std::vector<Value> portalSpecs = spec["portals"].items();
    level.portalCount = static_cast<std::int32_t>(portalSpecs.size());
    const auto portals = record.addArray<PortalData>(portalSpecs.size());
    record.link(level.portals, portals.data());
    for (std::size_t i = 0; i < portals.size(); ++i)
        writePortal(record, portals[i], portalSpecs[i], level);

    // The meshes must already be in `file`, because each entry's bounds are computed from the
    // stored meshes.
    writeRenderMeshList(record, level.meshCount, level.meshes, spec["meshes"], file);
    return file.add(LevelResource::kTypeCode, spec["name"].text(), record);
}

// Nothing here refers to this object by name: constructing it at program start is what offers
// `bindLevel` to scripts as `file:level`.
const Binding s_level("level", bindLevel);

}  // namespace
}  // namespace mkdisc
