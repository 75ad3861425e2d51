/*
 * Decides what contact between a small creature and the child in the party's Pim slot does, and
 * sends the resulting damage message to one of them. Without that child, a simulation or its thing
 * tree, the answer is None.
 */
#include "main/enemies/PimTouch.h"

#include "elem/kesh/geometry/BoundingBox.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/SimCollision.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/levels/GameLevel.h"
#include "main/player/SquadController.h"

namespace game {

namespace {

// The part of "attack_3" in which her foot is still coming down.
constexpr float kStampSeconds = 0.2f;

// "attack_2" counts for its whole length, "attack_3" only at its beginning, and without a body to
// give the time "attack_3" does not count.
bool isStamping(const Critter& pim) {
    const int anim = pim.getAnimId();
    if (anim == critteranim::Attack2)
        return true;
    const vorn::Body* body = pim.getBody();
    return anim == critteranim::Attack3 && body && body->getAnimTime() < kStampSeconds;
}

}  // namespace

PimTouch pimTouchTest(Critter& creature, std::uint32_t mask) {
    const SquadController* party = SquadController::getController();
    Critter* pim = party ? party->getPlayer(kSlotPim) : nullptr;
    if (!pim || !vorn::g_sim || !vorn::g_sim->thingTree)
        return PimTouch::None;
    const Popsicle& capsule = creature.getSpecies().popsicle;
    kesh::BoundingBox box;
    capsule.getPopsicleBounds(creature.getPosition(), box);
    // A width of 1 becomes 1.4, as each side gains 0.2; the height is unchanged.
    const kesh::Vec3f grow(0.2f * capsule.size.x, 0.2f * capsule.size.y, 0);
    box = kesh::BoundingBox(box.min - grow, box.max + grow);
    vorn::SimCollisionResult hit;
    // The result names a single thing, so a hit on something else counts as no touch.
    if (!vorn::g_sim->thingTree->collideBox(&creature, box, mask, &hit) || hit.hitThing != pim)
        return PimTouch::None;
    const kesh::Vec3f at = pim->getPosition();
    if (isStamping(*pim)) {
        creature.onMessage(WendleDamageMessage(pim, at, 1, DamageType::Squash, kesh::Vec3f::zero));
        return PimTouch::Squashed;
    }
    const kesh::Vec3f forward = creature.getOrient().transformYAxis();
    // The damage point lies one unit behind her along the creature's facing: with her at (0, 5, 0)
    // and a creature facing +Y, it is (0, 4, 0).
    pim->onMessage(WendleDamageMessage(pim, at - forward, creature.getSpecies().damage, DamageType::Melee,
                                       at - creature.getPosition()));
    return PimTouch::Bitten;
}

}  // namespace game
