/*
 * Holds the global path map, measures each path once when it is constructed and draws the octree.
 */
#include "main/nav/NavigationSystem.h"

namespace game {

constinit NavigationSystem gNavSystem;

// `points` is declared before `segmentLengths`, so its size is ready for the second initialiser.
NavigationPath::NavigationPath(std::vector<kesh::Vec3f> pathPoints)
    : points(std::move(pathPoints)), segmentLengths(points.size()) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        segmentLengths[i] = distance(points[i - 1], points[i]);
        totalLength += segmentLengths[i];
    }
}

void NavigationSystem::debugRender() const {
    if (root)
        root->debugRender();
}

}  // namespace game
