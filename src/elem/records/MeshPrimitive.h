// Stored geometry: one batch of plain vertices, a display list over vertex arrays, or a skinned mesh.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Vec.h"
#include "elem/records/Fields.h"
#include "platform/gx/Draw.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace plim {

class FileExtent;

enum class PrimType : std::int32_t {
    Points = 0,
    PointList = 1,  ///< drawn like `Points`
    Lines = 2,
    LineStrip = 3,
    Triangles = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

enum class VertexType : std::int32_t {
    Verbose = 0,    ///< `VerboseVertex`
    FastSkin = 1,   ///< `SkinVertex`; it has no colour
    SkinPoint = 2,  ///< `PtSkinVertex`
    Particle = 3,   ///< always sent directly
};

struct VerboseVertex {
    Be<kesh::Vec3f> position;
    Be<kesh::Vec3f> normal;
    kesh::Color4b color;
    Be<kesh::Vec2f> uv0;
    Be<kesh::Vec2f> uv1;
};
static_assert(sizeof(VerboseVertex) == 44);

struct PtSkinVertex {
    Be<kesh::Vec3f> position;
    std::uint8_t positionPadding[4];
    Be<kesh::Vec3f> normal;
    std::uint8_t normalPadding[4];
    Be<kesh::Vec2f> uv0;
    Be<kesh::Vec2f> uv1;
};
static_assert(sizeof(PtSkinVertex) == 48);

/// One batch. The record does not say which of the three kinds it is; whoever draws it knows. A rigid mesh is drawn
/// from its display list, unless it is plain.
struct MeshPrimitive {
    Be<PrimType> primType;        ///< plain geometry only
    Be<std::int32_t> indexCount;  ///< of a display list: its size in bytes
    RelPtr<void> indices;         ///< 16-bit indices, or a `DisplayList`
    Be<std::int32_t> vertexCount;
    Be<VertexType> vertexType;
    RelPtr<void> vertices;  ///< vertices, a `GameCubeDisplayList` or a `SkHeader`
    /// Added to the positions of a display list or a skin. The fourth value is a scale that has no effect.
    Be<kesh::Vec4f> offsetScale;
    Be<kesh::Vec3f> centerOfInterest;  ///< in model space

    /// Whether the mesh has plain vertices and nothing that its display list would draw, so that it may be drawn from
    /// the vertices, or changed in place, without leaving its file.
    bool isPlain() const;
    /// Whether what a draw of the rigid mesh reads lies in `file`: its display list and the array elements that the
    /// list selects, and the indices and vertices of a plain mesh.
    bool liesIn(const FileExtent& file) const;
};
static_assert(sizeof(MeshPrimitive) == 52);

/// The head of a display list of one draw command. The vertices follow it.
struct DisplayList {
    std::uint8_t padding;
    platform::gx::Primitive command;
    Be<std::uint16_t> vertexCount;
};
static_assert(sizeof(DisplayList) == 4);

/// A vertex of a rigid display list: an index into each array.
struct DisplayListVertex {
    Be<std::uint16_t> position, normal, color, uv0, uv1;
};
static_assert(sizeof(DisplayListVertex) == 10);

struct SkinDisplayListVertex {
    Be<std::uint16_t> position, normal, uv0, uv1;
};
static_assert(sizeof(SkinDisplayListVertex) == 8);

enum class PositionFormat : std::uint8_t { Float = 0, Fixed16 = 1, Fixed8 = 2 };
enum class UVFormat : std::uint8_t { Float = 0, Fixed16 = 1 };

inline constexpr int kPositionFractionBits = 10;
inline constexpr int kNormalFractionBits = 6;
inline constexpr int kUVFractionBits = 12;

using PackedNormal = std::array<std::int8_t, 3>;

/// The arrays that a rigid display list indexes.
struct GameCubeDisplayList {
    RelPtr<void> positions;
    RelPtr<PackedNormal> normals;
    RelPtr<kesh::Color4b> colors;
    RelPtr<void> uv0;
    RelPtr<void> uv1;
    PositionFormat positionFormat;
    UVFormat uv0Format;
    UVFormat uv1Format;
    std::uint8_t padding;

    /// Whether the display list's vertices can be read: the three formats are known.
    bool hasKnownFormats() const;
};
static_assert(sizeof(GameCubeDisplayList) == 24);

/// The highest index in each of the `Columns` columns of a display list's draws; none when they draw no vertex.
template <int Columns>
std::optional<std::array<int, Columns>> highestListIndices(const void* list, std::size_t size) {
    std::optional<std::array<int, Columns>> highest;
    platform::gx::forEachListCommand(list, size, Columns, [&](const platform::gx::ListCommand& draw) {
        for (int vertex = 0; vertex < draw.count; ++vertex) {
            auto& columns = highest ? *highest : highest.emplace();
            for (int column = 0; column < Columns; ++column)
                columns[column] = std::max<int>(columns[column], draw.indices[vertex * Columns + column]);
        }
        return true;
    });
    return highest;
}

}  // namespace plim
