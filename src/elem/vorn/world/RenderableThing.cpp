#include "elem/vorn/world/RenderableThing.h"

#include "elem/vorn/scene/CellPortalGraph.h"
#include "elem/vorn/world/Sim.h"

namespace vorn {

RenderableThing::~RenderableThing() {
    setThingCell(nullptr);
}

// Cells go by id, so that a thing that outlives the level's cells touches none of them.
void RenderableThing::onCellChanged(Cell* oldCell, Cell* newCell) {
    CellPortalGraph* graph = g_sim->getCellGraph();
    if (!graph)
        return;
    if (oldCell)
        graph->unregisterRenderable(this, graph->getCellID(oldCell));
    if (newCell)
        graph->registerRenderable(this, graph->getCellID(newCell));
}

}  // namespace vorn
