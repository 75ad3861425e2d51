// The stored box tree over the meshes of a collision section.
#pragma once

#include "elem/kesh/geometry/BoundingBox.h"
#include "elem/kesh/memory/StackMem.h"
#include "elem/records/Fields.h"
#include "elem/records/RecordCheck.h"

#include <array>
#include <cstdint>
#include <vector>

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

    /// The walk behind the queries: calls `visit(unsigned)` for each item whose box the shape overlaps, from left to
    /// right. The walk keeps its own list of the ways still to take, so that a tree as deep as it has nodes needs no
    /// more of the thread's stack than a flat one.
    template <class Shape, class Visit>
    void forEachOverlap(const Shape& shape, Visit&& visit) const {
        if (nodeCount == 0)
            return;
        PendingWays pending;
        pending.push(Way::toNode(0));
        while (!pending.empty()) {
            const Way way = pending.pop();
            if (way.isItem()) {
                visit(way.index());
                continue;
            }
            const AABBTreeNode& node = getNodeBase()[way.index()];
            const kesh::DualBoundingBox boxes = node.boxes;
            // The right child waits below the left, so that the left's items come first.
            if (AABBTreeNode::leadsTo(boxes.second) && shape.overlaps(boxes.second))
                pending.push(Way::to(node.right, node.flags & AABBTreeNode::kRightIsItem));
            if (AABBTreeNode::leadsTo(boxes.first) && shape.overlaps(boxes.first))
                pending.push(Way::to(node.left, node.flags & AABBTreeNode::kLeftIsItem));
        }
    }

private:
    /// A child still to be taken: the index of a node or of an item.
    struct Way {
        static constexpr std::uint32_t kItem = 0x10000;

        static Way to(std::uint16_t index, bool isItem) { return {index | (isItem ? kItem : 0u)}; }
        static Way toNode(std::uint16_t index) { return {index}; }
        bool isItem() const { return (code & kItem) != 0; }
        unsigned index() const { return code & ~kItem; }

        std::uint32_t code = 0;
    };

    /// The ways still to take. A shallow tree keeps them in place; a deeper one moves them to the heap. Each node is
    /// taken at most once (liesIn), so the list never holds more than twice the nodes.
    class PendingWays {
    public:
        bool empty() const { return spilled.empty() && count == 0; }
        void push(Way way) {
            if (count < kInPlace && spilled.empty())
                inPlace[count++] = way;
            else
                spilled.push_back(way);
        }
        Way pop() {
            if (!spilled.empty()) {
                const Way way = spilled.back();
                spilled.pop_back();
                return way;
            }
            return inPlace[--count];
        }

    private:
        static constexpr std::size_t kInPlace = 64;
        std::array<Way, kInPlace> inPlace{};
        std::size_t count = 0;
        std::vector<Way> spilled;
    };
};
static_assert(sizeof(AABBTree) == 4);

}  // namespace plim
