// Paths with a width, along which something can be steered.
#pragma once

#include "elem/kesh/math/Vec.h"

#include <span>
#include <vector>

namespace game {

/// The point of a pathway that is nearest to some other point.
struct PathwayPoint {
    kesh::Vec3f position;
    kesh::Vec3f tangent;        ///< the unit direction of the path there
    float pathDistance = 0.0f;  ///< from the start of the path
    float outside = 0.0f;       ///< how far the other point lies beyond the path's radius; negative within it
};

class Pathway {
public:
    virtual ~Pathway() = default;

    virtual PathwayPoint mapPointToPath(const kesh::Vec3f& point) const = 0;
    virtual kesh::Vec3f mapPathDistanceToPoint(float pathDistance) const = 0;
    virtual float mapPointToPathDistance(const kesh::Vec3f& point) const = 0;
};

class PolylinePathway : public Pathway {
public:
    /// A cyclic path returns to its first point. Without points, the path is the origin.
    PolylinePathway(std::span<const kesh::Vec3f> points, float radius, bool cyclic);

    /// Along each segment but the last, the tangent turns towards the next one. A corner belongs to the earlier
    /// segment.
    PathwayPoint mapPointToPath(const kesh::Vec3f& point) const override;
    /// An open path clamps the distance to its ends; a cyclic one takes the remainder, which keeps its sign.
    kesh::Vec3f mapPathDistanceToPoint(float pathDistance) const override;
    float mapPointToPathDistance(const kesh::Vec3f& point) const override { return mapPointToPath(point).pathDistance; }

    float getTotalPathLength() const { return totalPathLength; }

private:
    struct Segment {
        kesh::Vec3f start;
        kesh::Vec3f end;
        kesh::Vec3f normal;  ///< its unit direction
        float length;        ///< above 0

        /// `projection` gets how far from the start the nearest point of the segment is.
        float pointToSegmentDistance(const kesh::Vec3f& point, float& projection) const;
        kesh::Vec3f pointAt(float projection) const { return projection == length ? end : start + normal * projection; }
    };

    void extendTo(const kesh::Vec3f& point);
    kesh::Vec3f tangentAt(std::size_t segmentIndex, float projection) const;

    std::vector<Segment> segments;
    kesh::Vec3f lastPoint;
    float radius;
    bool cyclic;
    float totalPathLength = 0.0f;
};

}  // namespace game
