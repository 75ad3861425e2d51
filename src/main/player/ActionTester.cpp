/*
 * Judges whether a thing qualifies for a kind of action, through separate tests of distance,
 * height, angle and the thing itself. The base tester holds the general rules and the others
 * replace just the tests in which they differ. Helpers lead from a thing to the node behind its
 * platform, whose custom attributes then settle whether it can be pushed, picked up or worked from
 * stilts. The testers here store nothing; the answers depend on the current world and party.
 */
#include "main/player/ActionTester.h"

#include "elem/kesh/util/FString.h"
#include "elem/vorn/nodes/PlatformNode.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/world/Sim.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/framework/GameFeatures.h"
#include "main/player/SquadController.h"

#include <cmath>

namespace game {

namespace {

constexpr float kDefaultActionDistance = 3.0f;
// Height over horizontal distance: 3 up over 2 across is 1.5 and passes, 4 over 2 is 2 and fails.
constexpr float kMaxElevationSlope = 1.73f;

bool playerOnStilts() {
    const vorn::Thing* player = vorn::g_sim ? vorn::g_sim->activePlayer : nullptr;
    return player && player->hasAnyFeature(feature::kMarenStilts);
}

bool isStiltsTarget(const vorn::PlatformNode& node) {
    float value = 0.0f;
    return customAttr(node, "wendleActionableByStilts", &value) && value != 0.0f;
}

/// Whether a playable child is controlled, and which; false without a party controller.
bool olderChildControlled() {
    const SquadController* party = SquadController::getController();
    if (!party)
        return false;
    const int slot = party->getActiveSlot();
    return slot == kSlotTobrek || slot == kSlotMaren;
}

}  // namespace

// Without a party controller nobody counts as a playable child.
bool isPlayableChild(const vorn::Thing* thing) {
    const Critter* critter = thing ? thing->isCritter() : nullptr;
    const SquadController* party = SquadController::getController();
    return critter && party && party->isQuarrell(critter);
}

// A platform's message handler need not be a PlatformNode, hence the checked cast; a null thing, a
// thing that is no platform and a foreign handler all give null.
vorn::PlatformNode* platformOwner(vorn::Thing* thing) {
    vorn::Platform* platform = thing ? thing->isPlatform() : nullptr;
    return platform ? dynamic_cast<vorn::PlatformNode*>(platform->getMessageHandler()) : nullptr;
}

// `value` is untouched when the attribute is missing, so the result must be checked first, as the
// callers here do.
bool customAttr(const vorn::PlatformNode& node, const char* name, float* value) {
    const int index = node.lookupCustomNumericAttr(name);
    if (index == vorn::Node::kNoAttr)
        return false;
    *value = node.attr(index);
    return true;
}

// The stilts rule comes first: a player on stilts pushes nothing, whatever the attribute says.
bool PushableFunctionTest(vorn::Thing* thing) {
    if (playerOnStilts())
        return false;
    const vorn::PlatformNode* node = platformOwner(thing);
    float pushable = 0.0f;
    return node && customAttr(*node, "wendlePushable", &pushable) && pushable > 0.0f;
}

bool ActionTester::distanceTest(float d2, const char* typeName, vorn::Thing* /*thing*/) {
    const kesh::FString<260> path = kesh::FString<260>("actions.") + typeName;
    const float distance = vorn::ConfigTable(path).getFloat("actionDistance", kDefaultActionDistance);
    // `d2` is a squared distance, so the limit is squared too: the default 3 accepts anything
    // below 9, but not 9 itself.
    return d2 < distance * distance;
}

bool ActionTester::heightTest(float z, Critter* player, vorn::Thing* /*thing*/) {
    const kesh::BoundingBox& box = player->getBooBounds();
    // Both ends of the player's box count as inside.
    return box.min.z <= z && z <= box.max.z;
}

bool ActionTester::angleTest(float /*dot*/, float /*d2*/, float /*cosAngle*/) {
    return true;
}

// A thing must first offer itself by flag or feature. After that stilts matter only for movable
// platforms: those marked for stilts need them, and the rest, including those without a node,
// refuse them.
bool ActionTester::actionTest(vorn::Thing* thing) {
    if (!thing->thingFlags.has(vorn::ThingFlag::ActionButton) && !thing->hasAnyFeature(feature::kLookAtMe))
        return false;
    if (!thing->isMovablePlatform())
        return true;
    const vorn::PlatformNode* node = platformOwner(thing);
    if (node && isStiltsTarget(*node))
        return playerOnStilts();
    return !playerOnStilts();
}

bool FalseTester::distanceTest(float, const char*, vorn::Thing*) {
    return false;
}

bool FalseTester::heightTest(float, Critter*, vorn::Thing*) {
    return false;
}

bool FalseTester::actionTest(vorn::Thing*) {
    return false;
}

bool ShootableTester::heightTest(float /*z*/, Critter* player, vorn::Thing* thing) {
    const kesh::Vec3f from = player->getBooBounds().center();
    const kesh::Vec3f to = thing->getBooBounds().center();
    const float horizontal = std::hypot(to.x - from.x, to.y - from.y);
    // A target straight above or below is refused, which also keeps the division below from a zero
    // divisor.
    if (horizontal == 0.0f)
        return false;
    return std::fabs(to.z - from.z) / horizontal <= kMaxElevationSlope;
}

bool ShootableTester::angleTest(float dot, float d2, float cosAngle) {
    return dot * dot >= d2 * cosAngle;
}

bool CritterTester::distanceTest(float d2, const char* /*typeName*/, vorn::Thing* thing) {
    const Critter* critter = thing->isCritter();
    if (!critter)
        return false;
    // The reach belongs to the target's species, not to the player, and the limit itself is
    // included.
    const float reach = critter->getSpecies().targetDistance;
    return d2 <= reach * reach;
}

bool CritterTester::actionTest(vorn::Thing* thing) {
    const Critter* critter = thing->isCritter();
    return critter && !isPlayableChild(thing) && critter->targetable;
}

// The reverse of the base test: here the centre of the player must lie within the height of the
// thing, so a tall block passes even if its own centre is far above the player.
bool PushableTester::heightTest(float /*z*/, Critter* player, vorn::Thing* thing) {
    const float centre = player->getBooBounds().center().z;
    const kesh::BoundingBox& box = thing->getBooBounds();
    return box.min.z <= centre && centre <= box.max.z;
}

bool PushableTester::actionTest(vorn::Thing* thing) {
    return PushableFunctionTest(thing);
}

bool PickupTester::actionTest(vorn::Thing* thing) {
    // The base rules apply first, stilts included; "wendlePickupEnable" can only narrow them.
    if (!ActionTester::actionTest(thing))
        return false;
    const vorn::PlatformNode* node = platformOwner(thing);
    float enable = 0.0f;
    return node && customAttr(*node, "wendlePickupEnable", &enable) && enable != 0.0f;
}

// Depends on who is controlled and not on the thing: Tobrek or Maren must be active.
bool DeployTester::actionTest(vorn::Thing* /*thing*/) {
    return olderChildControlled();
}

// Puts no condition on the thing itself, unlike the base, which wants a flag or feature.
bool WhackTester::actionTest(vorn::Thing* /*thing*/) {
    return true;
}

}  // namespace game
