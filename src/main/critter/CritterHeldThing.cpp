/*
 * Puts a thing into a critter's hands, swaps it, and passes animation, sound and opacity on to it.
 * The changes made here all end in `setHeldThing`, which deletes what was held before, so a
 * pointer given to it belongs to the critter from then on. With empty hands the forwarding methods
 * do nothing.
 */
#include "elem/vorn/script/ConfigTable.h"
#include "main/critter/Critter.h"
#include "main/framework/GameFeatures.h"
#include "main/items/BonedInvention.h"

#include <cstring>

namespace game {

namespace {

/// Whether "inventions.forceDeactivateAnims" lists the animation's name.
bool forcesPutAway(int anim) {
    // The number is checked before `info` looks it up.
    if (!critteranim::isValid(anim))
        return false;
    vorn::ConfigTable list;
    if (!list.findTable("inventions.forceDeactivateAnims"))
        return false;
    const char* name = critteranim::info(anim).name;
    for (int index = 0; index < list.getElementCount(); ++index) {
        const char* listed = list.getElementAsString(index, nullptr);
        if (listed && std::strcmp(listed, name) == 0)
            return true;
    }
    return false;
}

}  // namespace

bool Critter::isHolding(const char* inventionName) const {
    return heldThing && inventionName && std::strcmp(heldThing->getInventionName(), inventionName) == 0;
}

void Critter::activateInvention(const char* inventionName) {
    // Asking for what is already held keeps the object and leaves the current animation running.
    if (isHolding(inventionName))
        return;
    Invention* invention = Invention::newInvention(inventionName, this);
    // A null invention still empties the hands, but the animation then stays as it was.
    setHeldThing(invention);
    if (invention)
        setAnim(invention->isWeapon() ? critteranim::IdleHolding1 : critteranim::Idle, AnimFlag::Loop);
}

void Critter::deactivateInvention() {
    setHeldThing(nullptr);
}

void Critter::deactivateStilts() {
    // Clears the one bit and keeps the other features.
    setFeatures(getFeatures() & ~feature::kMarenStilts);
}

void Critter::deactivateAllInventions() {
    deactivateInvention();
    deactivateStilts();
}

Critter::ATTACH_RET Critter::attachThing(const char* joint, const char* effectName) {
    // No effect name means empty hands, and that counts as success.
    if (!effectName) {
        deactivateInvention();
        return ATTACH_RET::Attached;
    }
    ATTACH_RET result = ATTACH_RET::Attached;
    Invention* thing = heldThingFactory(this, joint, effectName, result);
    // On another result the critter goes on holding what it had.
    if (result == ATTACH_RET::Attached) {
        setHeldThing(thing);
        thing->show();
    }
    return result;
}

void Critter::attachReadyMadeThing(Invention* invention) {
    setHeldThing(invention);
    if (invention)
        invention->show();
}

void Critter::maybeDeactivateInvention(int anim) {
    // The config table is read last, only for a held thing that may be put away.
    if (heldThing && heldThing->canBePutAway() && forcesPutAway(anim))
        deactivateInvention();
}

void Critter::setHeldThing(Invention* invention) {
    Invention* old = heldThing;
    // Stored before the old thing is deleted, so `heldThing` does not point at an object in
    // destruction. Setting the same pointer again must not delete it, as it is still in use.
    heldThing = invention;
    if (old != invention)
        delete old;
}

void Critter::setHeldThingAnim(int anim, AnimFlags flags) {
    BonedInvention* boned = heldThing ? heldThing->isBonedInvention() : nullptr;
    if (boned && boned->followsHolder)
        boned->setAnim(anim, flags);
}

void Critter::updateHeldThingSound() {
    if (BonedInvention* boned = heldThing ? heldThing->isBonedInvention() : nullptr)
        boned->updateAnimSound();
}

void Critter::setHeldThingOpacity(float opacity) {
    if (heldThing)
        heldThing->setOpacity(opacity);
}

}  // namespace game
