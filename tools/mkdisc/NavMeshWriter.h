// Writes the navigation mesh of a level from loose polygons.
#pragma once

#include "elem/records/NavMeshData.h"
#include "mkdisc/RecordBuilder.h"
#include "mkdisc/Value.h"

#include <cstdint>
#include <span>
#include <vector>

namespace mkdisc {

/// Convex, in world space and wound either way. In a description: `{{x, y, z}, {x, y, z}, ..., type = 3}`.
struct NavPolygon {
    std::vector<kesh::Vec3f> corners;
    std::uint32_t type = 0;
};

template <>
struct Reader<NavPolygon> {
    static NavPolygon read(const Value& value);
};

/// Fills in `mesh`, which lies in `record`. Each polygon becomes a fan of cells round its first corner, in order.
/// Corners within a millimetre are welded, and cells that share both ends of a side become neighbours.
void writeNavMesh(RecordBuilder& record, plim::nav::MeshData& mesh, std::span<const NavPolygon> polygons);

}  // namespace mkdisc
