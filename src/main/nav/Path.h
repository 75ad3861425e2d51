// A route over the navigation mesh, and how far along it a character has got.
#pragma once

#include "main/nav/Cell.h"

#include <array>
#include <cstdint>

namespace game::nav {

/// Filled by `Mesh::buildPath`, and valid until the next level loads.
struct Path {
    static constexpr int kMaxCells = 80;

    /// Cell indices from the start cell on. A longer route is cut, and steers for the goal from its last cell.
    std::array<std::int16_t, kMaxCells> cells{};
    int current = -1;  ///< the point being steered at; `last` + 1 is the goal
    int last = -1;     ///< the last valid entry of `cells`
    kesh::Vec3f goal;

    bool isBuilt() const { return last >= 0; }
    /// The cell of an entry from 0 to `last`.
    Cell* getCell(int index) const;

    /// The steering point of an index: the start cell's centroid, where the route enters a later cell, or the goal.
    kesh::Vec3f getPoint(int index) const;
    /// Cuts corners: advances `current` as far as a body of `radius` at `position` in `cell` can move straight.
    /// It stops at the first cell that is not floor, or at the floor right behind such cells.
    void setFurthestReachablePosn(Cell* cell, const kesh::Vec2f& position, float radius, TypeMask mask);

    void debugDisplay(const kesh::Color4f& passedColor, const kesh::Color4f& aheadColor) const;

private:
    CELL_SIDE getEntrySide(int index) const;
};

}  // namespace game::nav
