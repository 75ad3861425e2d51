/*
 * Finds a direction for a position from the hand-placed paths near it. Both lookups start from the
 * nearest path point in a box; findDirectionVector then compares the two stretches that meet there
 * and also gives the foot of the position on the closer one, while findPimFwdDirection asks
 * directionNext alone. Paths must have been mapped with buildMap, or nothing is found.
 */
#include "main/nav/PimNavigationSystem.h"

#include "elem/gorel/DebugLines.h"
#include "elem/vorn/world/Thing.h"

namespace game {

using kesh::Vec2f;
using kesh::Vec3f;

namespace {

constexpr float kSearchRange = 10.0f;
constexpr float kForwardSearchRange = 25.0f;

/// `t` gets the place of the point's foot on the segment's line, 0 at `a` and 1 at `b`, not clamped.
float squaredDistToSegment(const Vec2f& point, const Vec2f& a, const Vec2f& b, float& t) {
    // Two equal points have no line to project on; t is then 0 and the distance is that to `a`.
    const float lengthSquared = distanceSquared(a, b);
    t = lengthSquared > 0.0f ? dot(point - a, b - a) / lengthSquared : 0.0f;
    return distanceSquared(point, t > 1.0f ? b : lerp(std::max(t, 0.0f), a, b));
}

/// How a point lies to the stretch of path that begins at one of its points.
struct Projection {
    Vec2f foot;
    // The largest float marks a stretch that doesn't exist, so the other one wins.
    float distanceSquared = FLT_MAX;
};

Projection project(const Vec2f& point, const PimNavigationPath& path, int firstIndex) {
    if (firstIndex < 0 || firstIndex >= path.lastIndex())
        return {};
    const Vec2f from = path.points[firstIndex].xy();
    const Vec2f to = path.points[firstIndex + 1].xy();
    float t;
    const float distance = squaredDistToSegment(point, from, to, t);
    // The foot may lie beyond the stretch, as t is not clamped. From (0, 0) to (10, 0), the point
    // (12, 3) gives t = 1.2 and the foot (12, 0), but the squared distance 4 + 9 = 13 to the end.
    return {lerp(t, from, to), distance};
}

}  // namespace

constinit PimNavigationSystem gPimNavSystem;

Vec3f PimNavigationPath::directionPrev(int index) const {
    // A single point leads nowhere.
    if (points.size() < 2)
        return Vec3f::zero;
    return index > 0 ? (points[index - 1] - points[index]).normalized() : -directionNext(0);
}

Vec3f PimNavigationPath::directionNext(int index) const {
    if (points.size() < 2)
        return Vec3f::zero;
    // The last point has no successor and takes the direction of the final stretch.
    const int from = std::min(index, lastIndex() - 1);
    return (points[from + 1] - points[from]).normalized();
}

void PimNavigationSystem::addPath(std::unique_ptr<PimNavigationPath> path) {
    if (path->points.size() >= 2)
        PathMap::addPath(std::move(path));
}

bool PimNavigationSystem::findDirectionVector(const Vec3f& position, const Vec2f& fallback, Vec2f& direction,
                                              Vec2f& pathPoint) const {
    PimNavigationPath* path = nullptr;
    NavigationPath::PathPoint nearest;
    // Only points count, so a stretch that crosses the box with both ends outside goes unnoticed.
    if (!findNearestPathPoint(kesh::BoundingBox::around(position, kSearchRange), path, nearest))
        return false;

    const Projection behind = project(position.xy(), *path, nearest.index - 1);
    const Projection ahead = project(position.xy(), *path, nearest.index);
    const bool isBehind = behind.distanceSquared < ahead.distanceSquared;
    const Vec2f along = (isBehind ? path->directionPrev(nearest.index) : path->directionNext(nearest.index)).xy();
    pathPoint = isBehind ? behind.foot : ahead.foot;
    // A stretch that runs straight up or down has no level direction.
    direction = along.length() > 0.0f ? along.normalized() : fallback;
    return true;
}

void PimNavigationSystem::debugRender() const {
    if (root)
        root->debugRenderChildren();
    for (const auto& path : paths) {
        for (int index = 0; index < path->lastIndex(); ++index) {
            const Vec3f& point = path->points[index];
            gorel::queueDebugLine(point, point + path->directionNext(index).horizontal(), kesh::Color4f::MAGENTA, 1);
        }
    }
}

Vec3f findPimFwdDirection(const vorn::Thing& pim) {
    PimNavigationPath* path = nullptr;
    NavigationPath::PathPoint nearest;
    // With no path point in range, the thing's own y axis serves instead.
    if (!gPimNavSystem.findNearestPathPoint(kesh::BoundingBox::around(pim.getPos(), kForwardSearchRange), path,
                                            nearest))
        return pim.getOrient().transformYAxis();
    return path->directionNext(nearest.index);
}

}  // namespace game
