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

/// A leaf holds one point; only at the greatest depth does it hold all those that no split can part.
class OctreeNode {
public:
    explicit OctreeNode(const kesh::BoundingBox& box, int depth = 0) : box(box), depth(depth) {}

    bool isLeafNode() const { return !points.empty(); }
    void insert(const OctreePoint& point);

    /// Calls `visit` for each point in `query` or on its faces, depth first and by rising octant.
    void findOverlaps(const kesh::BoundingBox& query, auto&& visit) const {
        for (const OctreePoint& point : points) {
            if (query.contains(point.position))
                visit(point);
        }
        for (const auto& child : children) {
            if (child && child->box.overlaps(query))
                child->findOverlaps(query, visit);
        }
    }

    void debugRender() const;
    void debugRenderChildren() const;

private:
    void insertIntoChild(const OctreePoint& point);

    kesh::BoundingBox box;
    int depth;
    /// Bit n of the index is set for the upper half of axis n. A point on the centre belongs to the lower half.
    std::array<std::unique_ptr<OctreeNode>, 8> children;
    std::vector<OctreePoint> points;
};

}  // namespace game
