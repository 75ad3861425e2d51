/*
 * Works out a locator's cells, world position, orientation and placement on each call from its
 * attributes and its parent's world matrix, so there is no cached copy to refresh.
 */
#include "elem/vorn/graph/LocatorNode.h"

#include "elem/records/NodeData.h"
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/graph/NodeRegistry.h"

namespace vorn {
namespace {

const BuiltInNodeType<LocatorNode> s_type("locator");

}  // namespace

plim::CellSet LocatorNode::getCells() const {
    if (const EffectGraph* effect = getGraph()->isEffectGraph())
        return effect->getEffectCells();
    return getRecord<plim::LocatorNodeData>().cells.toCellSet();
}

kesh::Vec3f LocatorNode::getWorldPosition() const {
    return getParentWorldTransform().transformPoint(getLocalPosition());
}

kesh::Quat4f LocatorNode::getWorldOrientation() const {
    return kesh::Quat4f::fromMatrix(getParentWorldTransform());
}

kesh::Mat4f LocatorNode::getPlacement() const {
    kesh::Mat4f placement = getParentWorldTransform();
    // Row 3 holds the translation. With an unrotated, unscaled parent at (10, 0, 0) and a local
    // position of (1, 2, 3), it becomes (11, 2, 3).
    placement.setRow4(3, placement.transformPointHomog(getLocalPosition()));
    return placement;
}

}  // namespace vorn
