/*
 * Gives the boss behaviours their common steps: finding level nodes by numbered name, starting
 * effects, turning on the spot and launching projectiles. The functions keep no state of their own
 * and work on the critter, dispatch or simulation they are given or find. Missing simulations,
 * nodes, bodies, effect names and projectile kinds lead to an empty or fallback result, or to
 * nothing being done, so callers get no error to handle.
 */
#include "main/enemies/bosses/BossKit.h"

#include "elem/kesh/math/Random.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/graph/LocatorNode.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/HenchmenControl.h"
#include "main/ai/Turning.h"
#include "main/critter/Critter.h"
#include "main/items/Projectile.h"
#include "main/items/ProjectileData.h"
#include "main/objects/BouncingBarrel.h"

#include <cstdio>

namespace game {

std::vector<vorn::Node*> findNumberedNodes(const char* format, int limit) {
    std::vector<vorn::Node*> nodes;
    if (!vorn::g_sim)
        return nodes;
    // Numbering starts at 1 and stops at the first gap: with nodes 1, 2 and 4 the list holds two.
    // Index i therefore holds number i + 1.
    for (int number = 1; number <= limit; ++number) {
        char name[64];
        std::snprintf(name, sizeof name, format, number);
        vorn::Node* node = vorn::g_sim->getShapeNodeByName(name);
        if (!node)
            break;
        nodes.push_back(node);
    }
    return nodes;
}

std::vector<vorn::LocatorNode*> findNumberedLocators(const char* format, int limit) {
    std::vector<vorn::LocatorNode*> locators;
    for (vorn::Node* node : findNumberedNodes(format, limit)) {
        vorn::LocatorNode* locator = node->isLocatorNode();
        // Stops rather than skips, which keeps the index in step with the number here too.
        if (!locator)
            break;
        locators.push_back(locator);
    }
    return locators;
}

// Null covers three cases: no simulation, no node of that name, or a node that is not a locator.
vorn::LocatorNode* findShapeLocator(const char* name) {
    vorn::Node* node = vorn::g_sim ? vorn::g_sim->getShapeNodeByName(name) : nullptr;
    return node ? node->isLocatorNode() : nullptr;
}

kesh::Mat4f markerOrWorldMatrix(const Critter& critter, const char* marker) {
    kesh::Mat4f transform;
    if (getAttachmentXform(&critter, marker, &transform))
        return transform;
    return critter.getWorldMatrix();
}

void startEffectAt(const char* name, const kesh::Mat4f& origin, const Critter& critter) {
    if (!name || !*name)
        return;
    vorn::EffectHandle oneShot;
    oneShot.init(name, plim::CellSet::of(critter.getCellId()), vorn::EffectFlags(), nullptr, &origin);
}

// The effect takes the critter's orientation, since a position alone gives none.
void startEffectAt(const char* name, const kesh::Vec3f& position, const Critter& critter) {
    startEffectAt(name, critter.getOrient().toMatrix4(position), critter);
}

float animProgress(const Critter& critter) {
    const vorn::Body* body = critter.getBody();
    // Reporting a finished animation for a missing body lets a caller that waits for progress go
    // on instead of waiting forever.
    return body ? body->getAnimProgress() : 1.0f;
}

// The turn routine needs somewhere to report alignment, so a local takes it and is copied out only
// if the caller asked.
kesh::Quat4f turnedTowards(const Critter& critter, const kesh::Vec3f& direction, float rate, bool* aligned) {
    bool reached = false;
    kesh::Quat4f orient = calcTurnToDirection(critter.getOrient(), direction, rate, reached);
    if (aligned)
        *aligned = reached;
    return orient;
}

void turnInPlaceTowards(AIDispatch& dispatch, const kesh::Vec3f& point, float rate) {
    Critter& self = *dispatch.getCritter();
    // Position and cell are passed back unchanged, so the warp alters the orientation alone.
    self.warp(self.getPosition(), turnedTowards(self, point - self.getPosition(), rate), self.getCell());
}

// The kind is looked up before anything is made, so an unknown name leaves no half-built
// projectile behind. The new missile gets its kind from the initialisation call after it is made,
// and the owner is the critter that launches it.
void launchMissile(Critter& owner, const char* kind, const kesh::Vec3f& start, const kesh::Vec3f& velocity,
                   const kesh::Vec3f& acceleration, vorn::EffectFlags effectFlags) {
    ProjectileData* data = kind ? ProjectileData::find(kind) : nullptr;
    if (!data)
        return;
    Projectile* missile = Projectile::make(start, owner.getCellId(), velocity, acceleration, &owner);
    missile->initWithEffectHandle(nullptr, data, effectFlags, 0);
}

// Works as launchMissile does, but adds a spin and uses fixed effect flags instead of the
// caller's.
void throwBarrel(Critter& owner, const char* kind, const kesh::Vec3f& start, const kesh::Vec3f& velocity,
                 const kesh::Vec3f& acceleration, float spin) {
    ProjectileData* data = kind ? ProjectileData::find(kind) : nullptr;
    if (!data)
        return;
    BouncingBarrel* barrel = makeBouncingBarrel(start, owner.getCellId(), velocity, acceleration, &owner, spin);
    barrel->initWithEffectHandle(nullptr, data, kProjectileEffectFlags, 0);
}

// The draw must fall below the percentage: 25 succeeds about a quarter of the time, and 0 fails.
bool percentChance(float percent) {
    return kesh::rrand(0.0f, 100.0f) < percent;
}

}  // namespace game

namespace game {

// The attack callback receives the dispatch and is expected to push the fighting mission itself.
// The control is fully set up before it is pushed.
void pushStandingGuard(AIDispatch* dispatch, void (*attack)(AIDispatch*)) {
    auto* control = new HenchmenControl(nullptr, dispatch->getCritter());
    control->setWalkMission(nullptr);
    control->setAttackMission(attack);
    dispatch->push(control);
}

}  // namespace game
