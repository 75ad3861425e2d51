/*
 * Passes a boss fight's meter path, health and maximum on to the HUD's character panel, which one
 * helper looks up at each call, so no pointer is kept between calls and the class holds no state.
 */
#include "main/enemies/BossMeter.h"

#include "elem/vorn/script/ConfigTable.h"
#include "main/hud/HudCharacter.h"
#include "main/hud/InGameHUD.h"

#include <cstring>

namespace game {

HUD_Character* BossMeter::panel() {
    InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD();
    return hud ? hud->getCharacter() : nullptr;
}

void BossMeter::setPath(const vorn::ConfigTable& species, const char* key, const char* fallback) {
    HUD_Character* character = panel();
    if (!character)
        return;
    const char* path = species.getString(key, fallback);
    auto& field = character->bossMeterPath;
    // One element is kept back for the terminator, so a field of 64 would take at most 63
    // characters; a null path counts as length 0 and leaves an empty string.
    std::size_t length = path ? std::min(std::strlen(path), field.size() - 1) : 0;
    if (path)
        std::memcpy(field.data(), path, length);
    field[length] = '\0';
}

void BossMeter::show(float value, float maximum) {
    if (HUD_Character* character = panel())
        character->showBossHealth(true, value, maximum);
}

void BossMeter::update(float value, bool slide) {
    if (HUD_Character* character = panel())
        character->updateBossHealth(value, slide);
}

void BossMeter::hide(float maximum) {
    if (HUD_Character* character = panel())
        character->showBossHealth(false, 0, maximum);
}

}  // namespace game
