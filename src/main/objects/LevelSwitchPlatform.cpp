/*
 * Stores a level name at construction and asks the game to preload that level on each touch by a
 * thing with the player feature.
 */
#include "main/objects/LevelSwitchPlatform.h"

#include "main/framework/Game.h"
#include "main/framework/GameFeatures.h"

namespace game {
namespace {

const struct RegisterPreload {
    RegisterPreload() { vorn::registerPlatformFactory("preloadlevel", LevelSwitchPlatform::newLevelSwitchPlatform); }
} s_register;

}  // namespace

LevelSwitchPlatform::LevelSwitchPlatform(const vorn::PlatformInit& init) : WendlePlatform(init) {
    const char* argument = typeArgument(init);
    // The type's argument wins, then the platform's own name, then an empty string, so a null is
    // never assigned.
    levelName = argument ? argument : init.name ? init.name : "";
}

void LevelSwitchPlatform::onMessage(const vorn::Message& message) {
    const auto* touch = message.as<vorn::TouchMessage>();
    if (touch && touch->sender && touch->sender->hasAnyFeature(feature::kPlayer))
        gameStartLevelPreload(levelName.c_str());
}

vorn::Platform* LevelSwitchPlatform::newLevelSwitchPlatform(const vorn::PlatformInit& init) {
    return newPlatform<LevelSwitchPlatform>(init);
}

}  // namespace game
