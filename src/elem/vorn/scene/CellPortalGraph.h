// A level's visibility structure: cells joined by portals, walked from the camera's cell each frame.
#pragma once

#include "elem/kesh/geometry/ClipFrustum.h"
#include "elem/kesh/util/Circular.h"
#include "elem/records/CellID.h"
#include "elem/vorn/scene/RenderList.h"

#include <memory>
#include <vector>

namespace plim {
struct LevelResource;
}

namespace vorn {

struct CellEntry;
class Portal;

class CellPortalGraph {
public:
    CellPortalGraph();
    ~CellPortalGraph();

    /// Builds the cells and portals. `entryPoolSize` bounds the registrations of drawables in all cells together.
    void initializeGraph(const plim::LevelResource* level, int entryPoolSize);
    /// Gives the cells their lights, which must exist by now.
    void initializeLights(const plim::LevelResource* level);

    /// Empties `targets` and fills them with what can be seen from the eye in the cell `start`, which may be null.
    /// A frustum without planes lets everything pass.
    void traverseGraph(int frameNumber, const kesh::Vec3f& eyePosition, const kesh::ClipFrustum& frustum, Cell* start,
                       RenderLists& targets);
    /// During a traversal: adds a world-projected shadow to the transparent list.
    void renderShadow(Shadow* shadow, float distance);

    /// Null for `CellID::INVALID` and for an id that no cell has.
    Cell* getCell(plim::CellID id) const;
    /// `CellID::INVALID` for null and for a cell of another graph.
    plim::CellID getCellID(const Cell* cell) const;
    /// The first of the level's cells with that name, or null.
    Cell* findCell(const char* name) const;
    /// Adds an empty cell that no portal leads to.
    plim::CellID createSpecialCell();

    /// Both do nothing for an id without a cell.
    void registerRenderable(Renderable* renderable, plim::CellID id);
    void unregisterRenderable(Renderable* renderable, plim::CellID id);

private:
    friend class Cell;

    void traverseCellRecursive(Cell& cell, const kesh::ClipFrustum& frustum);
    void traversePortalRecursive(const Cell& cell, Portal& portal, const kesh::ClipFrustum& frustum);
    void clipTraversePortal(Portal& portal, const kesh::ClipFrustum& frustum, bool intoB);
    /// Makes `out` the part of `in` that passes through the portal; false when none does.
    bool clipPortalToFrustum(const Portal& portal, const kesh::ClipFrustum& in, kesh::ClipFrustum& out,
                             bool intoB) const;
    void renderCellMeshes(Cell& cell, const kesh::ClipFrustum& frustum);
    void collectDrawable(Renderable& drawable, Cell& cell, const kesh::ClipFrustum& frustum);
    void renderPortal(Portal& portal);

    // The traversal in progress.
    kesh::Vec3f eye{};
    RenderLists* lists = nullptr;
    int frame = 0;
    std::vector<Shadow*> dynamicShadows;  ///< those met so far

    std::unique_ptr<CellEntry[]> entryPool;
    kesh::CircularList<CellEntry> freeEntries;
    int portalCount = 0;
    int cellCount = 0;
    std::unique_ptr<Portal[]> portals;
    std::unique_ptr<Cell[]> cells;
    std::vector<std::unique_ptr<Cell>> specialCells;  ///< their ids follow those of `cells`
};

}  // namespace vorn
