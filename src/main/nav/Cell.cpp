/*
 * Builds navigation triangles from mesh data, traces ground-plane segments through them and does
 * each cell's part in a route search. Tracing combines classify(), which places a point relative
 * to a side, with findIntersection(); the methods that pull points into a cell or measure the
 * distance to it build on those traces. A search shares its session, goal and allowed types
 * through Heap: queryForPath() opens a cell or makes it cheaper, and processNeighbors() closes it
 * and offers its neighbours at the cost of walking between side midpoints.
 */
#include "main/nav/Cell.h"

#include "elem/gorel/DebugLines.h"
#include "main/nav/Heap.h"

#include <algorithm>
#include <cfloat>

namespace game::nav {

using kesh::Vec2f;
using kesh::Vec3f;
using enum CELL_SIDE;
using plim::nav::kCellSides;

namespace {

/// What a crossing point holds until a trace writes it.
constexpr Vec2f kNoCrossing{FLT_MAX, FLT_MAX};

bool isFraction(float t) {
    return t >= 0.0f && t <= 1.0f;
}

bool crossesSide(Intersection intersection) {
    return intersection == Intersection::SegmentsCross || intersection == Intersection::LineCrossesSide;
}

// The largest difference along one axis, which never exceeds the straight line: an offset of (3,
// 4, 0) gives 4, not 5.
float chebyshevDistance(const Vec3f& a, const Vec3f& b) {
    const Vec3f offset = componentAbs(a - b);
    return std::max({offset.x, offset.y, offset.z});
}

}  // namespace

Intersection findIntersection(const Vec2f& p1, const Vec2f& p2, const Vec2f& q1, const Vec2f& q2, Vec2f* point) {
    const Vec2f segment = p2 - p1;
    const Vec2f side = q2 - q1;
    const Vec2f offset = p1 - q1;
    const float denominator = cross(segment, side);
    // Zero also for a segment of no length, which therefore never counts as crossing a side.
    if (denominator == 0.0f)
        return cross(side, offset) == 0.0f ? Intersection::Collinear : Intersection::Parallel;

    // Both values are fractions of the way along. For (0,0)-(2,0) against (1,-1)-(1,1) the
    // denominator is 4 and both come to 2 / 4 = 0.5, so the segments cross at (1,0).
    const float alongSegment = cross(side, offset) / denominator;
    const float alongSide = cross(segment, offset) / denominator;
    if (point)
        *point = p1 + segment * alongSegment;
    if (isFraction(alongSide))
        return isFraction(alongSegment) ? Intersection::SegmentsCross : Intersection::LineCrossesSide;
    return isFraction(alongSegment) ? Intersection::SegmentCrossesLine : Intersection::LinesCross;
}

Cell::Cell(const plim::nav::MeshData& mesh, int index, Cell* cells) : index(index) {
    const plim::nav::CellData& data = mesh.cells[index];
    type = static_cast<CellType>(data.type.get());
    for (const CELL_SIDE side : kCellSides) {
        corners[side] = mesh.vertices[data.corners[side]];
        // Only the address is taken, so the neighbour need not be constructed yet, but the cells
        // must not move afterwards.
        neighbors[side] = data.neighbours[side] == data.kWall ? nullptr : cells + data.neighbours[side];
    }
    centroid = (corners[0] + corners[1] + corners[2]) / 3.0f;
    normal = cross(corners[0] - corners[2], corners[1] - corners[2]).normalized();
    // Needs the corners filled in above, since getMidPoint() reads them.
    for (const CELL_SIDE side : kCellSides)
        midPointDistances[side] = distance(getMidPoint(nextSide(side)), getMidPoint(nextSide(nextSide(side))));
}

Vec3f Cell::getMidPoint(CELL_SIDE side) const {
    return side == SIDE_NONE ? centroid : (corners[side] + corners[nextSide(side)]) * 0.5f;
}

CELL_SIDE Cell::getSideTowards(const Cell* neighbor) const {
    return static_cast<CELL_SIDE>(std::ranges::find(neighbors, neighbor) - neighbors.begin());
}

Cell::Placement Cell::classify(const Vec2f& point, CELL_SIDE side) const {
    constexpr float kLineBand = 0.01f;
    // This is the distance from the line times the side's length, so the band narrows on long
    // sides: at length 2 it reaches 0.005 to either side.
    const float inwards = cross(point - corners[side].xy(), getEdge(side));
    if (inwards > kLineBand)
        return Placement::Inside;
    return inwards < -kLineBand ? Placement::Outside : Placement::OnLine;
}

Intersection Cell::intersectSide(const Vec2f& from, const Vec2f& to, CELL_SIDE side, Vec2f* point) const {
    return findIntersection(from, to, corners[side].xy(), corners[nextSide(side)].xy(), point);
}

bool Cell::isInCellColumn(const Vec2f& point) const {
    return std::ranges::none_of(kCellSides,
                                [&](CELL_SIDE side) { return classify(point, side) == Placement::Outside; });
}

Trace Cell::findPathThruCell(const Vec2f& from, const Vec2f& to, CELL_SIDE& side, Vec2f* crossing, const Cell* ignore,
                             bool onLineIsOutside) const {
    if (isVertical())
        return findPathThruVertCell(from, to, side, crossing, ignore);

    const auto endsInside = [&](CELL_SIDE candidate) {
        const Placement placement = classify(to, candidate);
        return placement == Placement::Inside || (placement == Placement::OnLine && !onLineIsOutside);
    };
    // The end is inside the cell only when all three sides agree; the side towards ignore counts
    // as agreeing without a test.
    int insideCount = 0;
    CELL_SIDE grazedSide = SIDE_NONE;
    for (const CELL_SIDE candidate : kCellSides) {
        if ((ignore && neighbors[candidate] == ignore) || endsInside(candidate)) {
            ++insideCount;
        } else if (classify(from, candidate) != Placement::Outside) {
            // A crossing just past the segment's end is accepted too: with onLineIsOutside, an end
            // within the band may stop short of the side it counts as beyond.
            const Intersection intersection = intersectSide(from, to, candidate, crossing);
            if (crossesSide(intersection)) {
                side = candidate;
                return Trace::Leaves;
            }
            if (intersection == Intersection::SegmentCrossesLine)
                grazedSide = candidate;
        }
    }

    // Rounding can make a segment that leaves at a corner miss the one side that it ends beyond.
    if (insideCount == 2 && grazedSide != SIDE_NONE) {
        side = grazedSide;
        return Trace::Leaves;
    }
    return insideCount == 3 ? Trace::EndsInside : Trace::Misses;
}

Trace Cell::findPathThruVertCell(const Vec2f& from, const Vec2f& to, CELL_SIDE& side, Vec2f* crossing,
                                 const Cell* ignore) const {
    // The end is not tested for containment, so the first crossed side in the order of kCellSides
    // wins.
    for (const CELL_SIDE candidate : kCellSides) {
        if (!(ignore && neighbors[candidate] == ignore) && crossesSide(intersectSide(from, to, candidate, crossing))) {
            side = candidate;
            return Trace::Leaves;
        }
    }
    return Trace::Misses;
}

void Cell::forceToCellColumn(Vec2f* point) const {
    constexpr float kShareOfWayToSide = 0.95f;
    CELL_SIDE side;
    Vec2f crossing = kNoCrossing;
    // Points on a side are drawn in too. A trace that misses may still have written a crossing, so
    // the sentinel, not the result, tells whether there is one.
    if (findPathThruCell(centroid.xy(), *point, side, &crossing, nullptr, true) == Trace::EndsInside)
        return;
    *point = crossing == kNoCrossing ? centroid.xy() : lerp(kShareOfWayToSide, centroid.xy(), crossing);
}

void Cell::projectPathOnCellWall(CELL_SIDE side, const Vec2f& from, Vec2f* to) const {
    constexpr float kWallClearance = 0.05f;
    // Only the part of the move along the side is kept: for a side running towards +x, a move from
    // (0,-1) to (3,2) becomes (3,-1), and the clearance, applied to the cell's right-hand inside,
    // makes it (3,-1.05).
    const Vec2f along = getEdge(side).normalized();
    *to = from + along * dot(*to - from, along);
    forceToCellColumn(to);
    *to += Vec2f(along.y, -along.x) * kWallClearance;
}

bool Cell::queryForPath(float cost, const Cell* from) {
    const CELL_SIDE arrivalSide = from ? std::min(getSideTowards(from), SIDE_20) : SIDE_NONE;
    // The session number spares clearing all cells between searches: a state from an older session
    // counts as untouched.
    if (search.session != Heap::getSessionID()) {
        search = {.session = Heap::getSessionID()};
        // The origin keeps cost 0 and stays not open, so later offers to it in this session are
        // refused.
        if (from)
            search = {search.session, true, arrivalSide, cost, chebyshevDistance(Heap::getGoal(), centroid)};
        Heap::add(this);
        return true;
    }
    if (!search.open || !(cost + search.heuristic < getPathEstimate()))
        return false;
    search.cost = cost;
    search.arrivalSide = arrivalSide;
    Heap::adjust(this);
    return true;
}

float Cell::getStepCost(CELL_SIDE entry, CELL_SIDE exit) const {
    if (entry == SIDE_NONE || entry == exit)
        return 0.0f;
    // Picks the entry of the side that is neither entry nor exit: 0 to 1 reads entry 2, and 0 to 2
    // reads entry 1.
    return midPointDistances[nextSide(entry) == exit ? nextSide(exit) : nextSide(entry)];
}

void Cell::processNeighbors() {
    if (search.session != Heap::getSessionID())
        return;
    // Closed before the neighbours are offered, so the cell cannot be made cheaper again in this
    // session.
    search.open = false;
    for (const CELL_SIDE side : kCellSides) {
        if (Cell* neighbor = getOpenNeighbor(side, Heap::getAllowedAttributes()))
            neighbor->queryForPath(search.cost + getStepCost(search.arrivalSide, side), this);
    }
}

float getHeightOnCellPlane(const Cell* cell, const Vec2f& point) {
    const Vec3f& normal = cell->getNormal();
    // Solves the plane equation for z: normal (0.6, 0, 0.8) and centroid (0, 0, 1) give -1.6 / 0.8
    // = -2 over (4, 0).
    return normal.z == 0.0f ? cell->getCentroid().z : dot(cell->getCentroid() - Vec3f(point, 0.0f), normal) / normal.z;
}

float getCellDistanceSquared(const Cell* cell, const Vec3f& point) {
    if (cell->isVertical())
        return distanceSquared(point, cell->getCentroid());
    CELL_SIDE side;
    Vec2f crossing;
    // Beyond a side, the distance is measured to where the line from the centroid leaves the cell,
    // not to the foot of a perpendicular.
    const bool beyondSide =
        cell->findPathThruCell(cell->getCentroid().xy(), point.xy(), side, &crossing) == Trace::Leaves;
    const Vec2f nearest = beyondSide ? crossing : point.xy();
    return distanceSquared(point, Vec3f(nearest, getHeightOnCellPlane(cell, nearest)));
}

Vec3f getSafeEntryPoint(const Cell* cell, CELL_SIDE side) {
    constexpr float kShareOfWayToCentroid = 0.1f;
    const Vec3f midPoint = cell->getMidPoint(side);
    if (side == SIDE_NONE)
        return midPoint;
    const Cell* floorAcross = cell->getOpenNeighbor(side, maskOf(CellType::Floor));
    const bool isFloor = cell->getType() == CellType::Floor;
    // Equal when both cells are floor or neither is. A floor cell at a wall has no floor across,
    // so its point is drawn a tenth of the way to its own centroid.
    if (isFloor == (floorAcross != nullptr))
        return midPoint;
    return lerp(kShareOfWayToCentroid, midPoint, (isFloor ? cell : floorAcross)->getCentroid());
}

void debugDisplayCell(const Cell* cell, const kesh::Color4f& openColor, const kesh::Color4f& wallColor) {
    for (const CELL_SIDE side : kCellSides) {
        const kesh::Color4f& color = cell->getNeighbor(side) ? openColor : wallColor;
        gorel::queueDebugLine(cell->getCorner(side), cell->getCorner(nextSide(side)), color, 1);
    }
}

}  // namespace game::nav
