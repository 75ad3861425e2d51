// The paths that Pim is held to in her side-scrolling sections.
#pragma once

#include "main/nav/NavigationSystem.h"

#include <functional>

namespace vorn {
class Thing;
}

namespace game {

class PimNavigationPath : public NavigationPath {
public:
    /// `enabled` reads the switch of the node that made the path.
    PimNavigationPath(std::vector<kesh::Vec3f> points, std::function<bool()> enabled)
        : NavigationPath(std::move(points)), enabled(std::move(enabled)) {}

    bool isEnabled() const { return enabled(); }
    int lastIndex() const { return static_cast<int>(points.size()) - 1; }

    /// The unit vector from a point towards the previous one; at the first point, away from the second. Zero on a
    /// path of one point.
    kesh::Vec3f directionPrev(int index) const;
    /// The unit vector from a point towards the next one; at the last point, away from the one before. Zero on a path
    /// of one point.
    kesh::Vec3f directionNext(int index) const;

private:
    std::function<bool()> enabled;
};

class PimNavigationSystem : public PathMap<PimNavigationPath> {
public:
    /// A path of fewer than two points has no direction, and is dropped.
    void addPath(std::unique_ptr<PimNavigationPath> path);

    /// Finds the stretch of enabled path nearest to `position`, in the ground plane. `direction` gets the unit vector
    /// along it away from the nearest path point (`fallback` if it is upright), and `pathPoint` the foot of `position`
    /// on its line. False, with nothing written, when no path point is within 10 units on every axis.
    bool findDirectionVector(const kesh::Vec3f& position, const kesh::Vec2f& fallback, kesh::Vec2f& direction,
                             kesh::Vec2f& pathPoint) const;

    void debugRender() const;
};

extern PimNavigationSystem gPimNavSystem;

/// The way forward along the enabled path nearest to Pim, within 25 units on every axis; else her own facing.
kesh::Vec3f findPimFwdDirection(const vorn::Thing& pim);

}  // namespace game
