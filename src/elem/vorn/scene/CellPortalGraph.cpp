/*
 * Builds a level's cells and portals from its record, gives the cells their lights and translates
 * between cell ids and cells. Ids count through the level's cells first and then through the
 * special cells added later. Drawables are registered by id, and their entries come from one pool
 * shared by all cells, so initializeGraph has to run before lights or drawables are added.
 */
#include "elem/vorn/scene/CellPortalGraph.h"

#include "elem/gorel/Light.h"
#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/scene/Portal.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace vorn {

using plim::CellID;

CellPortalGraph::CellPortalGraph() = default;
CellPortalGraph::~CellPortalGraph() = default;

void CellPortalGraph::initializeGraph(const plim::LevelResource* level, int entryPoolSize) {
    // The pool never grows; once it is empty, addRenderable leaves further drawables out.
    entryPool = std::make_unique<CellEntry[]>(std::max(entryPoolSize, 0));
    for (int i = 0; i < entryPoolSize; ++i)
        freeEntries.pushBack(entryPool[i]);

    portalCount = std::max<int>(level->portalCount, 0);
    cellCount = std::max<int>(level->cellCount, 0);
    portals = std::make_unique<Portal[]>(portalCount);
    cells = std::make_unique<Cell[]>(cellCount);
    // Both arrays exist by now, so getCell already yields final addresses while portals are set
    // up, though the cells are still blank.
    for (int i = 0; i < portalCount; ++i)
        portals[i].init(level->portals[i], *this);
    for (int i = 0; i < cellCount; ++i)
        cells[i].init(this, &level->cells[i]);
}

void CellPortalGraph::initializeLights(const plim::LevelResource* level) {
    for (int i = 0; i < cellCount; ++i) {
        const plim::CellData& data = level->cells[i];
        for (const std::uint16_t index : data.lights.span(std::max<int>(data.lightCount, 0))) {
            // Indices without a light are skipped, and the rest go into both collections, which
            // must agree.
            if (gorel::Light* const light = gorel::getLightByIndex(index)) {
                cells[i].lighting.addLight(light);
                cells[i].lights.push_back(light);
            }
        }
    }
}

Cell* CellPortalGraph::getCell(CellID id) const {
    const int index = static_cast<int>(id);
    if (id == CellID::INVALID || index >= cellCount + std::ssize(specialCells))
        return nullptr;
    // With 10 level cells, id 9 is the last of them and id 12 is special cell 2.
    return index < cellCount ? &cells[index] : specialCells[index - cellCount].get();
}

// Only addresses are compared, so `cell` may be one of a level that is gone.
CellID CellPortalGraph::getCellID(const Cell* cell) const {
    const Cell* const first = cells.get();
    // The standard function objects order even unrelated pointers, which the built-in operators do
    // not guarantee.
    if (std::greater_equal()(cell, first) && std::less()(cell, first + cellCount))
        return static_cast<CellID>(cell - first);
    const auto special = std::ranges::find(specialCells, cell, &std::unique_ptr<Cell>::get);
    if (special == specialCells.end())
        return CellID::INVALID;
    return static_cast<CellID>(cellCount + (special - specialCells.begin()));
}

Cell* CellPortalGraph::findCell(const char* name) const {
    // Special cells are not searched.
    for (Cell& cell : std::span(cells.get(), cellCount)) {
        if (std::strcmp(cell.name.c_str(), name) == 0)
            return &cell;
    }
    return nullptr;
}

CellID CellPortalGraph::createSpecialCell() {
    Cell* const cell = specialCells.emplace_back(std::make_unique<Cell>()).get();
    // Special cells skip init, yet need the graph to reach the entry pool.
    cell->graph = this;
    return getCellID(cell);
}

void CellPortalGraph::registerRenderable(Renderable* renderable, CellID id) {
    if (Cell* const cell = getCell(id))
        cell->addRenderable(renderable);
}

void CellPortalGraph::unregisterRenderable(Renderable* renderable, CellID id) {
    if (Cell* const cell = getCell(id))
        cell->removeRenderable(renderable);
}

}  // namespace vorn
