// Geometry as the descriptions give it, before a writer chooses its stored form.
#pragma once

#include "elem/kesh/geometry/BoundingBox.h"
#include "elem/kesh/math/Color.h"
#include "mkdisc/Value.h"

#include <cstdint>
#include <span>
#include <vector>

namespace mkdisc {

struct BoneWeight {
    int bone = 0;  ///< an index into the skin matrices, from 0
    float weight = 1;
};

struct MeshVertex {
    kesh::Vec3f position;
    kesh::Vec3f normal;
    /// Baked light. A lit material adds the lights to it and doubles the sum, so 0.5 shows a texture as it is.
    kesh::Color4f color = kesh::Color4f::BLACK;
    kesh::Vec2f uv0;
    kesh::Vec2f uv1;
    std::vector<BoneWeight> bones;  ///< of a skin; the weights need not add up to 1
};

struct TriangleMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  ///< three to a triangle, counter-clockwise as seen from outside

    /// Adds a convex polygon.
    void addFace(std::span<const std::uint16_t> corners);
    /// Gives each vertex without a normal the mean one of its triangles, weighted by their areas.
    void fillNormals();
    kesh::BoundingBox bounds() const;
    /// Refuses a mesh that is too large for 16-bit counts or whose indices do not fit its vertices.
    void check() const;
};

/// Reads two fields of a table and ignores the others. Faces count vertices from 1. All keys of a vertex are optional,
/// and `bone = 3` is short for `bones = {{3, 1}}`.
///
///     vertices = {{x, y, z, normal = {0, 0, 1}, uv = {0, 1}, uv1 = {0, 0}, color = {r, g, b, a},
///                  bones = {{0, 0.75}, {3, 0.25}}}, ...},
///     faces = {{1, 2, 3, 4}, ...}
template <>
struct Reader<TriangleMesh> {
    static TriangleMesh read(const Value& spec);
};

}  // namespace mkdisc
