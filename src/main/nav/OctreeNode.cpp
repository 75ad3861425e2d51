/*
 * Sorts points into boxes halved along all three axes, splitting a leaf when a second point
 * arrives; the debug drawing walks the same tree.
 */
#include "main/nav/OctreeNode.h"

#include "elem/gorel/DebugLines.h"

namespace game {
namespace {

/// Halving a box this often uses up the precision of a float.
constexpr int kMaxDepth = 24;

}  // namespace

void OctreeNode::insert(const OctreePoint& point) {
    if (leaf) {
        // Equal points would fall into the same octant at every split, so without this stop the
        // descent would never end.
        if (depth == kMaxDepth) {
            crowded.push_back(point);
            return;
        }
        leaf = false;
        insertIntoChild(stored);
    }
    insertIntoChild(point);
}

void OctreeNode::insertIntoChild(const OctreePoint& point) {
    const kesh::Vec3f center = box.center();
    kesh::BoundingBox childBox = box;
    int octant = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const bool upper = point.position[axis] > center[axis];
        (upper ? childBox.min : childBox.max)[axis] = center[axis];
        // In a box from 0 to 8 on each axis, the point (5, 2, 6) gives 1 + 4 = 5, and its child
        // spans (4, 0, 4) to (8, 4, 8).
        octant |= upper << axis;
    }

    std::unique_ptr<OctreeNode>& child = children[octant];
    if (child)
        child->insert(point);
    else
        child.reset(new OctreeNode(childBox, depth + 1, point));
}

void OctreeNode::debugRender() const {
    constexpr float kPointRadius = 0.25f;
    gorel::queueDebugBox(box, isLeafNode() ? kesh::Color4f::GREEN : kesh::Color4f::RED, kesh::Mat4f::identity, 1);
    if (leaf) {
        gorel::queueDebugSphere(stored.position, kPointRadius, kesh::Color4f::BLUE);
        for (const OctreePoint& point : crowded)
            gorel::queueDebugSphere(point.position, kPointRadius, kesh::Color4f::BLUE);
    }
    debugRenderChildren();
}

void OctreeNode::debugRenderChildren() const {
    for (const auto& child : children) {
        if (child)
            child->debugRender();
    }
}

}  // namespace game
