// The camera rails of a level: paths that cameras ride beside the child.
#pragma once

#include "main/nav/Pathway.h"

#include <functional>
#include <memory>
#include <vector>

namespace game {

class CamNavigationPath : public PolylinePathway {
public:
    static constexpr float kRadius = 0.25f;

    /// `enabled` reads the switch of the node that laid the rail.
    CamNavigationPath(std::span<const kesh::Vec3f> points, std::function<bool()> enabled)
        : PolylinePathway(points, kRadius, false), enabled(std::move(enabled)) {}

    bool isEnabled() const { return enabled(); }

private:
    std::function<bool()> enabled;
};

/// Rails are added while a level's nodes are set up and dropped when it unloads.
class CamNavigationSystem {
public:
    void addPath(std::unique_ptr<CamNavigationPath> path);
    void reset() { paths.clear(); }

    /// Of the enabled rails, the one that `point` lies least far outside of (the earlier on a tie), with `mapped`
    /// the nearest point on it. Without an enabled rail, false with nothing written.
    bool mapPointToPath(const kesh::Vec3f& point, CamNavigationPath*& path, PathwayPoint& mapped) const;

    /// Rails have no debug drawing.
    void debugRender() const {}

private:
    std::vector<std::unique_ptr<CamNavigationPath>> paths;
};

extern CamNavigationSystem gCamNavSystem;

}  // namespace game
