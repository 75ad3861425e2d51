/*
 * Keeps a critter's hit points, reports its death to its owner, hurts the player on touch and
 * passes messages to what lies within a radius. Touch damage and broadcasts both collect their
 * targets from the world's thing tree into a stack array before a message goes out. The
 * `kCountedDead` feature bit records that the death has been reported, so repeated calls count it
 * once.
 */
#include "elem/kesh/memory/StackMem.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/world/CritterOwner.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/critter/Critter.h"
#include "main/critter/HitzoneInterface.h"
#include "main/critter/Species.h"
#include "main/framework/GameFeatures.h"

#include <algorithm>

namespace game {

void Critter::setHealth(int hitPoints) {
    health = hitPoints;
    // The maximum only rises here: with a maximum of 10, setting 5 gives 5 of 10, and setting 12
    // gives 12 of 12.
    maxHealth = std::max(maxHealth, hitPoints);
}

bool Critter::decreaseHealth(int amount) {
    // Stops at zero, so 3 hit points less 5 leave 0 and return true.
    health = std::max(health - amount, 0);
    return health == 0;
}

float Critter::getHealthPercent() const {
    return maxHealth > 0 ? static_cast<float>(health) / static_cast<float>(maxHealth) : 0.0f;
}

void Critter::setHealthPercent(float fraction) {
    // The cast cuts off the fraction: half of a maximum of 5 gives 2.
    health = static_cast<int>(fraction * static_cast<float>(maxHealth));
}

void Critter::countOwnerDead() {
    if (hasAnyFeature(feature::kCountedDead))
        return;
    // Set before the owner is called, so a call that comes back here returns at once.
    setFeatures(getFeatures() | feature::kCountedDead);
    if (vorn::CritterOwner* counted = owner.get())
        counted->countDeadCritter(ownerSlot);
    owner = nullptr;
}

void Critter::getLastHitInfo(kesh::Vec3f* point, kesh::Vec3f* direction) const {
    if (point)
        *point = lastHitPoint;
    if (direction)
        *direction = lastHitDirection;
}

void Critter::handleDamageOnTouch() {
    const float radius = species->damageTouchRadius;
    if (radius <= 0 || noTouchDamage || !touchDamageEnabled)
        return;
    kesh::StackArray<vorn::Thing*> things;
    vorn::g_sim->thingTree->find(getPosition(), radius, things);
    for (vorn::Thing* thing : things) {
        // Only the active player is hurt, and the search ends once the damage is delivered.
        if (thing != vorn::g_sim->activePlayer)
            continue;
        Critter* child = thing->isCritter();
        if (!child || child->isInvulnerable())
            continue;
        const WendleDamageMessage damage(this, getPosition(), species->damageTouchAmount, species->damageTouchType,
                                         child->getPosition() - getPosition());
        child->onMessage(damage);
        return;
    }
}

void Critter::flashInvulnerable() {
    if (flash.update(isInvulnerable(), tickSeconds(), &alpha) && body)
        body->resetShaderOverride();
}

bool Critter::broadcastMessage(kesh::Vec3f centre, float radius, const vorn::Message& message, bool crittersOnly) {
    kesh::StackArray<vorn::Thing*> things;
    vorn::g_sim->thingTree->find(centre, radius, things);
    // A receiver may destroy things, which only leave at the end of the tick.
    for (vorn::Thing* thing : things)
        if (!crittersOnly || thing->isCritter())
            thing->onMessage(message);
    // True when something was in range, even if `crittersOnly` kept the message from it.
    return !things.empty();
}

HitzoneInterface& makeHitZones(Critter& critter, HitzoneInterface::HitCallback onHit) {
    // The critter owns the zones, so the returned reference lasts only as long as it keeps them.
    critter.setHitZones(std::make_unique<HitzoneInterface>(&critter, onHit));
    return *critter.getHitZones();
}

}  // namespace game
