// Collision geometry (record type "tern"): triangle meshes under a box tree, queried in place.
#pragma once

#include "elem/records/AABBTree.h"
#include "elem/records/CollisionResult.h"
#include "elem/records/TypeCode.h"

#include <cstdint>

namespace plim {

class FileExtent;

struct CollisionFace {
    /// Kinds of face that a query can leave out; see CollisionOption.
    static constexpr std::uint8_t kFloor = 0x10, kCeiling = 0x20, kWall = 0x40;

    std::uint8_t vertex[3];
    /// The first face of the mesh that reaches as far as this face's lowest x.
    std::uint8_t firstReaching;
    /// Two bits each, from the lowest: which of the three vertices has the lowest x, y and z, and the highest x.
    std::uint8_t selectors;
    /// Likewise the highest y and z; then the kind of face.
    std::uint8_t selectorsAndKind;
    std::uint8_t padding[2];

    kesh::Triangle triangle(const Be<kesh::Vec3f>* vertices) const {
        return {vertices[vertex[0]], vertices[vertex[1]], vertices[vertex[2]]};
    }
    kesh::BoundingBox boundingBox(const Be<kesh::Vec3f>* vertices) const;
    float lowestX(const Be<kesh::Vec3f>* vertices) const;
};
static_assert(sizeof(CollisionFace) == 8);

/// At most 256 vertices and 256 one-sided faces, which are sorted by their lowest x.
struct CollisionMesh {
    static constexpr int kMaxVertices = 256, kMaxFaces = 256;

    /// From `first` up to but not including `last`.
    struct FaceRange {
        int first, last;
    };

    Be<kesh::BoundingBox> bounds;   ///< for tools
    Be<std::uint32_t> flags;        ///< plim::collision bits
    Be<std::uint32_t> vertexCount;  ///< for tools
    RelPtr<const Be<kesh::Vec3f>> vertices;
    Be<std::int32_t> faceCount;
    RelPtr<const CollisionFace> faces;

    static constexpr int getFaceSortAxis() { return 0; }

    /// Whether the vertices and faces lie inside `file`, and every face names vertices and faces of the mesh.
    bool liesIn(const FileExtent& file) const;
    /// The first face in [low, high) that begins above x; `high` when there is none.
    int findFace(float x, int low, int high) const;
    /// A run of faces that includes all those that reach between the two corners along x.
    FaceRange findFaceRange(const kesh::Vec3f& min, const kesh::Vec3f& max) const;
};
static_assert(sizeof(CollisionMesh) == 44);

/// The queries test the meshes whose flags share a bit with `mask`. On a hit they write the contact and the mesh's
/// ground type, and on a miss nothing. Where one takes `frames`, its shape and its result are in a space of their own,
/// into which `frames.forward` takes the section.
struct CollisionSectionResource {
    static constexpr TypeCode kTypeCode = typeCode("tern");

    Be<std::uint32_t> meshCount;  ///< for tools
    RelPtr<const CollisionMesh> meshes;
    RelPtr<const AABBTree> tree;
    Be<kesh::BoundingBox> extents;

    kesh::BoundingBox getExtents() const { return extents; }

    /// Whether the meshes and the tree lie inside `file`; checked when the file is loaded.
    bool liesIn(const FileExtent& file) const;
    int getMeshes(const kesh::BoundingBox& box, kesh::StackArray<const CollisionMesh*>& found) const;
    int getMeshes(const kesh::OrientedBoundingBox& box, kesh::StackArray<const CollisionMesh*>& found) const;

    /// The nearest front face that the segment crosses.
    bool collideSegment(const kesh::Vec3f& from, const kesh::Vec3f& to, PlimCollisionResult* result,
                        std::uint32_t mask) const;
    /// The earliest contact. A sphere that does not move touches nothing.
    bool collideMovingSphere(const kesh::Vec3f& from, const kesh::Vec3f& to, float radius,
                             const kesh::DualMat4f& frames, PlimCollisionResult* result, std::uint32_t mask) const;

    // The first face found, or all of them, as `result->options` says.
    bool collideBox(const kesh::BoundingBox& box, PlimCollisionResult* result, std::uint32_t mask) const;
    bool collideSphere(const kesh::Vec3f& center, float radius, PlimCollisionResult* result, std::uint32_t mask) const;

    /// The first face found whose bounds overlap the box; it makes no finer test and heeds no options.
    bool collideBox(const kesh::BoundingBox& box, const kesh::DualMat4f& frames, PlimCollisionResult* result,
                    std::uint32_t mask) const;

    /// Looks at the nearest face above the point: 1 (inside) when it faces down, as volumes are wound inwards, -1 when
    /// it does not, and 0 when there is none.
    int containsPoint(const kesh::Vec3f& point, PlimCollisionResult* result, std::uint32_t mask) const;
};
static_assert(sizeof(CollisionSectionResource) == 36);

}  // namespace plim
