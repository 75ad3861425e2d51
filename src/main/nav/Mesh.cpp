/*
 * Holds the level's cells and answers what is asked of them: which cell lies at a point, where a
 * move ends, whether a straight line is free, and which cells lead to a goal. Moves and line tests
 * advance in the same way: findPathThruCell tells how a segment passes through a cell, and
 * getOpenNeighbor gives the cell behind the side it leaves by, or null where that side is blocked.
 * Route searches keep their open list in the static Heap and their links in the cells. setup must
 * come first, since the queries read the cells it builds.
 */
#include "main/nav/Mesh.h"

#include "elem/kesh/geometry/Collision.h"
#include "elem/kesh/util/Debug.h"
#include "main/nav/Heap.h"
#include "main/nav/Path.h"

#include <algorithm>
#include <cfloat>
#include <limits>
#include <utility>

namespace game::nav {

using kesh::Color4f;
using kesh::Vec2f;
using kesh::Vec3f;
using plim::nav::kCellSides;

namespace {

bool isSound(const plim::nav::CellData& cell, const plim::nav::MeshData& mesh) {
    const auto isVertex = [&](unsigned index) { return index < mesh.vertexCount; };
    const auto isNeighbour = [&](int index) {
        return index >= cell.kWall && std::cmp_less(index, mesh.cellCount.get());
    };
    return cell.type < cell.kTypeCount && std::ranges::all_of(cell.corners, isVertex) &&
           std::ranges::all_of(cell.neighbours, isNeighbour);
}

bool canStandIn(const Cell& cell, TypeMask mask) {
    return cell.isIn(mask) && !cell.isVertical();
}

Cell* findNearestCentroid(const Vec3f& point, TypeMask mask) {
    Cell* nearest = nullptr;
    float nearestDistance = FLT_MAX;
    for (Cell& cell : Mesh::getCells()) {
        const float distance = distanceSquared(point, cell.getCentroid());
        if (canStandIn(cell, mask) && distance < nearestDistance) {
            nearest = &cell;
            nearestDistance = distance;
        }
    }
    return nearest;
}

/// Whether a body that leaves `cell` through `side` at `crossing` brushes a blocked side at either end of it.
bool clipsCorner(const Cell& cell, CELL_SIDE side, const Vec2f& crossing, float radius, TypeMask mask) {
    const auto clips = [&](CELL_SIDE adjoining, const Vec3f& corner) {
        // With a radius of 0 this is false even at the corner itself, so testCollision stops only
        // at the side crossed. With 0.5, a crossing 0.3 away from the corner of a blocked side
        // clips, as 0.09 is below 0.25.
        return !cell.getOpenNeighbor(adjoining, mask) && distanceSquared(crossing, corner.xy()) < radius * radius;
    };
    const CELL_SIDE following = nextSide(side);
    return clips(following, cell.getCorner(following)) || clips(nextSide(following), cell.getCorner(side));
}

/// Where a straight walk over the mesh stopped.
struct WalkEnd {
    Trace trace = Trace::Misses;  ///< `Leaves` when `side` of `cell` stopped it, at `crossing`
    Cell* cell = nullptr;
    CELL_SIDE side = plim::nav::SIDE_NONE;
    Vec2f crossing;
};

WalkEnd walkStraight(Cell* start, const Vec2f& from, const Vec2f& to, float radius, TypeMask mask) {
    WalkEnd end{.cell = start};
    const Cell* previous = nullptr;
    // A straight line visits no cell twice, so a longer walk is going round in circles.
    for (std::size_t steps = start ? Mesh::getCells().size() : 0; steps > 0; --steps) {
        end.trace = end.cell->findPathThruCell(from, to, end.side, &end.crossing, previous);
        if (end.trace != Trace::Leaves)
            return end;
        Cell* next = end.cell->getOpenNeighbor(end.side, mask);
        // Both stops return with the trace still at Leaves, so callers see a clipped corner just
        // like a blocked side.
        if (!next || clipsCorner(*end.cell, end.side, end.crossing, radius, mask))
            return end;
        previous = std::exchange(end.cell, next);
    }
    // Reached for a null start or when the steps run out. The default trace is Misses, which
    // callers take as neither an arrival nor a collision.
    return {};
}

/// The height of the segment over a point of its ground track, measured along the track's longer axis.
float heightOnSegment(const Vec3f& from, const Vec3f& to, const Vec2f& point) {
    const Vec3f span = to - from;
    // Dividing by the larger span avoids a zero divisor; when both are 0, the height is that of
    // `from`. From (0, 0, 0) to (4, 2, 8), a point at x 1 gives 1 * 8 / 4 = 2.
    if (std::abs(span.x) > std::abs(span.y))
        return from.z + (point.x - from.x) * span.z / span.x;
    return span.y != 0.0f ? from.z + (point.y - from.y) * span.z / span.y : from.z;
}

/// Searches backwards, so that afterwards each cell of the route knows the next one towards `goal`.
bool searchFromGoal(Cell* goal, const Cell* start, const Vec3f& startPoint, TypeMask allowed) {
    // The search runs from the goal, so its estimates measure to the start.
    Heap::newSession(startPoint, allowed);
    goal->queryForPath(0.0f, nullptr);
    Node top;
    while (Heap::popTop(top) && top.cell != start)
        top.cell->processNeighbors();
    Heap::clear();
    // When the list runs dry, popTop leaves `top` at the cell taken last, which was not the start,
    // so this is false.
    return top.cell == start;
}

/// The colours of open sides and of walls.
std::pair<Color4f, Color4f> debugColors(CellType type) {
    switch (type) {
    case CellType::PlayerOnly: return {Color4f::CYAN, Color4f::BLUE};
    case CellType::Vertical: return {Color4f::ORANGE, Color4f::DARKGREY};
    case CellType::Unsafe: return {Color4f::LIGHTGREY, Color4f::MAGENTA};
    case CellType::Restricted: return {{0.1f, 0.9f, 0.9f, 1.0f}, {0.1f, 0.1f, 0.9f, 1.0f}};
    case CellType::PlayerReach: return {{0.8f, 0.7f, 0.6f, 1.0f}, {0.9f, 0.1f, 0.9f, 1.0f}};
    default: return {Color4f::GREEN, Color4f::RED};
    }
}

}  // namespace

kesh::DebugOption dbg_showNavMesh("navigation/show navigation mesh", 0, 0, 2);

void Mesh::setup(const plim::nav::MeshData* data) {
    const unsigned count = data->cellCount;
    // This bound keeps every index within the std::int16_t in which Path stores it.
    if (count > std::numeric_limits<std::int16_t>::max())
        kesh::die("The navigation mesh has too many cells: %u", count);

    s_cells.clear();
    // Each cell is handed s_cells.data() as it is built. Reserving the full count first keeps that
    // address the same for all of them.
    s_cells.reserve(count);
    for (unsigned index = 0; index < count; ++index) {
        if (!isSound(data->cells[index], *data))
            kesh::die("Cell %u of the navigation mesh appears to be corrupted", index);
        s_cells.emplace_back(*data, index, s_cells.data());
    }
}

Cell* Mesh::findNearestCell(const Vec3f& point, TypeMask mask) {
    CellSearch search;
    search.start(point, mask, FLT_MAX);
    search.searchSomeCells(s_cells.size());
    // The search finds only cells whose column holds the point; beside the mesh, the centroid
    // decides.
    return search.getCell() ? search.getCell() : findNearestCentroid(point, mask);
}

Cell* Mesh::findNextCell(Cell* start, Vec2f from, Vec2f* to, TypeMask mask) {
    constexpr int kMaxTraces = 99;
    if (!start)
        return nullptr;

    Cell* cell = start;
    // This remains at `start` or the last non-vertical cell entered while `cell` crosses vertical
    // ones.
    Cell* standingIn = start;
    const Cell* previous = nullptr;
    bool slid = false;
    for (int traces = 0; from != *to; ++traces) {
        if (traces == kMaxTraces)
            return nullptr;
        CELL_SIDE side;
        Vec2f crossing;
        const Trace trace = cell->findPathThruCell(from, *to, side, &crossing, previous);
        if (trace == Trace::EndsInside)
            break;
        if (trace == Trace::Misses) {
            cell->forceToCellColumn(&from);
            continue;
        }

        from = crossing;
        if (Cell* next = cell->getOpenNeighbor(side, mask)) {
            if (!next->isVertical())
                standingIn = next;
            previous = std::exchange(cell, next);
            slid = false;
        } else {
            cell->projectPathOnCellWall(side, from, to);
            // A second blocked side with no cell entered in between ends the move, as in a corner
            // where each wall would deflect it into the other.
            if (std::exchange(slid, true))
                break;
        }
    }
    return standingIn;
}

Cell* Mesh::testDirectMove(Cell* start, const Vec2f& from, const Vec2f& to, float radius, TypeMask mask) {
    const WalkEnd end = walkStraight(start, from, to, radius, mask);
    return end.trace == Trace::EndsInside ? end.cell : nullptr;
}

bool Mesh::testCollision(Cell* start, const Vec3f& from, const Vec3f& to, TypeMask mask,
                         kesh::CollisionResult* result) {
    const WalkEnd end = walkStraight(start, from.xy(), to.xy(), 0.0f, mask);
    if (end.trace != Trace::Leaves)
        return false;
    if (result) {
        // A quarter turn of the edge gives the normal: an edge of (0, 2) becomes (1, 0, 0).
        const Vec2f wall = end.cell->getEdge(end.side);
        *result = {.point = Vec3f(end.crossing, heightOnSegment(from, to, end.crossing)),
                   .normal = Vec3f(wall.y, -wall.x, 0.0f).normalized()};
    }
    return true;
}

bool Mesh::buildPath(Path* path, Cell* start, const Vec3f& startPoint, Cell* goal, const Vec3f& goalPoint,
                     TypeMask allowed, TypeMask goalMask) {
    if (!path || !start || !goal || !goal->isIn(goalMask) || !searchFromGoal(goal, start, startPoint, allowed))
        return false;

    path->last = -1;
    // Since the search ran from the goal, the arrival links lead from the start to it. Cells 4, 7
    // and 9 give last = 2; a route of 80 cells or more stops with last = 79.
    for (const Cell* cell = start; cell && path->last + 1 < Path::kMaxCells;) {
        path->cells[++path->last] = static_cast<std::int16_t>(cell->getIndex());
        cell = cell == goal ? nullptr : cell->getArrivalCell();
    }
    path->goal = goalPoint;
    path->current = 0;
    return true;
}

void Mesh::debugDisplay(const Vec3f& center, float minDistance, float maxDistance) {
    for (const Cell& cell : s_cells) {
        const auto isInRange = [&](CELL_SIDE side) {
            const float distance = distanceSquared(cell.getCorner(side), center);
            return distance > minDistance * minDistance && distance < maxDistance * maxDistance;
        };
        if (std::ranges::all_of(kCellSides, isInRange)) {
            const auto [openColor, wallColor] = debugColors(cell.getType());
            debugDisplayCell(&cell, openColor, wallColor);
        }
    }
}

void CellSearch::start(const Vec3f& newPoint, TypeMask newMask, float maxHeightDifference) {
    nextIndex = 0;
    bestCell = nullptr;
    bestHeightDifference = maxHeightDifference;
    point = newPoint;
    mask = newMask;
}

void CellSearch::searchSomeCells(unsigned count) {
    // While idle, nextIndex is -1 and must not reach the subscript below.
    if (isIdle())
        return;
    const std::span<Cell> cells = Mesh::getCells();
    // nextIndex carries over between calls: with 250 cells and a count of 100, three calls take
    // 100, 100 and 50, and isFinished is then true.
    for (; count > 0 && nextIndex < std::ssize(cells); --count) {
        Cell& cell = cells[nextIndex++];
        const float heightDifference = std::abs(point.z - cell.getCentroid().z);
        // The bound starts at the caller's limit and shrinks with each hit, so one comparison
        // covers both. Equal heights keep the earlier cell.
        if (heightDifference < bestHeightDifference && canStandIn(cell, mask) && cell.isInCellColumn(point.xy())) {
            bestCell = &cell;
            bestHeightDifference = heightDifference;
        }
    }
}

}  // namespace game::nav
