/*
 * Builds indexed triangle meshes from description tables. The reader collects the vertices first,
 * because faces are checked against their number, then has addFace cut each face into triangles,
 * and last calls fillNormals. That one runs check before it follows an index, so a mesh that has
 * been read has also been checked.
 */
#include "mkdisc/TriangleMesh.h"

#include <algorithm>
#include <limits>

namespace mkdisc {
namespace {

constexpr std::size_t kMaxCount = std::numeric_limits<std::uint16_t>::max();

MeshVertex readVertex(const Value& spec) {
    spec.expectKeys({"normal", "uv", "uv1", "color", "bone", "bones"});
    MeshVertex vertex;
    vertex.position = spec.as<kesh::Vec3f>();
    // fillNormals takes a zero normal to mean that none was given.
    vertex.normal = spec["normal"].orElse(kesh::Vec3f::zero).normalized();
    spec["color"].readInto(vertex.color);
    spec["uv"].readInto(vertex.uv0);
    // Falls back on the first set of coordinates, so `uv` has to be read before this.
    vertex.uv1 = spec["uv1"].orElse(vertex.uv0);
    if (const Value bone = spec["bone"]; bone.exists())
        vertex.bones.push_back({bone.as<int>(), 1});
    for (const Value& share : spec["bones"].items())
        vertex.bones.push_back({share.at(1).as<int>(), share.at(2).as<float>()});
    return vertex;
}

}  // namespace

void TriangleMesh::addFace(std::span<const std::uint16_t> corners) {
    // A fan around the first corner: four corners give 0 1 2 and 0 2 3. Fewer than three add
    // nothing.
    for (std::size_t i = 2; i < corners.size(); ++i)
        indices.insert(indices.end(), {corners[0], corners[i - 1], corners[i]});
}

void TriangleMesh::fillNormals() {
    check();
    std::vector<kesh::Vec3f> sums(vertices.size());
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const auto corner = [&](int n) { return vertices[indices[i + n]].position; };
        // The cross product is as long as twice the triangle's area, so plain adding already
        // weights by area.
        const kesh::Vec3f area = cross(corner(1) - corner(0), corner(2) - corner(0));
        for (int n = 0; n < 3; ++n)
            sums[indices[i + n]] += area;
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (vertices[i].normal == kesh::Vec3f::zero)
            vertices[i].normal = sums[i].normalized();
    }
}

kesh::BoundingBox TriangleMesh::bounds() const {
    kesh::BoundingBox box;
    for (const MeshVertex& vertex : vertices)
        box.addPoint(vertex.position);
    return box;
}

void TriangleMesh::check() const {
    if (vertices.size() > kMaxCount || indices.size() > kMaxCount)
        fail("a mesh has room for ", kMaxCount, " vertices and ", kMaxCount / 3, " triangles");
    if (indices.size() % 3 != 0 || std::ranges::any_of(indices, [&](std::size_t i) { return i >= vertices.size(); }))
        fail("the indices of a mesh do not make triangles of its vertices");
}

TriangleMesh Reader<TriangleMesh>::read(const Value& spec) {
    TriangleMesh mesh;
    for (const Value& vertex : spec["vertices"].items())
        mesh.vertices.push_back(readVertex(vertex));
    for (const Value& face : spec["faces"].items()) {
        std::vector<std::uint16_t> corners;
        // Beyond 65536 vertices the cast could wrap, but fillNormals refuses such a mesh before it
        // uses the indices.
        for (const Value& corner : face.items())
            corners.push_back(static_cast<std::uint16_t>(corner.inRange<int>(1, std::ssize(mesh.vertices)) - 1));
        if (corners.size() < 3)
            face.fail("a face needs three corners");
        mesh.addFace(corners);
    }
    mesh.fillNormals();
    return mesh;
}

}  // namespace mkdisc
