// The octree over the points of a level's hand-placed paths.
#pragma once

#include "elem/kesh/geometry/BoundingBox.h"

#include <array>
#include <memory>
#include <vector>

namespace game {

struct OctreePoint {
    kesh::Vec3f position;
    int pointIndex = 0;  ///< within its path
    int pathIndex = 0;
};

/// A leaf holds one point; only at the greatest depth does it also hold those that no split can part from it.
class OctreeNode {
public:
    /// An inner node, with no children yet.
    explicit OctreeNode(const kesh::BoundingBox& box) : box(box) {}

    bool isLeafNode() const { return leaf; }
    /// The point of a leaf.
    const OctreePoint& point() const { return stored; }
    void insert(const OctreePoint& point);

    /// Calls `visit` for each point in `query` or on its faces, depth first and by rising octant.
    void findOverlaps(const kesh::BoundingBox& query, auto&& visit) const {
        if (leaf) {
            visitIfIn(query, stored, visit);
            for (const OctreePoint& point : crowded)
                visitIfIn(query, point, visit);
            return;
        }
        for (const auto& child : children) {
            if (child && child->box.overlaps(query))
                child->findOverlaps(query, visit);
        }
    }

    void debugRender() const;
    void debugRenderChildren() const;

private:
    OctreeNode(const kesh::BoundingBox& box, int depth, const OctreePoint& point)
        : box(box), depth(depth), leaf(true), stored(point) {}

    static void visitIfIn(const kesh::BoundingBox& query, const OctreePoint& point, auto&& visit) {
        if (query.contains(point.position))
            visit(point);
    }
    void insertIntoChild(const OctreePoint& point);

    kesh::BoundingBox box;
    int depth = 0;
    bool leaf = false;
    OctreePoint stored;
    /// Bit n of the index is set for the upper half of axis n. A point on the centre belongs to the lower half.
    std::array<std::unique_ptr<OctreeNode>, 8> children;
    std::vector<OctreePoint> crowded;  ///< the further points of a leaf at the greatest depth
};

}  // namespace game
