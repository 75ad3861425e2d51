/*
 * Turns loose convex polygons into triangular cells that share vertices and know their neighbours.
 * writeNavMesh checks each polygon and cuts it into a fan, and the builder welds the corners and
 * joins the sides of each cell as it arrives. Vertices and cells refer to each other by index, so
 * the arrays are copied into the record only once all polygons are in.
 */
#include "mkdisc/NavMeshWriter.h"

#include <cmath>
#include <limits>
#include <map>

namespace mkdisc {

using plim::nav::CELL_SIDE;
using plim::nav::CellData;

namespace {

constexpr float kWeldStepsPerUnit = 1000.0f;
// Cell indices travel as int16_t, so this bounds the cells; the vertices are held to the same
// limit.
constexpr std::size_t kMaxIndex = std::numeric_limits<std::int16_t>::max();

class NavMeshBuilder {
public:
    void addCell(std::array<kesh::Vec3f, 3> corners, std::uint32_t type) {
        // Cells are stored clockwise seen from above. Corners (0,0), (1,0), (0,1) give a cross
        // product of 1 and become (0,0), (0,1), (1,0).
        const bool counterClockwise = cross(corners[1] - corners[0], corners[2] - corners[0]).z > 0.0f;
        if (counterClockwise)
            std::swap(corners[1], corners[2]);
        cells.push_back({{weld(corners[0]), weld(corners[1]), weld(corners[2])},
                         {CellData::kWall, CellData::kWall, CellData::kWall},
                         type});
        // This has to come before the cast to int16_t below. One cell adds at most three vertices,
        // so the 16-bit indices from weld cannot wrap before the check.
        if (cells.size() > kMaxIndex || vertices.size() > kMaxIndex)
            fail("the navigation mesh is too large");
        for (const CELL_SIDE side : plim::nav::kCellSides)
            join(static_cast<std::int16_t>(cells.size() - 1), side);
    }

    std::vector<kesh::Vec3f> vertices;
    std::vector<CellData> cells;

private:
    struct Side {
        std::int16_t cell;
        CELL_SIDE side;
    };

    // Points match when their rounded steps do: 1.2341 and 1.2344 both give 1234 and share one
    // vertex, which keeps the coordinates of the first.
    std::uint16_t weld(const kesh::Vec3f& point) {
        const kesh::Vec3f steps = point * kWeldStepsPerUnit;
        const auto [entry, isNew] =
            vertexAt.try_emplace({std::lround(steps.x), std::lround(steps.y), std::lround(steps.z)}, vertices.size());
        if (isNew)
            vertices.push_back(point);
        return entry->second;
    }

    // The first cell on a side only registers it; the second finds that entry and links both ways.
    // Sides nobody else claims stay walls.
    void join(std::int16_t cell, CELL_SIDE side) {
        const std::uint16_t from = cells[cell].corners[side];
        const std::uint16_t to = cells[cell].corners[nextSide(side)];
        // The ends are sorted, so a side running from 7 to 4 meets one running from 4 to 7.
        const auto [entry, isNew] = firstSideBetween.try_emplace(std::minmax(from, to), Side{cell, side});
        if (isNew)
            return;
        const Side other = entry->second;
        // Meeting the same cell means two of its corners were welded together, as in 5, 5, 8. A
        // neighbour already set means a third cell claims the side.
        if (other.cell == cell || cells[other.cell].neighbours[other.side] != CellData::kWall) {
            const kesh::Vec3f& corner = vertices[from];
            fail("navigation cells collapse or overlap at ", corner.x, ", ", corner.y, ", ", corner.z);
        }
        cells[other.cell].neighbours[other.side] = cell;
        cells[cell].neighbours[side] = other.cell;
    }

    std::map<std::array<long, 3>, std::uint16_t> vertexAt;
    std::map<std::pair<std::uint16_t, std::uint16_t>, Side> firstSideBetween;
};

/// A fan whose cells turn both ways folds over itself, and its cells would overlap.
void checkFan(const std::vector<kesh::Vec3f>& corners) {
    bool turnsLeft = false, turnsRight = false;
    for (std::size_t i = 2; i < corners.size(); ++i) {
        // Height is ignored, and corners in a line give zero, which counts as neither turn.
        const float turn = cross((corners[i - 1] - corners[0]).xy(), (corners[i] - corners[0]).xy());
        turnsLeft |= turn > 0.0f;
        turnsRight |= turn < 0.0f;
    }
    if (turnsLeft && turnsRight) {
        const kesh::Vec3f& corner = corners[0];
        fail("the navigation polygon from ", corner.x, ", ", corner.y, ", ", corner.z,
             " is not convex seen from above");
    }
}

}  // namespace

NavPolygon Reader<NavPolygon>::read(const Value& value) {
    value.expectKeys({"type"});
    if (value.size() < 3)
        value.fail("a polygon needs three corners");
    const Value type = value["type"];
    return {value.as<std::vector<kesh::Vec3f>>(), type.exists() ? type.inRange(0u, CellData::kTypeCount - 1) : 0};
}

void writeNavMesh(RecordBuilder& record, plim::nav::MeshData& mesh, std::span<const NavPolygon> polygons) {
    NavMeshBuilder builder;
    for (const auto& [corners, type] : polygons) {
        checkFan(corners);
        // Corners 0 to 3 give the cells 0, 1, 2 and 0, 2, 3, so n corners make n - 2 cells.
        for (std::size_t i = 2; i < corners.size(); ++i)
            builder.addCell({corners[0], corners[i - 1], corners[i]}, type);
    }
    mesh.vertexCount = builder.vertices.size();
    record.link(mesh.vertices, record.addCopy<plim::Be<kesh::Vec3f>>(builder.vertices).data());
    mesh.cellCount = builder.cells.size();
    record.link(mesh.cells, record.addCopy<CellData>(builder.cells).data());
}

}  // namespace mkdisc
