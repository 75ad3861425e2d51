#include "main/critter/Critter.h"
#include "main/nav/Cell.h"
#include "main/nav/Mesh.h"
#include "main/nav/Path.h"
#include "main/player/SquadController.h"

namespace game {
namespace {

/// The cell types that the controlled child may always use.
constexpr nav::TypeMask kPlayerTypes = nav::maskOf(nav::CellType::PlayerOnly) | nav::maskOf(nav::CellType::Vertical) |
                                       nav::maskOf(nav::CellType::Unsafe) | nav::maskOf(nav::CellType::PlayerReach);

/// A path ends on the floor, or in an unsafe cell when the caller admits those, whatever else it may cross.
nav::TypeMask goalTypes(nav::TypeMask extraTypes) {
    return nav::maskOf(nav::CellType::Floor) | (extraTypes & nav::maskOf(nav::CellType::Unsafe));
}

}  // namespace

void Critter::enableNavigation(nav::TypeMask attributes) {
    if (!navPath)
        navPath = std::make_unique<nav::Path>();
    navAttributes = attributes;
}

nav::TypeMask Critter::getNavAttributes() const {
    nav::TypeMask mask = navAttributes;
    if (isControlledChild())
        return mask | kPlayerTypes;
    // The older child who follows may always stay in the kind of cell that it is in.
    const SquadController* party = SquadController::getController();
    if (party && navCell) {
        const int followerSlot = party->getActiveSlot() == kSlotMaren ? kSlotTobrek : kSlotMaren;
        if (party->getPlayer(followerSlot) == this)
            mask |= nav::maskOf(navCell->getType());
    }
    if (navUnsafe)
        mask |= nav::maskOf(nav::CellType::Unsafe);
    return mask;
}

void Critter::findAndSetNavCell(const kesh::Vec3f& point) {
    if (navPath)
        navCell = nav::Mesh::findNearestCell(point, getNavAttributes());
}

void Critter::setCurrentNavCell(const nav::CellSearch& search) {
    if (search.isFinished() && search.getCell())
        navCell = search.getCell();
}

bool Critter::buildNavPath(nav::Cell* goalCell, const kesh::Vec3f& goal, nav::TypeMask extraTypes) {
    if (!navPath || !navCell || !goalCell)
        return false;
    return nav::Mesh::buildPath(navPath.get(), navCell, getPosition(), goalCell, goal, extraTypes | navAttributes,
                                goalTypes(extraTypes));
}

bool Critter::buildNavPath(const Critter* goal) {
    if (!goal)
        return false;
    return buildNavPath(goal->navCell, goal->getPosition(), 0);
}

void Critter::updateNavPathPosn() {
    if (navPath && navCell && navPath->isBuilt())
        navPath->setFurthestReachablePosn(navCell, getPosition().xy(), getCollisionRadius(), getNavAttributes());
}

}  // namespace game
