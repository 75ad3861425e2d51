#include "main/critter/Critter.h"
#include "main/framework/GameFeatures.h"

namespace game {

// The held things themselves come with the inventions; until then a critter's hands stay empty.

bool Critter::isHolding(const char* /*inventionName*/) const {
    // PENDING(game::Invention::getInventionName)
    return false;
}

void Critter::activateInvention(const char* /*inventionName*/) {
    // PENDING(game::Invention::newInvention)
}

void Critter::deactivateInvention() {
    setHeldThing(nullptr);
}

void Critter::deactivateStilts() {
    setFeatures(getFeatures() & ~feature::kMarenStilts);
}

void Critter::deactivateAllInventions() {
    deactivateInvention();
    deactivateStilts();
}

Critter::ATTACH_RET Critter::attachThing(const char* /*joint*/, const char* effectName) {
    if (!effectName) {
        deactivateInvention();
        return ATTACH_RET::Attached;
    }
    // PENDING(game::heldThingFactory)
    return ATTACH_RET::NoSuchEffect;
}

void Critter::attachReadyMadeThing(Invention* invention) {
    setHeldThing(invention);
}

void Critter::maybeDeactivateInvention(int /*anim*/) {
    // PENDING(game::Invention::canBePutAway)
}

void Critter::setHeldThing(Invention* invention) {
    // PENDING(game::Invention::~Invention)
    heldThing = invention;
}

void Critter::setHeldThingAnim(int /*anim*/, AnimFlags /*flags*/) {
    // PENDING(game::BonedInvention::setAnim)
}

void Critter::updateHeldThingSound() {
    // PENDING(game::BonedInvention::updateAnimSound)
}

void Critter::setHeldThingOpacity(float /*opacity*/) {
    // PENDING(game::Invention::setOpacity)
}

}  // namespace game
