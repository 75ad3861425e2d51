/*
 * Decides whether everything a level refers to stays inside its file, and whether its navigation
 * mesh is consistent. `liesIn` joins the checks of the parts and stops at the first failure.
 * Within each part a list is bounded before its elements are read, so the order of the conditions
 * matters.
 */
#include "elem/records/LevelResource.h"

#include "elem/records/CollisionSectionResource.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/records/RecordCheck.h"
#include "elem/records/RenderMeshData.h"

#include <algorithm>

namespace plim {
namespace {

/// Every corner names a vertex, and every neighbour a cell or the wall.
bool isNavigable(const FileExtent& file, const nav::MeshData& mesh) {
    // The lambda below reads cells straight from the file, so this must come first.
    if (!file.holdsList(mesh.vertices, mesh.vertexCount) || !file.holdsList(mesh.cells, mesh.cellCount))
        return false;
    return std::ranges::all_of(mesh.cells.span(mesh.cellCount), [&mesh](const nav::CellData& cell) {
        return cell.type < nav::CellData::kTypeCount &&
               std::ranges::all_of(cell.corners, [&mesh](std::uint16_t corner) { return corner < mesh.vertexCount; }) &&
               std::ranges::all_of(cell.neighbours, [&mesh](std::int16_t neighbour) {
                   // With 10 cells a neighbour must be 0 to 9 or `kWall`; the sign is tested
                   // before the cast to unsigned.
                   return neighbour == nav::CellData::kWall ||
                          (neighbour >= 0 && static_cast<std::uint32_t>(neighbour) < mesh.cellCount);
               });
    });
}

bool hasCells(const FileExtent& file, const LevelResource& level) {
    return file.holdsList(level.cells, level.cellCount) &&
           std::ranges::all_of(level.cells.span(level.cellCount), [&file](const CellData& cell) {
               // A negative light count is treated as an empty list and does not by itself reject
               // the level.
               return file.holdsOptionalString(cell.name) && file.holdsList(cell.lights, std::max(cell.lightCount.get(), 0));
           });
}

bool hasPortals(const FileExtent& file, const LevelResource& level) {
    return file.holdsList(level.portals, level.portalCount) &&
           std::ranges::all_of(level.portals.span(level.portalCount), [&file](const PortalData& portal) {
               return file.holdsList(portal.vertices, std::max(portal.vertexCount.get(), 0));
           });
}

const LayoutCheckRegistration<LevelResource> kCheck;

}  // namespace

bool LevelResource::liesIn(const FileExtent& file) const {
    // Collision may be none, but a level needs its node graph.
    return holdsOptionalRecord(file, collision) && holdsRecord(file, nodeGraph) && isNavigable(file, navigation) &&
           hasCells(file, *this) && hasPortals(file, *this) && file.holdsList(meshes, meshCount) &&
           std::ranges::all_of(meshes.span(meshCount), [&file](const RenderMeshData& mesh) { return mesh.liesIn(file); });
}

}  // namespace plim
