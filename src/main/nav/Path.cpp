/*
 * Tells where to steer next along a built route and moves `current` forward past points that can
 * be skipped. Its cell indices are looked up in Mesh, so they fit only the mesh they were built
 * on.
 */
#include "main/nav/Path.h"

#include "elem/gorel/DebugLines.h"
#include "main/nav/Mesh.h"

namespace game::nav {

Cell* Path::getCell(int index) const {
    return Mesh::getCell(cells[index]);
}

CELL_SIDE Path::getEntrySide(int index) const {
    return index == 0 ? plim::nav::SIDE_NONE : getCell(index)->getSideTowards(getCell(index - 1));
}

kesh::Vec3f Path::getPoint(int index) const {
    if (index < 0 || index > last)
        return goal;
    return getSafeEntryPoint(getCell(index), getEntrySide(index));
}

void Path::setFurthestReachablePosn(Cell* cell, const kesh::Vec2f& position, float radius, TypeMask mask) {
    if (!isBuilt())
        return;
    const auto canReach = [&](const kesh::Vec3f& point) {
        return Mesh::testDirectMove(cell, position, point.xy(), radius, mask);
    };

    bool leftTheFloor = false;
    for (int index = current + 1; index <= last; ++index) {
        const Cell* entered = getCell(index);
        if (!canReach(entered->getMidPoint(getEntrySide(index))))
            return;
        const bool isFloor = entered->getType() == CellType::Floor;
        // If cells 1 to 4 are floor, vertical, vertical and floor, `current` goes to 1, then 2,
        // stays there while 3 is tested, and ends at 4. If 3 or 4 can't be reached straight, it
        // stays at 2.
        if (isFloor || !leftTheFloor)
            current = index;
        if (isFloor && leftTheFloor)
            return;
        leftTheFloor = !isFloor;
    }
    if (canReach(goal))
        current = last + 1;
}

void Path::debugDisplay(const kesh::Color4f& passedColor, const kesh::Color4f& aheadColor) const {
    for (int index = 1; index <= last; ++index)
        gorel::queueDebugLine(getPoint(index - 1), getPoint(index), index <= current ? passedColor : aheadColor, 1);
}

}  // namespace game::nav
