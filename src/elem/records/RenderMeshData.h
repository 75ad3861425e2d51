// A static mesh of a level or a platform, with its levels of detail.
#pragma once

#include "elem/kesh/geometry/BoundingBox.h"
#include "elem/kesh/util/Flags.h"
#include "elem/records/CellID.h"
#include "elem/records/MeshPrimitive.h"
#include "elem/records/TypeCode.h"

#include <cstdint>

namespace plim {

class FileExtent;

struct GameShaderResource;

/// Record "rdms": one level of detail.
struct RenderMeshResource {
    static constexpr TypeCode kTypeCode = typeCode("rdms");

    RelPtr<GameShaderResource> material;  ///< may be none
    MeshPrimitive geometry;               ///< has nothing to draw when its vertex count is 0

    /// Whether the material and the geometry lie in `file`.
    bool liesIn(const FileExtent& file) const;
};
static_assert(sizeof(RenderMeshResource) == 56);

struct RenderMeshLod {
    RelPtr<RenderMeshResource> mesh;
    Be<float> distance;  ///< from the eye, up to which this level is used
};
static_assert(sizeof(RenderMeshLod) == 8);

enum class RenderMeshFlag : std::uint32_t {
    ReceivesShadows = 1,
    OptionalCaster = 2,  ///< casts a shadow only while its owner says so
};
KESH_FLAGS(RenderMeshFlag);

struct RenderMeshData {
    Be<kesh::Flags<RenderMeshFlag>> flags;
    Be<kesh::BoundingBox> bounds;  ///< in model space
    Be<std::int32_t> cellCount;
    RelPtr<Be<CellID>> cells;
    Be<std::int32_t> lodCount;
    RelPtr<RenderMeshLod> lods;  ///< finest first

    /// Whether the cells and levels of detail lie inside `file`, each level's mesh a record that passes its check.
    bool liesIn(const FileExtent& file) const;
};
static_assert(sizeof(RenderMeshData) == 44);

}  // namespace plim
