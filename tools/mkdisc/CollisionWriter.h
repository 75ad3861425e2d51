// Writes "tern" records: cuts surfaces into small meshes, sorts their faces and builds the box tree over them.
//
//     file:collision{name = "hall", surfaces = {
//         {vertices = {{0, 0, 0}, {9, 0, 0}, {9, 9, 0}, {0, 9, 0}}, faces = {{1, 2, 3, 4}}},
//         {boxes = {{{2, 2, -3}, {6, 6, 0}}}, flags = {"field", "depth", "any"}, inward = true},
//     }}
//
// Faces are convex polygons, counter-clockwise seen from the side that is hit; a box is two opposite corners.
// `inward` turns all faces over, as a field volume needs. `flags` is a number or a list of "slippery", "push", "solid",
// "field", "camera", "item", "depth" and "any"; without it a surface is {"solid", "camera", "any"}.
#pragma once

#include "elem/records/CollisionResult.h"
#include "mkdisc/ResourceWriter.h"
#include "mkdisc/Value.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mkdisc {

/// Any number of triangles that share their flags.
struct CollisionSurface {
    std::vector<kesh::Triangle> triangles;
    std::uint32_t flags = plim::collision::kSolid | plim::collision::kBlocksCamera | plim::collision::kAny;

    /// Adds a convex polygon as a fan of triangles.
    void addPolygon(const std::vector<kesh::Vec3f>& corners);
    /// Adds the six sides of a box, facing outwards.
    void addBox(const kesh::BoundingBox& box);
    /// Turns every triangle over.
    void flip();
};

template <>
struct Reader<CollisionSurface> {
    static CollisionSurface read(const Value& spec);
};

/// Triangles without area are left out. Coordinates must lie within 8000 of the origin.
RecordBuilder buildCollisionSection(std::span<const CollisionSurface> surfaces);
std::string addCollisionSection(ResourceWriter& file, std::string_view name,
                                std::span<const CollisionSurface> surfaces);

}  // namespace mkdisc
