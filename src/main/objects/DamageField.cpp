/*
 * Static registration ties three platform type names to factories for two kinds of platform. A
 * damage field looks up its attributes at construction, reads its switch and amount again at each
 * touch, and answers a touch that passes its tests with a damage message to the toucher. A light
 * field works in two steps: it tells a touching party child that it is in the beam, and on a
 * SeenInLight message it tints the controlled child and raises the shared s_siren. It does so
 * once, as caught is never lowered here.
 */
#include "main/objects/DamageField.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/util/StringUtil.h"
#include "elem/vorn/body/Body.h"
#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/nodes/PlatformNode.h"
#include "main/critter/Critter.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/framework/GameFeatures.h"
#include "main/objects/PlatformKinds.h"
#include "main/player/CSMessage.h"
#include "main/player/SquadController.h"

#include <cmath>
#include <cstdlib>

namespace game {
namespace {

constexpr float kDefaultResetSeconds = 5.0f;

/// The child under control, or null without a party.
Critter* controlledChild() {
    const SquadController* party = SquadController::getController();
    return party ? party->getActivePlayer() : nullptr;
}

bool isPartyChild(const Critter* critter) {
    const SquadController* party = SquadController::getController();
    return party && party->isQuarrell(critter);
}

// Builds the same object as "damagefield"; the touchable bit is or-ed in so that features set
// during construction survive.
vorn::Platform* newDamageGeometryPlatform(const vorn::PlatformInit& init) {
    vorn::Platform* platform = DamageFieldPlatform::newDamageFieldPlatform(init);
    if (platform)
        platform->setFeatures(platform->getFeatures() | feature::kTouchable);
    return platform;
}

const struct RegisterFields {
    RegisterFields() {
        vorn::registerPlatformFactory("damagefield", DamageFieldPlatform::newDamageFieldPlatform);
        vorn::registerPlatformFactory("damagegeometry", newDamageGeometryPlatform);
        vorn::registerPlatformFactory("lightfield", LightField::newLightField);
    }
} s_register;

}  // namespace

DamageFieldPlatform::DamageFieldPlatform(const vorn::PlatformInit& init)
    : WendlePlatform(init), activeAttr(ownerAttr("wendleDamageActive")), valueAttr(ownerAttr("wendleDamageValue")),
      stiltsPreventAttr(ownerAttr("wendleStiltsPreventDamage")) {
    // Read once here, unlike the switch and the amount, so a later change of these attributes does
    // not turn the blow.
    for (int axis = 0; axis < 3; ++axis)
        direction[axis] =
            ownerValue(ownerAttr(kesh::stringprintf("wendleDamageDirection%c", "XYZ"[axis]).c_str()), 0.0f);
    // "damagefield 3" gives 3. Text that does not start with a number gives 0, which sends no blow
    // unless the value attribute supplies an amount.
    if (const char* argument = typeArgument(init))
        baseDamage = static_cast<int>(std::strtol(argument, nullptr, 10));
    // Rounded down before the conversion: 2.7 gives 2 and -0.5 gives -1. Without the attribute the
    // type stays 0.
    const int responseAttr = ownerAttr("wendleDamageResponseType");
    if (responseAttr != vorn::Node::kNoAttr)
        responseType = kesh::truncateTo<int>(std::floor(ownerValue(responseAttr, 0.0f)));
}

void DamageFieldPlatform::onMessage(const vorn::Message& message) {
    vorn::Platform::onMessage(message);
    const auto* touch = message.as<vorn::TouchMessage>();
    if (!touch || !touch->sender || !owner())
        return;
    vorn::Thing& victim = *touch->sender;
    if (!victim.hasAnyFeature(owner()->getTouchMask()))
        return;
    // A node without the attribute is always active; with it, only a value of exactly 0 switches
    // the field off.
    if (activeAttr != vorn::Node::kNoAttr && owner()->attr(activeAttr) == 0.0f)
        return;
    const bool stiltsSafe = ownerValue(stiltsPreventAttr, 0.0f) > 0.0f;
    if (stiltsSafe && victim.isCritter() && victim.hasAnyFeature(feature::kMarenStilts))
        return;
    // Amounts are whole numbers, so an attribute value of 0.9 counts as 0 and sends nothing.
    const int amount = currentAmount();
    if (amount == 0)
        return;
    victim.onMessage(
        WendleDamageMessage(this, touch->point, amount, static_cast<DamageType>(responseType), blowDirection(victim)));
}

// When the node has the value attribute it replaces the number from the type string, even with 0.
// The caller must have checked owner() first.
int DamageFieldPlatform::currentAmount() const {
    if (valueAttr == vorn::Node::kNoAttr)
        return baseDamage;
    return kesh::truncateTo<int>(owner()->attr(valueAttr));
}

kesh::Vec3f DamageFieldPlatform::blowDirection(const vorn::Thing& victim) const {
    const vorn::EffectGraph* effect = owner()->getGraph()->isEffectGraph();
    if (direction == kesh::Vec3f::zero || !effect)
        return victim.getPos() - getBooBounds().center();
    const kesh::Mat4f& origin = effect->getEffectOrigin();
    // Subtracting the translation leaves a pure direction. With an unrotated, unscaled effect at
    // (10, 0, 0), the direction (0, 0, 1) maps to (10, 0, 1), and the difference is (0, 0, 1)
    // again.
    return origin.transformPoint(direction) - origin.translation();
}

vorn::Platform* DamageFieldPlatform::newDamageFieldPlatform(const vorn::PlatformInit& init) {
    return newPlatform<DamageFieldPlatform>(init);
}

LightField::LightField(const vorn::PlatformInit& init)
    : WendlePlatform(init), resetTime(ownerValue(ownerAttr("wendleLightfieldResetTime"), kDefaultResetSeconds)),
      enableAttr(ownerAttr("wendleLightfieldEnable")) {
    const int channels[] = {ownerAttr("wendleLightfieldColorRed"), ownerAttr("wendleLightfieldColorGreen"),
                            ownerAttr("wendleLightfieldColorBlue"), ownerAttr("wendleLightfieldColorAlpha")};
    // The colour is taken only when all four channels exist; with one missing the beam stays
    // white.
    bool all = true;
    for (const int channel : channels)
        all = all && channel != vorn::Node::kNoAttr;
    if (all)
        color = {ownerValue(channels[0], 1.0f), ownerValue(channels[1], 1.0f), ownerValue(channels[2], 1.0f),
                 ownerValue(channels[3], 1.0f)};
    addFeatures(feature::kTouchable);
    s_siren = 0.0f;
}

// Looks the child up at this moment, since the field keeps no pointer to it. Without a party or a
// body, only the siren is reset.
LightField::~LightField() {
    if (Critter* child = controlledChild(); child && child->getBody())
        child->getBody()->resetShaderOverride();
    s_siren = 0.0f;
}

void LightField::onMessage(const vorn::Message& message) {
    vorn::Platform::onMessage(message);
    if (caught)
        return;
    if (const auto* touch = message.as<vorn::TouchMessage>()) {
        // A child in a stealth zone is not seen.
        Critter* child = touch->sender ? touch->sender->isCritter() : nullptr;
        if (isPartyChild(child) && !child->inStealthZone)
            child->onMessage(LightFieldMessage(this, color));
    } else if (message.type == vorn::MessageType::SeenInLight) {
        catchPlayer();
    }
}

// Acts on the child under control, whoever sent the message. The flag is raised before anything is
// sent, so a message that comes back to this field meanwhile is ignored.
void LightField::catchPlayer() {
    caught = true;
    if (Critter* child = controlledChild()) {
        child->visible = true;
        child->onMessage(CSNotifyMessage(child, "defeat_caught"));
        if (vorn::Body* body = child->getBody()) {
            const vorn::Body::Tint tint{color.rgb(), color.a};
            body->diffuseTint = tint;
            body->emissiveTint = tint;
        }
    }
    s_siren = 1.0f;
}

vorn::Platform* LightField::newLightField(const vorn::PlatformInit& init) {
    return newPlatform<LightField>(init);
}

}  // namespace game
