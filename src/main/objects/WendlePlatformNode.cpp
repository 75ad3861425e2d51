/*
 * Turns messages and updates into attributes that the graph reads, and graph attributes into
 * platform behaviour. Setup caches the indexes of the optional numeric attributes; later code
 * compares them with kNoAttr instead of searching by name. Messages are sorted by sender features
 * or damage type into small codes, written as floats. A move of the parent can make the platform
 * send touches of its own, which another such node may encode in turn. The base class still gets
 * every message and update.
 */
#include "main/objects/WendlePlatformNode.h"
#include "main/objects/CustomAttr.h"

#include "elem/kesh/memory/StackMem.h"
#include "elem/records/CollisionResult.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/ThingTree.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/Globals.h"

namespace game {

namespace {

/// Whether the graph of the node lies in the cell that the globals keep in `special`.
bool inSpecialCell(const plim::CellSet& cells, const vorn::Cell* special) {
    // Only the first cell counts. A null `special` gives false outright, so it cannot match a
    // failed cell lookup.
    const plim::CellID first = cells.empty() ? plim::CellID::INVALID : cells[0];
    return special && vorn::g_sim && vorn::g_sim->getCell(first) == special;
}

}  // namespace

bool WendlePlatformNode::init(const vorn::NodeParams* params) {
    // If the base fails, the indexes keep their default kNoAttr, which the other methods treat as
    // absent.
    if (!PlatformNode::init(params))
        return false;
    if (inSpecialCell(params->cells, globals.hudCell) || inSpecialCell(params->cells, globals.menuCell))
        setOutputAttr(GameSolid, 0.0f);
    const char* inhalable = getInhalableKind();
    if (inhalable && *inhalable && getPlatform())
        getPlatform()->setFeatures(getPlatform()->getFeatures() | feature::kInhalable | feature::kLookAtMe);

    toucherAttr = lookupCustomNumericAttr("wendleToucher");
    whackerAttr = lookupCustomNumericAttr("wendleWhacker");
    actionerAttr = lookupCustomNumericAttr("wendleActioner");
    lightAsCritterAttr = lookupCustomNumericAttr("wendleLightAsCritter");
    targetedAttr = lookupCustomNumericAttr("wendleTargeted");
    stiltsAttr = lookupCustomNumericAttr("wendleActionableByStilts");
    return true;
}

void WendlePlatformNode::updateNode(unsigned mask) {
    if ((mask & kParentMoved) && (getTouchMask() & feature::kPlatformCollider))
        pushTouchedThings();
    // A trigger reapplies the light setting even when the attribute did not change.
    const bool lightChanged = (mask & customAttrBit(lightAsCritterAttr)) || (mask & kTriggered);
    if (lightAsCritterAttr != kNoAttr && lightChanged && getPlatform())
        getPlatform()->setLightAsCritter(attr(lightAsCritterAttr) > 0.0f);
    PlatformNode::updateNode(mask);
}

void WendlePlatformNode::pushTouchedThings() {
    vorn::Platform* platform = getPlatform();
    if (!platform || !vorn::g_sim || !vorn::g_sim->thingTree)
        return;
    kesh::StackArray<vorn::Thing*> touched;
    vorn::g_sim->thingTree->find(platform->getBooBounds(), touched);
    // Set before any message goes out, because receivers classify the sender by its features:
    // toucherCode gives Platform for this bit. It is not taken off again here.
    platform->setFeatures(platform->getFeatures() | feature::kPlatformCollider);
    for (vorn::Thing* thing : touched) {
        if (thing == platform)
            continue;
        // Lives for one pass of the loop, and the message gets its address, so a receiver must not
        // keep the pointer after onMessage.
        plim::GroundType ground{.flags = plim::collision::kAny | plim::collision::kField};
        thing->onMessage(vorn::TouchMessage(platform, thing->getBooBounds().center(), &ground));
    }
}

void WendlePlatformNode::onMessage(const vorn::Message& message) {
    switch (message.type) {
    case vorn::MessageType::ActionButton:
        // Without a sender the last code stays as it was.
        if (message.sender)
            writeCode(actionerAttr, static_cast<int>(actionerCode(message.sender->getFeatures())));
        break;
    case vorn::MessageType::Touch:
        if (message.sender)
            writeCode(toucherAttr, static_cast<int>(toucherCode(message.sender->getFeatures())));
        break;
    case vorn::MessageType::Damage:
        // The unchecked cast relies on Damage messages arriving here as WendleDamageMessage.
        writeCode(whackerAttr,
                  whackerCode(static_cast<int>(static_cast<const WendleDamageMessage&>(message).damageType)));
        break;
    case vorn::MessageType::Targeted:
    case vorn::MessageType::Untargeted:
        if (targetedAttr != kNoAttr)
            setInputAttr(targetedAttr, message.type == vorn::MessageType::Targeted ? 1.0f : 0.0f);
        break;
    default: break;
    }
    PlatformNode::onMessage(message);
}

void WendlePlatformNode::writeCode(int index, int code) {
    // Code 0 is a real answer (Tobrek, or a bopper blow), so 0 does not mean nobody.
    if (index != kNoAttr)
        setOutputAttr(index, static_cast<float>(code));
}

const char* WendlePlatformNode::getGroundTypeString() const {
    return attr(GameInZ) != 0.0f ? nullptr : PlatformNode::getGroundTypeString();
}

bool WendlePlatformNode::isValidStiltsTarget() const {
    return stiltsAttr != kNoAttr && attr(stiltsAttr) != 0.0f;
}

// The first match wins. The stilts bit is tested before Maren's, so a sender with both gives
// MarenOnStilts (4), not Maren (1). The platform bit counts only for a sender with none of the
// children's bits. The graph gets the enum's numbers, so reordering the enum changes what it
// reads.
WendlePlatformNode::Toucher WendlePlatformNode::toucherCode(vorn::FeatureMask features) {
    using namespace feature;
    if (features & kTobrek)
        return Toucher::Tobrek;
    if (features & kMarenStilts)
        return Toucher::MarenOnStilts;
    if (features & kMaren)
        return Toucher::Maren;
    if (features & kPim)
        return Toucher::Pim;
    if (features & kPlatformCollider)
        return Toucher::Platform;
    return Toucher::Other;
}

// There is no platform case here, so the numbers differ from toucherCode: MarenOnStilts is 3
// instead of 4, Other 4 instead of 5.
WendlePlatformNode::Actioner WendlePlatformNode::actionerCode(vorn::FeatureMask features) {
    using namespace feature;
    if (features & kTobrek)
        return Actioner::Tobrek;
    if (features & kMarenStilts)
        return Actioner::MarenOnStilts;
    if (features & kMaren)
        return Actioner::Maren;
    if (features & kPim)
        return Actioner::Pim;
    return Actioner::Other;
}

// Both melee types share 2; a value that is not listed ends as 4.
int WendlePlatformNode::whackerCode(int damageType) {
    switch (static_cast<DamageType>(damageType)) {
    case DamageType::Shot: return 1;
    case DamageType::Bopper: return 0;
    case DamageType::Melee:
    case DamageType::FieldMelee: return 2;
    case DamageType::EnemyProjectile: return 3;
    default: return 4;
    }
}

}  // namespace game
