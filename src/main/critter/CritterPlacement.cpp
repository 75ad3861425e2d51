/*
 * Places a critter: converts between its local space and the world, moves or warps it, ties it to
 * the navigation mesh and works out its bounds. The position, which collision uses, and the
 * origin, from which the model is drawn, are separate points. `move` lets the mesh correct the
 * position and shifts the origin by the same amount, while `warp` takes the given position as it
 * is. Both end in `recalcExtents`, because the bounds depend on the new placement.
 */
#include "elem/vorn/body/Body.h"
#include "elem/vorn/world/Sim.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/framework/GameFeatures.h"
#include "main/nav/Cell.h"
#include "main/nav/Mesh.h"
#include "main/player/FollowPlayerMission.h"
#include "main/player/SquadController.h"

namespace game {
namespace {

/// Stilts lengthen the legs below and the bounds above.
constexpr float kStiltReach = 2.0f;
// Comes on top of `kStiltReach`, for the drawing bounds only.
constexpr float kStiltDrawingRise = 3.0f;
// Added to the sides, not above or below.
constexpr float kDrawingMargin = 0.5f;
/// An open umbrella over an attached critter reaches this far above it.
constexpr float kUmbrellaRise = 2.25f;

}  // namespace

kesh::Mat4f Critter::getWorldMatrix() const {
    kesh::Mat4f matrix = orient.toMatrix4(origin);
    matrix.worldScale3x3(scale);
    return matrix;
}

// Undoes `localToWorld` in reverse order. With no rotation, scale 2 and origin x 10, world x 14
// becomes local x 2. The conjugate is the inverse only for a unit quaternion, and the scale must
// not be zero.
kesh::Vec3f Critter::worldToLocal(const kesh::Vec3f& point) const {
    return orient.conjugate().transform(point - origin) / scale;
}

kesh::Vec3f Critter::localToWorld(const kesh::Vec3f& point) const {
    return orient.transform(point * scale) + origin;
}

void Critter::setScale(float newScale) {
    scale = newScale;
    recalcExtents();
}

kesh::Vec3f Critter::anchorOffset() const {
    return {0, 0, species->anchorZ * scale};
}

// The way from the origin to the marker along the world's axes. It is zero without a marker, body
// or animation, and the origin then lands on the target itself.
kesh::Vec3f Critter::markerOffset(const char* marker, float secondsAhead) const {
    if (!marker || !body || !animResource)
        return {};
    // At animation time 1 and rate 2, looking 0.1 seconds ahead gives 1.2.
    const float time = body->getAnimTime() + secondsAhead * body->getAnimRate();
    return orient.transform(body->calcMarkerPos(marker, animResource, time) * scale);
}

kesh::Vec3f Critter::markerPosition(const char* marker) const {
    return getWorldMatrix().transformPoint(body->getMarkerPos(marker));
}

void Critter::move(float seconds, const kesh::Vec3f& position, const kesh::Quat4f& orientation) {
    move(seconds, position, nullptr, position + anchorOffset(), orientation);
}

void Critter::move(float seconds, kesh::Vec3f position, const char* marker, const kesh::Vec3f& originTarget,
                   const kesh::Quat4f& orientation) {
    kesh::Vec3f target = originTarget;
    if (navCell) {
        // The gap between origin and position survives the mesh's correction: if x 5 is pulled
        // back to 4, an origin target of 5.5 becomes 4.5.
        const kesh::Vec3f originFromPosition = originTarget - position;
        position = followNavMesh(position);
        target = position + originFromPosition;
    }
    moveCellPosition(position);
    // Must come before `markerOffset`, which turns the offset by it. Taking that offset away puts
    // the marker, rather than the origin, on the target when `seconds` have passed.
    orient = orientation;
    origin = target - markerOffset(marker, seconds);
    recalcExtents();
}

kesh::Vec3f Critter::followNavMesh(const kesh::Vec3f& target) {
    kesh::Vec2f reached = target.xy();
    nav::Cell* cell = nav::Mesh::findNextCell(navCell, getPosition().xy(), &reached, getNavAttributes());
    // When the step from the current cell finds none, the search starts afresh from the position
    // before the move.
    if (!cell)
        cell = nav::Mesh::findNearestCell(getPosition(), getNavAttributes());
    // Stored for critters that the mesh does not bind, too. Once it is null, `move` no longer
    // consults the mesh until a cell is set again.
    navCell = cell;
    if (!cell || !isBoundByNavMesh())
        return target;
    kesh::Vec3f bounded{reached.x, reached.y, target.z};
    // Lifts the critter but never lowers it: with the plane at 2 and a half height of 1, z is at
    // least 3. In an unsafe cell the wanted height stands.
    if (cell->getType() != nav::CellType::Unsafe)
        bounded.z = std::max(bounded.z, nav::getHeightOnCellPlane(cell, reached) + bodyZRadius());
    return bounded;
}

bool Critter::isBoundByNavMesh() const {
    if (isControlledChild())
        return false;
    // The other older child goes where the player takes him while nobody makes him follow.
    const SquadController* party = SquadController::getController();
    if (!party || !FollowPlayerMission::disabled())
        return true;
    const int otherOlder = party->getActiveSlot() == kSlotMaren ? kSlotTobrek : kSlotMaren;
    return party->getPlayer(otherOlder) != this;
}

void Critter::warp(const kesh::Vec3f& position, const kesh::Quat4f& orientation, vorn::Cell* cell) {
    warp(position, nullptr, position + anchorOffset(), orientation, cell, nullptr);
}

void Critter::warp(const kesh::Vec3f& position, const char* marker, const kesh::Vec3f& originTarget,
                   const kesh::Quat4f& orientation, vorn::Cell* cell, nav::Cell* newNavCell) {
    // Position, orientation and origin are set before the bounds and the anchor marker are worked
    // out from them.
    warpCellPosition(position, cell);
    orient = orientation;
    origin = originTarget - markerOffset(marker, 0);
    navCell = newNavCell;
    if (!navCell)
        findCurrentNavCell();
    recalcExtents();
    if (body)
        anchorZ = markerPosition(MARK_ANCHOR).z;
}

// Shifts origin and position alike, so their distance stays the same, and does not ask the mesh.
void Critter::adjustOrigin(const kesh::Vec3f& offset) {
    origin += offset;
    moveCellPosition(getPosition() + offset);
    recalcExtents();
}

void Critter::recalcExtents() {
    const float r = getCollisionRadius();
    const kesh::Vec3f halfSize{r, r, bodyZRadius()};
    // The bones' box replaces the plain one unless it is empty.
    if (species->useSkeletonCollision && body) {
        const kesh::BoundingBox bones = body->getCollisionExtents(scale);
        kesh::BoundingBox bounds = kesh::BoundingBox::around(getPosition(), halfSize);
        if (!bones.isEmpty())
            bounds = bones.calculateTransformedBox(orient.toMatrix4(getPosition()));
        setBooBounds(bounds);
        // With a bound radius of 1.5, scale 2 and collision radius 2, the drawing bounds grow by
        // 1. A negative difference does not shrink them.
        const float extra = species->boundRadius * scale - r;
        renderExtents = extra > 0 ? bounds.grown(extra) : bounds;
    } else {
        kesh::BoundingBox bounds = kesh::BoundingBox::around(getPosition(), halfSize);
        const bool onStilts = hasAnyFeature(feature::kMarenStilts);
        // For a half height of 1, stilts make the bounds reach 3 down and 3 up, and the drawing
        // bounds 6 up.
        if (onStilts) {
            bounds.min.z -= kStiltReach;
            bounds.max.z += kStiltReach;
        }
        setBooBounds(bounds);
        renderExtents = bounds;
        renderExtents.min -= kesh::Vec3f{kDrawingMargin, kDrawingMargin, 0};
        renderExtents.max += kesh::Vec3f{kDrawingMargin, kDrawingMargin, 0};
        if (onStilts)
            renderExtents.max.z += kStiltDrawingRise;
        for (const auto& attached : attachedCritters)
            if (attached && attached->isHolding("umbrella"))
                renderExtents.max.z += kUmbrellaRise;
    }
    passMask |= vorn::RenderFlag::Moved;
}

}  // namespace game
