/*
 * Owns a level's camera rails and scans them for the enabled one that fits a point best; a rail
 * handed out by mapPointToPath() dies with reset().
 */
#include "main/nav/CamNavigationSystem.h"

#include "elem/kesh/memory/Heaps.h"

namespace game {

constinit CamNavigationSystem gCamNavSystem;

void CamNavigationSystem::addPath(std::unique_ptr<CamNavigationPath> path) {
    const kesh::ScopedHeap systemHeap(kesh::kSystemHeap);
    paths.push_back(std::move(path));
}

bool CamNavigationSystem::mapPointToPath(const kesh::Vec3f& point, CamNavigationPath*& path,
                                         PathwayPoint& mapped) const {
    bool found = false;
    for (const auto& candidate : paths) {
        if (!candidate->isEnabled())
            continue;
        const PathwayPoint onPath = candidate->mapPointToPath(point);
        // The found test comes first so that the caller's mapped is not read before a rail has
        // filled it.
        if (!found || onPath.outside < mapped.outside) {
            found = true;
            path = candidate.get();
            mapped = onPath;
        }
    }
    return found;
}

}  // namespace game
