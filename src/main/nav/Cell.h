// One triangle of the navigation mesh. Containment and crossing are judged in the ground plane; z is only height.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Vec.h"
#include "elem/records/NavMeshData.h"

#include <array>
#include <cstdint>

namespace game::nav {

using plim::nav::CELL_SIDE;

/// What a cell is made of. The mesh itself knows two kinds; the rest mean what the characters' masks make of them.
enum class CellType : std::uint32_t {
    Floor = 0,
    PlayerOnly = 1,  ///< the controlled child may enter
    Vertical = 2,    ///< can be crossed, but nobody stands in it
    Unsafe = 3,      ///< entered only by characters that are told to
    Restricted = 4,
    PlayerReach = 5,  ///< the controlled child may enter
};

/// A set of cell types: bit t admits type t.
using TypeMask = std::uint32_t;

constexpr TypeMask maskOf(CellType type) {
    return TypeMask{1} << static_cast<std::uint32_t>(type);
}

/// How a segment from P1 to P2 lies to a side from Q1 to Q2.
enum class Intersection {
    Collinear,
    LinesCross,  ///< beyond the ends of both
    SegmentsCross,
    LineCrossesSide,     ///< beyond the ends of the segment
    SegmentCrossesLine,  ///< beyond the ends of the side
    Parallel,
};

/// `point`, if given, gets the meeting of the two lines unless they are collinear or parallel.
Intersection findIntersection(const kesh::Vec2f& p1, const kesh::Vec2f& p2, const kesh::Vec2f& q1,
                              const kesh::Vec2f& q2, kesh::Vec2f* point);

enum class Trace { Misses, EndsInside, Leaves };

class Cell {
public:
    /// `cells` is where the mesh's cells lie, this one and its neighbours among them.
    Cell(const plim::nav::MeshData& mesh, int index, Cell* cells);

    int getIndex() const { return index; }
    CellType getType() const { return type; }
    bool isVertical() const { return type == CellType::Vertical; }
    bool isIn(TypeMask mask) const { return mask & maskOf(type); }

    /// The corner at which `side` begins.
    const kesh::Vec3f& getCorner(CELL_SIDE side) const { return corners[side]; }
    const kesh::Vec3f& getCentroid() const { return centroid; }
    /// Of the cell's plane; its sign means nothing.
    const kesh::Vec3f& getNormal() const { return normal; }
    /// The middle of a side; the centroid for `SIDE_NONE`.
    kesh::Vec3f getMidPoint(CELL_SIDE side) const;
    /// The side as a ground-plane vector. The cell lies to its right.
    kesh::Vec2f getEdge(CELL_SIDE side) const { return corners[nextSide(side)].xy() - corners[side].xy(); }

    /// Null for a wall.
    Cell* getNeighbor(CELL_SIDE side) const { return neighbors[side]; }
    /// Null when the side is blocked: a wall, or a neighbour that `mask` does not admit.
    Cell* getOpenNeighbor(CELL_SIDE side, TypeMask mask) const {
        return neighbors[side] && neighbors[side]->isIn(mask) ? neighbors[side] : nullptr;
    }
    /// `SIDE_NONE` when `neighbor` is not one.
    CELL_SIDE getSideTowards(const Cell* neighbor) const;

    /// Points on a side count as inside.
    bool isInCellColumn(const kesh::Vec2f& point) const;

    /// Follows the segment through this cell. When it leaves, `side` and `crossing` (optional) say where; `crossing`
    /// may be written in the other cases too. The side towards `ignore`, the cell it came from, is never left by.
    Trace findPathThruCell(const kesh::Vec2f& from, const kesh::Vec2f& to, CELL_SIDE& side, kesh::Vec2f* crossing,
                           const Cell* ignore = nullptr, bool onLineIsOutside = false) const;
    /// The same for a vertical cell, in which no segment ends.
    Trace findPathThruVertCell(const kesh::Vec2f& from, const kesh::Vec2f& to, CELL_SIDE& side, kesh::Vec2f* crossing,
                               const Cell* ignore) const;

    /// Draws a point that is not well inside the cell towards the centroid until it is.
    void forceToCellColumn(kesh::Vec2f* point) const;
    /// Replaces `to` by where the move from `from` ends when it slides along `side`.
    void projectPathOnCellWall(CELL_SIDE side, const kesh::Vec2f& from, kesh::Vec2f* to) const;

    /// Offers the cell to the running search at `cost`, from a neighbour or, as the search's origin, from null.
    /// True when that opened the cell or made it cheaper.
    bool queryForPath(float cost, const Cell* from);
    /// Closes the cell and offers its neighbours to the running search.
    void processNeighbors();
    /// The estimated cost of the whole route through this cell.
    float getPathEstimate() const { return search.cost + search.heuristic; }
    /// The cell from which the latest search reached this one, which is the next one on the way to its origin.
    Cell* getArrivalCell() const { return neighbors[search.arrivalSide]; }

private:
    enum class Placement { Inside, OnLine, Outside };

    /// Only meaningful while `session` is the running search's.
    struct SearchState {
        std::uint32_t session = 0;
        bool open = false;
        CELL_SIDE arrivalSide = plim::nav::SIDE_NONE;
        float cost = 0.0f;
        float heuristic = 0.0f;
    };

    Placement classify(const kesh::Vec2f& point, CELL_SIDE side) const;
    Intersection intersectSide(const kesh::Vec2f& from, const kesh::Vec2f& to, CELL_SIDE side,
                               kesh::Vec2f* point) const;
    float getStepCost(CELL_SIDE entry, CELL_SIDE exit) const;

    std::array<kesh::Vec3f, 3> corners;
    std::array<Cell*, 3> neighbors;
    int index;
    CellType type;
    kesh::Vec3f centroid;
    kesh::Vec3f normal;
    /// Entry k is the distance between the midpoints of the two sides other than side k.
    std::array<float, 3> midPointDistances;
    SearchState search;
};

/// The height of the cell's plane over `point`; that of its centroid if the cell is upright or has no area.
float getHeightOnCellPlane(const Cell* cell, const kesh::Vec2f& point);
float getCellDistanceSquared(const Cell* cell, const kesh::Vec3f& point);
/// Where to steer to cross `side`: its middle, or a little towards the floor where only one of its cells is floor.
kesh::Vec3f getSafeEntryPoint(const Cell* cell, CELL_SIDE side);

void debugDisplayCell(const Cell* cell, const kesh::Color4f& openColor, const kesh::Color4f& wallColor);

}  // namespace game::nav
