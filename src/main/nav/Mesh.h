// The current level's navigation mesh: where characters may walk, and how they get from one place to another.
#pragma once

#include "elem/kesh/util/DebugOption.h"
#include "main/nav/Cell.h"

#include <span>
#include <vector>

namespace kesh {
struct CollisionResult;
}

namespace game::nav {

struct Path;

/// While it is on, the level draws the mesh round the camera with `Mesh::debugDisplay`.
extern kesh::DebugOption dbg_showNavMesh;

/// Cells stay where they are until the next `setup`. Every query gives null or false for a null cell.
class Mesh {
public:
    /// Replaces the cells by those of `data`, and dies when its indices or types are out of range.
    static void setup(const plim::nav::MeshData* data);

    static std::span<Cell> getCells() { return s_cells; }
    /// Null for -1, or any other index that is not a cell's.
    static Cell* getCell(int index) {
        return static_cast<unsigned>(index) < s_cells.size() ? &s_cells[index] : nullptr;
    }

    /// The cell over or under `point` that is nearest in height, or else the one with the nearest centroid.
    /// It looks at every cell; `CellSearch` spreads that over several ticks.
    static Cell* findNearestCell(const kesh::Vec3f& point, TypeMask mask);

    /// Walks a move from cell to cell and returns the one it ends in, never a vertical one; null if it takes too many
    /// steps. A blocked side deflects the move, and `to` then gets its new end.
    static Cell* findNextCell(Cell* start, kesh::Vec2f from, kesh::Vec2f* to, TypeMask mask);
    /// The cell that holds `to`, if a body of `radius` can move straight there.
    static Cell* testDirectMove(Cell* start, const kesh::Vec2f& from, const kesh::Vec2f& to, float radius,
                                TypeMask mask);
    /// Whether the segment meets a blocked side. `result` (optional) gets the point, and a level normal towards `from`.
    static bool testCollision(Cell* start, const kesh::Vec3f& from, const kesh::Vec3f& to, TypeMask mask,
                              kesh::CollisionResult* result);

    /// Searches for a route over cells that `allowed` admits, to a goal cell that `goalMask` admits.
    /// Without one, `path` is left as it was.
    static bool buildPath(Path* path, Cell* start, const kesh::Vec3f& startPoint, Cell* goal,
                          const kesh::Vec3f& goalPoint, TypeMask allowed, TypeMask goalMask);

    /// Draws the cells that lie wholly between two distances from `center`.
    static void debugDisplay(const kesh::Vec3f& center, float minDistance, float maxDistance);

private:
    static inline std::vector<Cell> s_cells;
};

/// Looks for the cell over or under a point that is nearest in height, a few cells at a time.
class CellSearch {
public:
    /// A cell counts only if its centroid is less than `maxHeightDifference` above or below `point`.
    void start(const kesh::Vec3f& point, TypeMask mask, float maxHeightDifference);
    void searchSomeCells(unsigned count);

    bool isIdle() const { return nextIndex == kIdle; }
    bool isFinished() const { return nextIndex == std::ssize(Mesh::getCells()); }
    /// The best cell so far, or null.
    Cell* getCell() const { return bestCell; }

private:
    static constexpr int kIdle = -1;

    int nextIndex = kIdle;
    Cell* bestCell = nullptr;
    float bestHeightDifference = 0.0f;
    kesh::Vec3f point;
    TypeMask mask = 0;
};

}  // namespace game::nav
