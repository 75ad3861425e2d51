// The hand-placed paths of a level, along which the follower walks, and the map that finds their points.
#pragma once

#include "main/nav/OctreeNode.h"

#include <cfloat>
#include <memory>
#include <vector>

namespace game {

struct NavigationPath {
    struct PathPoint {
        kesh::Vec3f position;
        int index = 0;
    };

    /// `points` are in world space and in path order.
    explicit NavigationPath(std::vector<kesh::Vec3f> points);
    bool isEnabled() const { return true; }

    std::vector<kesh::Vec3f> points;
    std::vector<float> segmentLengths;  ///< from the previous point; 0 for the first
    float totalLength = 0.0f;
};

/// Paths are added while a level loads, mapped once at the end of the load and dropped when it unloads.
template <typename Path>
class PathMap {
public:
    /// A path added after `buildMap` is never found.
    void addPath(std::unique_ptr<Path> path) { paths.push_back(std::move(path)); }

    void buildMap() {
        kesh::BoundingBox bounds(kesh::Vec3f::zero, kesh::Vec3f::zero);
        for (const auto& path : paths) {
            for (const kesh::Vec3f& point : path->points)
                bounds.addPoint(point);
        }
        root = std::make_unique<OctreeNode>(bounds);
        for (int pathIndex = 0; pathIndex < std::ssize(paths); ++pathIndex) {
            const std::vector<kesh::Vec3f>& points = paths[pathIndex]->points;
            for (int pointIndex = 0; pointIndex < std::ssize(points); ++pointIndex)
                root->insert({points[pointIndex], pointIndex, pathIndex});
        }
    }

    void reset() {
        paths.clear();
        root.reset();
    }

    /// Appends the position of every path point in `box`.
    void findOverlaps(const kesh::BoundingBox& box, std::vector<kesh::Vec3f>& positions) const {
        if (root)
            root->findOverlaps(box, [&](const OctreePoint& found) { positions.push_back(found.position); });
    }

    /// Of the points of enabled paths in `box`, finds the one nearest to its centre. Without one, writes nothing.
    bool findNearestPathPoint(const kesh::BoundingBox& box, Path*& path, NavigationPath::PathPoint& point) const {
        if (!root)
            return false;
        float nearest = FLT_MAX;
        root->findOverlaps(box, [&](const OctreePoint& found) {
            const float distance = distanceSquared(found.position, box.center());
            if (distance < nearest && paths[found.pathIndex]->isEnabled()) {
                nearest = distance;
                path = paths[found.pathIndex].get();
                point = {found.position, found.pointIndex};
            }
        });
        return nearest < FLT_MAX;
    }

protected:
    std::vector<std::unique_ptr<Path>> paths;
    std::unique_ptr<OctreeNode> root;
};

class NavigationSystem : public PathMap<NavigationPath> {
public:
    void debugRender() const;
};

extern NavigationSystem gNavSystem;

}  // namespace game
