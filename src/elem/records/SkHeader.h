// A skinned mesh: fixed-point vertices in groups by the bones that move them.
#pragma once

#include "elem/records/MeshPrimitive.h"

#include <cstdint>

namespace plim {

class FileExtent;

/// The size of the skin-matrix table, which the bone indices of the groups refer to.
inline constexpr int kMaxSkinMatrices = 128;
/// Of each kind of group, those beyond this count are not skinned.
inline constexpr int kMaxSkinGroups = 150;
/// The stored weight that would stand for 1.
inline constexpr int kSkinWeightOne = 256;

/// All six values have the mesh's number of fraction bits.
struct SkinVertex {
    Be<std::int16_t> position[3];
    Be<std::int16_t> normal[3];
};
static_assert(sizeof(SkinVertex) == 12);

struct SkinTexCoords {
    Be<kesh::Vec2f> uv0;
    Be<kesh::Vec2f> uv1;
};
static_assert(sizeof(SkinTexCoords) == 16);

/// A run of the mesh's source vertices that follows one bone. It keeps its place in the output.
struct SkSingleGroup {
    std::uint8_t padding0[2];
    Be<std::uint16_t> bone;
    std::uint8_t padding4[2];
    Be<std::uint16_t> vertexCount;
    RelPtr<std::uint8_t> block;  ///< the 32-byte block of the source vertices in which the run starts
    std::uint8_t padding12[3];
    std::uint8_t byteOffset;  ///< of the first vertex within that block
};
static_assert(sizeof(SkSingleGroup) == 16);

/// A run of the mesh's source vertices that blends two bones.
struct SkPairGroup {
    std::uint8_t padding0[2];
    Be<std::uint16_t> boneA;
    std::uint8_t padding4[2];
    Be<std::uint16_t> boneB;
    std::uint8_t padding8[2];
    Be<std::uint16_t> vertexCount;
    RelPtr<std::uint8_t> weights;  ///< two for each vertex
    RelPtr<std::uint8_t> block;
    std::uint8_t padding20[3];
    std::uint8_t byteOffset;
};
static_assert(sizeof(SkPairGroup) == 24);

/// One bone's share of the vertices that have more than two. The shares are summed in the output.
struct SkAccumulatedGroup {
    std::uint8_t padding0[2];
    Be<std::uint16_t> bone;
    std::uint8_t padding4[2];
    Be<std::uint16_t> vertexCount;
    RelPtr<SkinVertex> vertices;
    RelPtr<Be<std::uint16_t>> indices;  ///< the output vertex of each
    RelPtr<std::uint8_t> weights;
};
static_assert(sizeof(SkAccumulatedGroup) == 20);

struct SkHeader {
    Be<std::int32_t> singleGroupCount;
    RelPtr<SkSingleGroup> singleGroups;
    Be<std::int32_t> pairGroupCount;
    RelPtr<SkPairGroup> pairGroups;
    Be<std::int32_t> accumulatedGroupCount;
    RelPtr<SkAccumulatedGroup> accumulatedGroups;
    Be<std::int32_t> accumulatedOffset;  ///< in bytes: from here to its end the output is summed
    RelPtr<SkinVertex> vertices;
    RelPtr<SkinTexCoords> texCoords;
    Be<std::int32_t> vertexCount;
    Be<std::int32_t> displayListSize;
    RelPtr<DisplayList> displayList;  ///< of `SkinDisplayListVertex`
    std::uint8_t padding[3];
    std::uint8_t fractionBits;

    /// Whether the groups, the vertices that they skin, the texture coordinates and the display list lie in `file`,
    /// and the list's indices within the vertices.
    bool liesIn(const FileExtent& file) const;
};
static_assert(sizeof(SkHeader) == 52);

}  // namespace plim
