// Record "levl": the cells, portals and static meshes of a level, with its collision, logic and navigation.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Vec.h"
#include "elem/kesh/util/Flags.h"
#include "elem/records/CellID.h"
#include "elem/records/Fields.h"
#include "elem/records/NavMeshData.h"
#include "elem/records/TypeCode.h"

#include <cstdint>

namespace plim {

class FileExtent;

struct CollisionSectionResource;
struct NodeGraphResource;
struct RenderMeshData;

/// Linear fog, as a level or a field hands it to the renderer. It is never stored.
struct FogInfo {
    int kind = 0;  ///< has no effect
    float start = 0;
    float end = 0;  ///< 0 for no fog
    kesh::Color4f color{0, 0, 0, 1};
};

struct CellData {
    RelPtr<const char> name;
    Be<std::uint32_t> flags;
    Be<float> value;
    std::uint8_t unused12[12];
    Be<kesh::Color4f> color;  ///< of an empty sky cell: what the frame is cleared to
    std::uint8_t unused40[20];
    Be<std::int32_t> lightCount;
    RelPtr<const Be<std::uint16_t>> lights;  ///< the indices of the light nodes that reach the cell
};
static_assert(sizeof(CellData) == 68);

enum class PortalFlag : std::uint32_t {
    ConstantAlpha = 1,  ///< its colour is a fixed tint, not a fade with distance
    FadedIntoB = 2,     ///< shows its colour when seen from cell A
    FadedIntoA = 4,
    AntiPortal = 8,  ///< leads nowhere, and hides what lies behind it in either cell
    Closed = 32,     ///< cannot be seen through
};
KESH_FLAGS(PortalFlag);

struct PortalData {
    static constexpr int kMinVertices = 3, kMaxVertices = 16;

    Be<CellID> cellA;
    Be<CellID> cellB;
    Be<std::int32_t> vertexCount;
    RelPtr<const Be<kesh::Vec3f>> vertices;  ///< a convex polygon, counter-clockwise seen from cell A
    Be<kesh::Flags<PortalFlag>> flags;
    Be<kesh::Color4f> color;
    Be<float> fadeStart;  ///< the distance from the eye at which the colour begins to show
    Be<float> fadeEnd;    ///< from here on it is opaque, and the cell behind it is not drawn
};
static_assert(sizeof(PortalData) == 40);

struct LevelResource {
    static constexpr TypeCode kTypeCode = typeCode("levl");
    /// World units to one unit of `skyPoint`.
    static constexpr float kSkyPointScale = 0.01f;

    RelPtr<const CollisionSectionResource> collision;  ///< may be none
    RelPtr<NodeGraphResource> nodeGraph;
    nav::MeshData navigation;
    Be<kesh::Vec3f> skyPoint;  ///< from where the sky cell is seen
    std::uint8_t unused[2];
    Be<CellID> skyCell;
    Be<std::int32_t> cellCount;
    RelPtr<const CellData> cells;
    Be<std::int32_t> portalCount;
    RelPtr<const PortalData> portals;
    Be<std::int32_t> meshCount;
    RelPtr<RenderMeshData> meshes;

    /// Whether the level's collision, graph, navigation, cells, portals and meshes lie inside `file`; checked when
    /// the file is loaded.
    bool liesIn(const FileExtent& file) const;
};
static_assert(sizeof(LevelResource) == 64);

}  // namespace plim
