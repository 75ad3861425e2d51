// The navigation mesh as it lies in a level: triangles over the walkable surfaces, each knowing its neighbours.
#pragma once

#include "elem/kesh/math/Vec.h"
#include "elem/records/Fields.h"

#include <array>
#include <cstdint>

namespace plim::nav {

/// Side k runs from corner k to the next corner, and neighbour k lies across it.
enum CELL_SIDE : int { SIDE_01, SIDE_12, SIDE_20, SIDE_NONE };

inline constexpr std::array kCellSides = {SIDE_01, SIDE_12, SIDE_20};

/// The side that begins at the corner where `side` ends.
constexpr CELL_SIDE nextSide(CELL_SIDE side) {
    return static_cast<CELL_SIDE>((side + 1) % 3);
}

struct CellData {
    static constexpr std::int16_t kWall = -1;
    static constexpr std::uint32_t kTypeCount = 32;

    std::array<Be<std::uint16_t>, 3> corners;    ///< vertex indices, clockwise seen from above
    std::array<Be<std::int16_t>, 3> neighbours;  ///< cell indices, or `kWall`
    Be<std::uint32_t> type;
};
static_assert(sizeof(CellData) == 16);

struct MeshData {
    Be<std::uint32_t> vertexCount;
    RelPtr<const Be<kesh::Vec3f>> vertices;  ///< world space
    Be<std::uint32_t> cellCount;
    RelPtr<const CellData> cells;
};
static_assert(sizeof(MeshData) == 16);

}  // namespace plim::nav
