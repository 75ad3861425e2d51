/*
 * Turns a list of points into straight segments and maps between places in space and distances
 * along them. The constructor builds the segments through extendTo, and the queries then only read
 * them: mapPointToPath tries each segment for the nearest point, while mapPathDistanceToPoint uses
 * up the distance segment by segment.
 */
#include "main/nav/Pathway.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace game {

using kesh::Vec3f;

float PolylinePathway::Segment::pointToSegmentDistance(const Vec3f& point, float& projection) const {
    // On a segment of length 10, a foot at 13 becomes 10 and one at -2 becomes 0.
    projection = std::clamp(dot(normal, point - start), 0.0f, length);
    return distance(point, pointAt(projection));
}

PolylinePathway::PolylinePathway(std::span<const Vec3f> points, float radius, bool cyclic)
    : radius(radius), cyclic(cyclic) {
    if (points.empty())
        return;
    lastPoint = points.front();
    for (const Vec3f& point : points)
        extendTo(point);
    if (cyclic)
        extendTo(points.front());
}

void PolylinePathway::extendTo(const Vec3f& point) {
    const float length = distance(lastPoint, point);
    // Repeated points add no segment, which keeps every length above 0 for the divisions here and
    // in the queries.
    if (length == 0.0f)
        return;
    segments.push_back({lastPoint, point, (point - lastPoint) / length, length});
    totalPathLength += length;
    lastPoint = point;
}

Vec3f PolylinePathway::tangentAt(std::size_t segmentIndex, float projection) const {
    const Segment& segment = segments[segmentIndex];
    if (segmentIndex + 1 == segments.size())
        return segment.normal;
    const float t = projection / segment.length;
    const Vec3f blend = segment.normal * (1.0f - t) + segments[segmentIndex + 1].normal * t;
    // Segments that double back cancel out at t = 0.5, and a zero vector has no direction.
    return blend.length() > 0.0f ? blend.normalized() : segment.normal;
}

PathwayPoint PolylinePathway::mapPointToPath(const Vec3f& point) const {
    PathwayPoint nearest{.position = lastPoint};
    float nearestDistance = FLT_MAX;
    float lengthBefore = 0.0f;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        float projection;
        const float distance = segments[i].pointToSegmentDistance(point, projection);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = {segments[i].pointAt(projection), tangentAt(i, projection), lengthBefore + projection};
        }
        lengthBefore += segments[i].length;
    }
    nearest.outside = distance(nearest.position, point) - radius;
    return nearest;
}

Vec3f PolylinePathway::mapPathDistanceToPoint(float pathDistance) const {
    if (!cyclic && pathDistance >= totalPathLength)
        return lastPoint;
    // On a cyclic path of length 12, a distance of 26 becomes 2.
    float remaining = cyclic ? std::fmod(pathDistance, totalPathLength) : std::max(pathDistance, 0.0f);
    for (const Segment& segment : segments) {
        if (remaining <= segment.length)
            return lerp(remaining / segment.length, segment.start, segment.end);
        remaining -= segment.length;
    }
    // Rounding in the subtractions can leave a little over after the last segment.
    return lastPoint;
}

}  // namespace game
