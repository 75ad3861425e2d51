/*
 * Checks a stored box tree against its file and answers overlap queries on it. The queries share
 * the header's walk, which trusts the child indices it reads, so liesIn has to have accepted the
 * tree before any query runs.
 */
#include "elem/records/AABBTree.h"

#include "elem/kesh/geometry/OrientedBoundingBox.h"

#include <vector>

namespace plim {
namespace {

int collectItems(const AABBTree& tree, const auto& shape, kesh::StackArray<unsigned>& items) {
    items.clear();
    tree.forEachOverlap(shape, [&items](unsigned item) { items.add(item); });
    return static_cast<int>(items.size());
}

}  // namespace

bool AABBTree::liesIn(const FileExtent& file, std::uint32_t itemCount) const {
    // The record itself is tested first, because `nodeCount` may be read only once it is known to
    // lie in the file.
    if (!file.holds(this) || !file.holds(getNodeBase(), std::size_t{nodeCount} * sizeof(AABBTreeNode)))
        return false;
    if (nodeCount == 0)
        return true;
    // Every way down that a query may take, from the root. A node met a second time would be walked again, and so
    // without end if it is its own ancestor.
    std::vector<bool> reached(nodeCount);
    std::vector<std::uint32_t> waiting{0};
    reached[0] = true;
    const auto goesDown = [&](const kesh::BoundingBox& box, std::uint32_t index, bool isItem) {
        if (!AABBTreeNode::leadsTo(box))
            return true;
        // Items are not marked as reached, so several children may name the same item, and a query
        // can then list it more than once.
        if (isItem)
            return index < itemCount;
        if (index >= nodeCount || reached[index])
            return false;
        // Marking happens on entry to the list, not on removal, so two children that name the same
        // node are caught even while it still waits.
        reached[index] = true;
        waiting.push_back(index);
        return true;
    };
    while (!waiting.empty()) {
        const AABBTreeNode& node = getNodeBase()[waiting.back()];
        waiting.pop_back();
        const kesh::DualBoundingBox boxes = node.boxes;
        if (!goesDown(boxes.first, node.left, node.flags & AABBTreeNode::kLeftIsItem) ||
            !goesDown(boxes.second, node.right, node.flags & AABBTreeNode::kRightIsItem))
            return false;
    }
    return true;
}

kesh::BoundingBox AABBTree::getTreeBounds() const {
    kesh::BoundingBox bounds;
    if (nodeCount != 0) {
        const kesh::DualBoundingBox boxes = getNodeBase()->boxes;
        bounds.setUnion(boxes.first, boxes.second);
    }
    return bounds;
}

int AABBTree::checkPoint(const kesh::Vec3f& point, kesh::StackArray<unsigned>& items) const {
    // A point is a box whose two corners coincide, so it takes the same walk as any other box.
    return checkBox(kesh::BoundingBox(point, point), items);
}

int AABBTree::checkBox(const kesh::BoundingBox& box, kesh::StackArray<unsigned>& items) const {
    return collectItems(*this, box, items);
}

int AABBTree::checkBox(const kesh::OrientedBoundingBox& box, kesh::StackArray<unsigned>& items) const {
    return collectItems(*this, box, items);
}

}  // namespace plim
