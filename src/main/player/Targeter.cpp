/*
 * Picks, once per scheduler tick, what the player would act on and what the player would attack.
 * updateTask gathers the things around the player from the thing tree, consider classifies and
 * tests each one and keeps two running bests, and commit turns those into the stored targets and
 * sends the Targeted and Untargeted messages. Classification goes from a thing to a string key,
 * then to a table entry made during static initialisation, then to that entry's tester. Between
 * ticks the getters read the stored weak pointers, and an attack target hides the action target
 * from the action getters.
 */
#include "main/player/Targeter.h"

#include "elem/kesh/memory/StackMem.h"
#include "elem/vorn/nodes/PlatformNode.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/world/Message.h"
#include "elem/vorn/world/Platform.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/critter/Critter.h"
#include "main/critter/Species.h"
#include "main/framework/GameFeatures.h"
#include "main/hud/InGameHUD.h"
#include "main/player/ActionTester.h"

#include <cmath>
#include <map>
#include <string>
#include <string_view>

namespace game {

namespace {

// The table stores the addresses of these testers. They stand above the registrations because
// statics in one file are built in order of definition.
ActionTester s_test_default;
FalseTester s_test_false;
PushableTester s_test_pushable;
PickupTester s_test_pickup;
CritterTester s_test_critter;
DeployTester s_test_deploy;
WhackTester s_test_whack;

// Set by init and copied into lagCounter whenever the action target changes.
int targeterResetLag = 0;
// Kept across calls of activateActionItem, so that it can tell a changed pressure from a held one.
float lastPressure = 0.0f;

/// The action type table, by type name.
std::map<std::string, ActionType>& actionCodes() {
    // Built on first use, so the registrations below can fill it during static initialisation.
    static std::map<std::string, ActionType> s_actionCodes;
    return s_actionCodes;
}

/// Enters one action type; "unknown" has an empty name, so its distance test reads the "actions" table itself.
struct ActionRegistration {
    ActionRegistration(const char* key, ActionCode code, ActionTester& tester, const char* name = nullptr) {
        // Only a null name falls back to the key. The name later goes to distanceTest, so entries
        // that share a code, such as "stinkyshoe" and "bottle", still differ there.
        actionCodes()[key] = {static_cast<int>(code), name ? name : key, &tester};
    }
};

const ActionRegistration s_door("door", ActionCode::Door, s_test_default);
const ActionRegistration s_pushable("pushable", ActionCode::Pushable, s_test_pushable);
const ActionRegistration s_deploy("deploy", ActionCode::Deploy, s_test_deploy);
const ActionRegistration s_whack("whackable", ActionCode::Attack, s_test_whack);
const ActionRegistration s_bite("bite", ActionCode::Bite, s_test_whack);
const ActionRegistration s_pother("platformother", ActionCode::PlatformOther, s_test_default);
const ActionRegistration s_pickup("pickup", ActionCode::Pickup, s_test_pickup);
const ActionRegistration s_talk("talk", ActionCode::Talk, s_test_default);
const ActionRegistration s_ladder("ladder", ActionCode::Ladder, s_test_default);
const ActionRegistration s_elevator("elevator", ActionCode::Elevator, s_test_default);
const ActionRegistration s_inhal("wendle_inhalable", ActionCode::Inhalable, s_test_default);
const ActionRegistration s_open("open", ActionCode::Open, s_test_default);
const ActionRegistration s_stinky("stinkyclothes", ActionCode::Inhalable, s_test_default);
const ActionRegistration s_stinkyshoo("stinkyshoe", ActionCode::Inhalable, s_test_default);
const ActionRegistration s_bottle("bottle", ActionCode::Inhalable, s_test_default);
const ActionRegistration s_critter("critter", ActionCode::Attack, s_test_critter);
const ActionRegistration s_tother("targetother", ActionCode::Attack, s_test_default);
const ActionRegistration s_unknown("unknown", ActionCode::Unknown, s_test_default, "");
const ActionRegistration s_luabreak("luabreakable", ActionCode::Attack, s_test_whack);

Targeter s_globalTargeter;

ActionType emptyClassification() {
    return {0, "", &s_test_false};
}

/// The key of a platform: pushable and pickup by attribute, else the first word of its type text.
std::string platformKey(const vorn::PlatformNode& node) {
    float value = 0.0f;
    // When present, wendlePushable decides alone: at 0 neither the pickup attribute nor the type
    // text is read. A wendlePickupEnable of 0 instead falls through to the type text.
    if (customAttr(node, "wendlePushable", &value))
        return value > 0.0f ? "pushable" : "";
    if (customAttr(node, "wendlePickupEnable", &value) && value > 0.0f)
        return "pickup";
    const char* typeText = node.getGroundTypeString();
    if (!typeText)
        return "";
    const std::string_view text = typeText;
    // Without a space, find gives npos and substr takes the whole text. "door wood" gives "door";
    // a text that is empty or starts with a space ends as "platformother".
    const std::string_view firstWord = text.substr(0, text.find(' '));
    return firstWord.empty() ? "platformother" : std::string(firstWord);
}

std::string classificationKey(vorn::Thing* thing) {
    if (thing->isMovablePlatform()) {
        const vorn::PlatformNode* node = platformOwner(thing);
        return node ? platformKey(*node) : "";
    }
    return thing->isCritter() ? "critter" : "targetother";
}

void sendTargeted(vorn::Thing* thing, bool targeted) {
    // A weak target may have died since the last tick, so null is accepted and skipped.
    if (thing)
        thing->onMessage(vorn::Message(targeted ? vorn::MessageType::Targeted : vorn::MessageType::Untargeted));
}

// Critters whose species has a positive lockOnDistance skip the facing tests in consider, so they
// can be targeted behind the player's back.
bool locksOn(vorn::Thing* thing) {
    const Critter* critter = thing->isCritter();
    return critter && critter->getSpecies().lockOnDistance > 0.0f;
}

}  // namespace

ActionType classifyThing(vorn::Thing* thing) {
    if (!thing)
        return emptyClassification();
    const std::string key = classificationKey(thing);
    const auto found = actionCodes().find(key);
    // An entry is not enough, since its tester may still refuse this thing. Both failures give
    // code 0, which consider takes as no candidate.
    if (found == actionCodes().end() || !found->second.tester->actionTest(thing))
        return emptyClassification();
    return found->second;
}

Targeter::Targeter() = default;

Targeter::~Targeter() {
    actionTarget = nullptr;
    attackTarget = nullptr;
}

Targeter* Targeter::getGlobalTargeter() {
    return &s_globalTargeter;
}

void Targeter::init(kesh::Scheduler* scheduler, float newRange) {
    setScheduler(scheduler);
    setPriority(0);
    scheduleSoon();
    range = newRange;
    defaultRange = newRange;
    coneAngle = kDefaultConeAngle;
    featureMask |= feature::kLookAtMe;
    // The cast cuts toward zero: 2.9 gives 2 ticks of lag. At the default of 0 a lost target is
    // dropped at once.
    targeterResetLag = static_cast<int>(vorn::ConfigTable("targeter").getFloat("TARGET_LAG_FRAMES", 0.0f));
    lagCounter = targeterResetLag;
}

void Targeter::updateTask() {
    // Rescheduled before the early return, so the targeter keeps ticking while there is no player.
    // The old targets stay as they are in that time.
    scheduleIn(1);
    vorn::Thing* current = vorn::g_sim ? vorn::g_sim->activePlayer : nullptr;
    player = current ? current->isCritter() : nullptr;
    if (!player)
        return;

    const kesh::Vec3f yAxis = player->getOrient().transformYAxis();
    const kesh::Vec2f facing{yAxis.x, yAxis.y};
    const float cosAngle = std::cos(coneAngle);

    const kesh::BoundingBox& bounds = player->getBooBounds();
    // With range 3 and verticalReach 0.5, the player's box grows by 3 on both sides in x and y,
    // and by 0.5 up and down. This only preselects; the testers decide afterwards.
    const kesh::Vec3f grow{range, range, verticalReach};
    const kesh::BoundingBox searchBox{bounds.min - grow, bounds.max + grow};

    Best attack;
    Best action;
    {
        kesh::StackArray<vorn::Thing*> things;
        vorn::g_sim->thingTree->find(searchBox, things);
        for (vorn::Thing* thing : things)
            consider(thing, facing, cosAngle, attack, action);
    }
    commit(attack, action);
}

void Targeter::consider(vorn::Thing* thing, const kesh::Vec2f& facing, float cosAngle, Best& attack, Best& action) {
    // The mask holds "look_at_me" once the targeter runs, so every thing goes on to be classified.
    if (!thing->thingFlags.has(vorn::ThingFlag::ActionButton) && (thing->getFeatures() | featureMask) == 0 &&
        !thing->isCritter())
        return;
    const ActionType type = classifyThing(thing);
    if (type.code == 0)
        return;

    const kesh::Vec3f reference = player->getPosition();
    // Distance runs to the nearest point of the thing's box, not to its centre, so a large thing
    // is close when its edge is. A player inside the box gets d2 0.
    const kesh::Vec3f nearest = thing->getBooBounds().clampPoint(reference);
    const float dx = nearest.x - reference.x;
    const float dy = nearest.y - reference.y;
    const float d2 = dx * dx + dy * dy;
    if (!type.tester->distanceTest(d2, type.name, thing) || !type.tester->heightTest(nearest.z, player, thing))
        return;

    if (!locksOn(thing)) {
        // dot is not divided by the distance: offset (1, 2) with facing (0, 1) gives dot 2 and d2
        // 5. A negative dot means the thing lies behind and is rejected before angleTest.
        const float dot = dx * facing.x + dy * facing.y;
        if (dot < 0.0f || !type.tester->angleTest(dot, d2, cosAngle)) {
            // A candidate within reach but outside the cone ends the lag, so commit can drop the
            // old action target in this same tick.
            lagCounter = 0;
            return;
        }
    }

    // Ties go to the thing found later. An attack thing farther than the best attack so far still
    // competes as an action: after one at d2 4, one at 9 becomes the action candidate unless a
    // nearer one holds that place.
    if (type.code == static_cast<int>(ActionCode::Attack) && d2 <= attack.distance2)
        attack = {thing, d2, type.code};
    else if (d2 <= action.distance2)
        action = {thing, d2, type.code};
}

void Targeter::commit(const Best& attack, const Best& action) {
    bool commits = true;
    // With a lag of 2, a lost target survives two ticks (2 to 1, 1 to 0) and is cleared on the
    // third. The counter is refilled only when the target changes, not when the same one comes
    // back.
    if (!action.thing && lagCounter > 0) {
        --lagCounter;
        commits = false;
    }
    // Returning before the assignments lets the attack target set by classifyRayTarget outlive
    // this tick. Clearing the flag limits that to one tick.
    if (holdTargets) {
        holdTargets = false;
        return;
    }
    if (attack.thing != attackTarget.get()) {
        sendTargeted(attackTarget.get(), false);
        sendTargeted(attack.thing, true);
    }
    if (commits && action.thing != actionTarget.get()) {
        if (vorn::Thing* old = actionTarget.get()) {
            sendTargeted(old, false);
            // Must run while actionTarget still holds the old thing; after the assignment below,
            // the release would reach the new one.
            activateActionItem(0.0f);
        }
        sendTargeted(action.thing, true);
        lagCounter = targeterResetLag;
    }
    if (commits)
        actionTarget = action.thing;
    attackTarget = attack.thing;
    // Follows this tick's candidate even during lag, so it can be 0 while actionTarget is still
    // set.
    actionCode = action.code;
}

vorn::Thing* Targeter::getActionTarget() const {
    return attackTarget ? nullptr : actionTarget.get();
}

Critter* Targeter::getAttackTargetAsCritter() const {
    return attackTarget ? attackTarget->isCritter() : nullptr;
}

vorn::Platform* Targeter::getAttackTargetAsPlatform() const {
    return attackTarget && attackTarget->isMovablePlatform() ? attackTarget->isPlatform() : nullptr;
}

Critter* Targeter::getActionTargetAsCritter() const {
    return actionTarget && !attackTarget ? actionTarget->isCritter() : nullptr;
}

vorn::Platform* Targeter::getActionTargetAsPlatform() const {
    return actionTarget && !attackTarget && actionTarget->isMovablePlatform() ? actionTarget->isPlatform() : nullptr;
}

vorn::Thing* Targeter::getClosestTarget() const {
    const vorn::Thing* current = vorn::g_sim ? vorn::g_sim->activePlayer : nullptr;
    if (!current)
        return attackTarget.get();
    const kesh::Vec3f from = current->getPos();
    const auto distance2 = [&](const kesh::WeakPtr<vorn::Thing>& target) {
        // An absent target counts as 1000. Distances here run between positions, not to the box as
        // in consider.
        return target ? (target->getPos() - from).lengthSquared() : kNoCandidate;
    };
    return distance2(actionTarget) < distance2(attackTarget) ? actionTarget.get() : attackTarget.get();
}

void Targeter::activateActionItem(float pressure) {
    vorn::Thing* target = actionTarget.get();
    if (target && target->thingFlags.has(vorn::ThingFlag::ActionButton))
        target->onMessage(vorn::ActionButtonMessage(player, pressure, pressure != lastPressure));
    lastPressure = pressure;
    // The HUD's click depends on the pressure alone, so it plays without a target too.
    if (pressure >= 1.0f) {
        if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
            hud->actionButtonClick();
    }
}

// The caller must have a sim running. An answer of 0 can also mean that the thing hit has the
// empty type, and then it is still the attack target.
int Targeter::classifyRayTarget(kesh::Vec3f from, kesh::Vec3f to, vorn::Thing* ignored) {
    vorn::SimCollisionResult hit;
    if (!vorn::g_sim->thingTree->collideSegment(ignored, from, to, plim::collision::kSolid, &hit) || !hit.hitThing)
        return 0;
    attackTarget = hit.hitThing;
    holdTargets = true;
    return classifyThing(hit.hitThing).code;
}

void Targeter::onPlayerSwitch() {
    // With no lag left, the next tick that finds no action candidate drops the target at once.
    lagCounter = 0;
    activateActionItem(0.0f);
}

}  // namespace game
