/*
 * Ties a thing's lifetime to the world's tree and deletion queue, tracks its cell, and supplies
 * the defaults for queries that a plain thing does not answer. Every placement ends in
 * `setThingCell`, the one spot that changes the cell and tells the subclass.
 */
#include "elem/vorn/world/Thing.h"

#include "elem/vorn/scene/Cell.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"

#include <utility>

namespace vorn {

// `g_sim`, its game scheduler and its thing tree must be set before the first thing is made.
Thing::Thing() : Task(g_sim->gameScheduler, 0) {
    g_sim->thingTree->addLeaf(this);
}

Thing::~Thing() {
    // Covers a queued thing that is deleted directly: the world would otherwise delete it a second
    // time.
    if (queuedForDeletion)
        g_sim->forgetPending(this);
    if (getBooTree())
        getBooTree()->removeLeaf(this);
}

void Thing::destroyThing() {
    if (!std::exchange(queuedForDeletion, true))
        g_sim->queueForDeletion(this);
}

kesh::Vec3f Thing::getPos() const {
    return getBooBounds().center();
}

kesh::Quat4f Thing::getOrient() const {
    return kesh::Quat4f::identity;
}

kesh::Vec3f Thing::getVelocity() const {
    return kesh::Vec3f::zero;
}

kesh::Vec3f Thing::getPointVelocity(const kesh::Vec3f&) const {
    return kesh::Vec3f::zero;
}

bool Thing::collideMovingSphere(const MovingSphereCollisionData&, SimCollisionResult*) const {
    return false;
}

bool Thing::containsPoint(Thing*, const kesh::Vec3f&, std::uint32_t, plim::PlimCollisionResult*) const {
    return false;
}

bool Thing::collideBox(const kesh::BoundingBox&, const kesh::DualMat4f&, std::uint32_t,
                       plim::PlimCollisionResult*) const {
    return false;
}

bool Thing::collideBox(const kesh::BoundingBox&, std::uint32_t, SimCollisionResult*) const {
    return false;
}

bool Thing::collideSphere(const kesh::Vec3f&, float, std::uint32_t, SimCollisionResult*) const {
    return false;
}

bool Thing::collideSegment(const kesh::Vec3f&, const kesh::Vec3f&, std::uint32_t, SimCollisionResult*) const {
    return false;
}

void Thing::getCameraTargetInfo(CameraTargetInfo* info) const {
    *info = {.point = cellPosition, .orientation = getOrient()};
}

plim::CellID Thing::getCellId() const {
    return g_sim->getCellID(cell);
}

void Thing::setThingCell(Cell* newCell) {
    // The new cell is already stored when the hook runs. A subclass that must hear of leaving its
    // last cell has to clear the cell in its own destructor, since its override is gone by the
    // time this base's runs.
    if (newCell != cell)
        onCellChanged(std::exchange(cell, newCell), newCell);
}

void Thing::warpCellPosition(const kesh::Vec3f& position, Cell* newCell) {
    // The cell changes first, so `onCellChanged` still sees the old cell position.
    setThingCell(newCell);
    cellPosition = position;
}

void Thing::moveCellPosition(const kesh::Vec3f& to) {
    moveCellPosition(cell, cellPosition, to);
}

void Thing::moveCellPosition(Cell* from, const kesh::Vec3f& start, const kesh::Vec3f& to) {
    // `start` may refer to `cellPosition` itself; the portal walk is finished before the warp
    // overwrites it.
    warpCellPosition(to, from ? from->getNextCell(start, to) : nullptr);
}

}  // namespace vorn
