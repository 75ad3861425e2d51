// The stored box tree over the meshes of a collision section.
#pragma once

#include "elem/kesh/geometry/BoundingBox.h"
#include "elem/kesh/memory/StackMem.h"
#include "elem/records/Fields.h"
#include "elem/records/RecordCheck.h"

#include <cstdint>

namespace kesh {
struct OrientedBoundingBox;
}

namespace plim {

struct AABBTreeNode {
    static constexpr std::uint32_t kLeftIsItem = 0x4, kRightIsItem = 0x8;

    Be<kesh::DualBoundingBox> boxes;  ///< of the left and the right child; empty for a child that is not used
    Be<std::uint16_t> left;           ///< the index of a node, or of an item
    Be<std::uint16_t> right;
    Be<std::uint32_t> flags;

    /// Whether a walk goes down to the child in `box`: an unused child has an empty box, and its index means nothing.
    static constexpr bool leadsTo(const kesh::BoundingBox& box) { return !box.isEmpty(); }
};
static_assert(sizeof(AABBTreeNode) == 56);

/// The nodes follow the count, the root first.
struct AABBTree {
    Be<std::uint32_t> nodeCount;

    void setNodeCount(std::uint32_t count) { nodeCount = count; }
    const AABBTreeNode* getNodeBase() const { return reinterpret_cast<const AABBTreeNode*>(this + 1); }
    /// Empty when there are no nodes.
    kesh::BoundingBox getTreeBounds() const;

    /// Whether the nodes lie inside `file`, and the walk from the root goes down to no node twice, so that every walk
    /// ends, and reaches only nodes of the tree and items below `itemCount`. The order of the nodes is free.
    bool liesIn(const FileExtent& file, std::uint32_t itemCount) const;

    // Each query empties the array, fills it with items from left to right and returns its size.
    int checkPoint(const kesh::Vec3f& point, kesh::StackArray<unsigned>& items) const;
    int checkBox(const kesh::BoundingBox& box, kesh::StackArray<unsigned>& items) const;
    int checkBox(const kesh::OrientedBoundingBox& box, kesh::StackArray<unsigned>& items) const;

    /// The walk behind the queries: calls `visit(unsigned)` for each item whose box the shape overlaps.
    template <class Shape, class Visit>
    void forEachOverlap(const Shape& shape, Visit&& visit) const {
        if (nodeCount != 0)
            visitOverlaps(*getNodeBase(), shape, visit);
    }

private:
    template <class Shape, class Visit>
    void visitOverlaps(const AABBTreeNode& node, const Shape& shape, Visit& visit) const {
        const auto visitChild = [&](const kesh::BoundingBox& box, unsigned index, std::uint32_t itemFlag) {
            if (!AABBTreeNode::leadsTo(box) || !shape.overlaps(box))
                return;
            if (node.flags & itemFlag)
                visit(index);
            else
                visitOverlaps(getNodeBase()[index], shape, visit);
        };
        const kesh::DualBoundingBox boxes = node.boxes;
        visitChild(boxes.first, node.left, AABBTreeNode::kLeftIsItem);
        visitChild(boxes.second, node.right, AABBTreeNode::kRightIsItem);
    }
};
static_assert(sizeof(AABBTree) == 4);

}  // namespace plim
