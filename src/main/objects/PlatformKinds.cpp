/*
 * Registers the simple platform kinds by name and holds their reactions to messages. Most of the
 * kinds act directly on the toucher or on global game state, such as the inventory or the group
 * health. The apple counts inhales before it answers, and the platform that hurts also runs as a
 * task, which counts down its cooldown between blows.
 */
#include "main/objects/PlatformKinds.h"

#include "elem/kesh/math/Random.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/nodes/PlatformNode.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/framework/Game.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/Globals.h"
#include "main/items/InventionData.h"
#include "main/items/Inventory.h"
#include "main/items/Item.h"

#include <cstring>

namespace game {
namespace {

// Adds the look-at feature to a plain WendlePlatform after it is built, keeping the bits it
// already has. The target names registered below share this factory, so they differ only by name.
vorn::Platform* newTargetable(const vorn::PlatformInit& init) {
    vorn::Platform* platform = newPlatform<WendlePlatform>(init);
    if (platform)
        platform->setFeatures(platform->getFeatures() | feature::kLookAtMe);
    return platform;
}

/// The character that sent a touch, or null for another message or sender.
Critter* touchingCritter(const vorn::Message& message) {
    const auto* touch = message.as<vorn::TouchMessage>();
    return touch && touch->sender ? touch->sender->isCritter() : nullptr;
}

const struct RegisterKinds {
    RegisterKinds() {
        vorn::registerPlatformFactory("rottenapple", RottenApple::newRottenApple);
        for (const char* name :
             {"pushable", "deploy", "whackable", "boppable", "shootable", "wendle_inhalable", "open"})
            vorn::registerPlatformFactory(name, newTargetable);
        vorn::registerPlatformFactory("hurt_the_kids", HurtTheKidsPlatform::newHurtTheKidsPlatform);
        vorn::registerPlatformFactory("waterfall", PimWaterfallPlatform::newPimWaterfallPlatform);
        vorn::registerPlatformFactory("stealthzone", StealthZone::newStealthZone);
        vorn::registerPlatformFactory("pickup", PickupPlatform::newPickupPlatform);
    }
} s_registerKinds;

}  // namespace

vorn::GameStateVar s_siren("startSiren", 0.0f);

RottenApple::RottenApple(const vorn::PlatformInit& init) : Suckable(init) {
    addFeatures(feature::kLookAtMe);
}

void RottenApple::onMessage(const vorn::Message& message) {
    if (const auto* inhale = message.as<InhaleMessage>()) {
        ++inhaleCount;
        // The count goes up before the test, so with a delay of 10 the eleventh inhale is the
        // first to be answered, and each later one is answered too.
        if (inhaleCount > InventionData::getInventionData().inhaler.inhaleDelay) {
            if (inhale->replyTo)
                inhale->replyTo->onMessage(vorn::Message(vorn::MessageType::InhaleAnswer, this));
        } else {
            // A jitter of the apple that nothing uses; its draws still move the random stream on.
            for (int axis = 0; axis < 3; ++axis)
                kesh::rrand(0.1f);
        }
    }
    vorn::Platform::onMessage(message);
}

vorn::Platform* RottenApple::newRottenApple(const vorn::PlatformInit& init) {
    return newPlatform<RottenApple>(init);
}

// Only a blow that arrives with the cooldown run out costs health. One that comes earlier is not
// saved up, but still reaches the base class.
void HurtTheKidsPlatform::onMessage(const vorn::Message& message) {
    const auto* damage = message.as<vorn::DamageMessage>();
    if (damage && cooldown <= 0.0f) {
        globals.setGroupHealth(globals.getGroupHealth() - static_cast<float>(damage->amount));
        if (globals.getGroupHealth() <= 0.0f)
            resetLevelOnDeath();
        // Starts the countdown; the task must be scheduled with it, or the cooldown would never
        // fall and no later blow would count.
        cooldown = kCooldownSeconds;
        scheduleSoon();
    }
    vorn::Platform::onMessage(message);
}

// Reschedules itself until the cooldown is below 0, then goes idle. With frames of 0.5 seconds it
// passes 1.5, 1.0, 0.5 and 0, and stops at -0.5; a blow already counts again at 0.
void HurtTheKidsPlatform::updateTask() {
    cooldown -= getScheduler()->getScaledFrameTime();
    if (cooldown >= 0.0f && !isScheduled())
        scheduleSoon();
}

vorn::Platform* HurtTheKidsPlatform::newHurtTheKidsPlatform(const vorn::PlatformInit& init) {
    return newPlatform<HurtTheKidsPlatform>(init);
}

void PimWaterfallPlatform::onMessage(const vorn::Message& message) {
    Critter* child = touchingCritter(message);
    if (child && child->isChild())
        child->setAnim(critteranim::findOrAdd("slide_spin", critteranim::None), vorn::AnimFlag::Restart, 0);
}

vorn::Platform* PimWaterfallPlatform::newPimWaterfallPlatform(const vorn::PlatformInit& init) {
    return newPlatform<PimWaterfallPlatform>(init);
}

// Each touch raises the flag and nothing here lowers it. LightField::onMessage tests it before it
// tells a child about the beam.
void StealthZone::onMessage(const vorn::Message& message) {
    if (Critter* critter = touchingCritter(message))
        critter->inStealthZone = true;
}

vorn::Platform* StealthZone::newStealthZone(const vorn::PlatformInit& init) {
    return newPlatform<StealthZone>(init);
}

PickupPlatform::PickupPlatform(const vorn::PlatformInit& init) : WendlePlatform(init) {
    addFeatures(feature::kLookAtMe);
}

void PickupPlatform::onMessage(const vorn::Message& message) {
    if (const auto* action = message.as<vorn::ActionButtonMessage>()) {
        // A button release, or a press after the component is taken, ends here and does not reach
        // the base class.
        if (taken || !action->isPressed())
            return;
        const char* type = owner() ? owner()->getGroundTypeString() : nullptr;
        // The name is everything after the first blank: "pickup gear" collects "gear", and "pickup
        // big gear" collects "big gear".
        if (const char* blank = type ? std::strchr(type, ' ') : nullptr)
            Inventory::getGlobalInventory()->collectComponent(blank + 1, 1);
        const int again = ownerAttr("wendlePickupReAttainability");
        // Only a value above 0 keeps the pickup available for further presses.
        if (!(ownerValue(again, 0.0f) > 0.0f))
            taken = true;
    }
    vorn::Platform::onMessage(message);
}

vorn::Platform* PickupPlatform::newPickupPlatform(const vorn::PlatformInit& init) {
    return newPlatform<PickupPlatform>(init);
}

}  // namespace game
