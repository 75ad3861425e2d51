/*
 * Sets up a patrolling henchman with an egg carton attached and an attack that throws eggs. The
 * control is handed a function that pushes the attack mission. That mission makes an egg in the
 * hand, and removeWeaponFromHand later gives up the egg's effect. Whether the hand is full is
 * decided by heldEgg alone.
 */
#include "main/enemies/EggThrower.h"

#include "elem/vorn/world/AIPath.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/HenchmenControl.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/items/Invention.h"

namespace game {

namespace {

constexpr char kCartonEffect[] = "characters/stagehand/fx_eggcarton";
constexpr char kCartonMarker[] = "m_eggcarton";
constexpr char kEggMarker[] = "m_gun";

void setupEggThrower(AIDispatch* dispatch, const char* args) {
    Critter* thrower = dispatch->getCritter();
    if (!thrower)
        return;
    auto* control = new HenchmenControl(vorn::AIPath::find(args), thrower);
    dispatch->push(control);
    thrower->attachThing(kCartonMarker, kCartonEffect);
    control->setAttackMission(eggThrowerAttackMission);
}

MissionRegistration throwerPatrolName("thrower_patrol", setupEggThrower);

}  // namespace

// Defined here because the header only forward-declares Invention, and the unique_ptr needs the
// full type to delete it.
EggThrowerAttackMission::~EggThrowerAttackMission() = default;

ThrowerAttackMission::Result EggThrowerAttackMission::handleThrow() {
    // The upper bound keeps a second egg from being made once the throw time has come and the hand
    // has been emptied.
    if (stepTime >= pickTime && stepTime < throwTime && !heldEgg)
        putWeaponInHand(getMissileFXPath(&critter()->getSpecies()));
    return ThrowerAttackMission::handleThrow();
}

float EggThrowerAttackMission::calculateThrowDistance() const {
    const Critter* player = controlledChild();
    if (!player)
        return 0;
    kesh::Vec3f d = player->getPosition() - critter()->getPosition();
    d.z = 0;
    float distance = d.length();
    // Both forms give 2 at a distance of 4, so the result has no jump there: 10 gives 8, and 3
    // gives 1.5.
    return distance >= 4 ? distance - 2 : distance * 0.5f;
}

void EggThrowerAttackMission::putWeaponInHand(const char* name) {
    Critter::ATTACH_RET result;
    Invention* egg = name ? heldThingFactory(critter(), kEggMarker, name, result) : nullptr;
    heldEgg.reset(egg);
    if (heldEgg)
        heldEgg->show();
}

vorn::EffectHandle* EggThrowerAttackMission::removeWeaponFromHand() {
    if (!heldEgg)
        return nullptr;
    // The effect is taken out before the egg is destroyed, so it outlives the egg; the caller then
    // owns the raw pointer.
    std::unique_ptr<vorn::EffectHandle> effect = heldEgg->extractEffect();
    heldEgg.reset();
    return effect.release();
}

void eggThrowerAttackMission(AIDispatch* dispatch) {
    if (Critter* thrower = dispatch->getCritter())
        dispatch->push(new EggThrowerAttackMission(thrower));
}

}  // namespace game
