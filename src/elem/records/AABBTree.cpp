#include "elem/records/AABBTree.h"

#include "elem/kesh/geometry/OrientedBoundingBox.h"

namespace plim {
namespace {

int collectItems(const AABBTree& tree, const auto& shape, kesh::StackArray<unsigned>& items) {
    items.clear();
    tree.forEachOverlap(shape, [&items](unsigned item) { items.add(item); });
    return static_cast<int>(items.size());
}

}  // namespace

bool AABBTree::liesIn(const FileExtent& file, std::uint32_t itemCount) const {
    if (!file.holds(this) || !file.holds(getNodeBase(), std::size_t{nodeCount} * sizeof(AABBTreeNode)))
        return false;
    const auto isChild = [&](std::uint32_t parent, std::uint32_t index, bool isItem) {
        return isItem ? index < itemCount : index > parent && index < nodeCount;
    };
    for (std::uint32_t i = 0; i < nodeCount; ++i) {
        const AABBTreeNode& node = getNodeBase()[i];
        if (!isChild(i, node.left, node.flags & AABBTreeNode::kLeftIsItem) ||
            !isChild(i, node.right, node.flags & AABBTreeNode::kRightIsItem))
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
    return checkBox(kesh::BoundingBox(point, point), items);
}

int AABBTree::checkBox(const kesh::BoundingBox& box, kesh::StackArray<unsigned>& items) const {
    return collectItems(*this, box, items);
}

int AABBTree::checkBox(const kesh::OrientedBoundingBox& box, kesh::StackArray<unsigned>& items) const {
    return collectItems(*this, box, items);
}

}  // namespace plim
