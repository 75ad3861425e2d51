/*
 * Puts up the entry's help text on the first tick, waits until nothing wants the game paused, then
 * fades to black and switches to the next level. `showPending` and `fadingOut` each change once,
 * so the text is enabled once and one fade is started.
 */
#include "main/levels/TextLevel.h"

#include "elem/kesh/math/Color.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/vorn/world/Fader.h"
#include "elem/vorn/world/HelpTextManager.h"
#include "elem/vorn/world/Sim.h"
#include "main/framework/Game.h"
#include "main/framework/GameController.h"
#include "main/hud/InGameHUD.h"
#include "main/hud/TextManager.h"
#include "main/levels/GameLevel.h"
#include "main/levels/LevelType.h"

namespace game {
namespace {

const LevelType s_type("TextLevel", LevelType::factory<TextLevel>, LevelType::Loading::NoFile);

constexpr float kFadeSeconds = 0.5f;

}  // namespace

TextLevel::TextLevel(const char* name) : BaseLevel(name) {
    const vorn::ConfigTable entry = getEntry();
    helpText = entry.getString("helpText", "");
    const char* nextLevel = entry.getString("nextLevel", "");
    const std::string preloadLevel = entry.getString("preloadLevel", nextLevel);
    // The number is cut to an integer first, so 0.9 asks for no save and 1 does.
    if (kesh::truncateTo(entry.getFloat("saveAfterMovie", 0)) >= 1)
        gSaveInNextLevel = true;
    gameStartLevelPreload(preloadLevel.c_str());
    make_Hud();
    initGameStates();
}

TextLevel::~TextLevel() {
    delete_Hud();
}

void TextLevel::updateTask() {
    BaseLevel::updateTask();
    // Comes before the pause test below, so that a pause brought on by the text is seen in the
    // same tick. With no text and no other pause, the fade starts at once.
    if (std::exchange(showPending, false) && !helpText.empty() && vorn::g_sim->helpText)
        vorn::g_sim->helpText->enable(helpText.c_str(), static_cast<int>(BUTTON_CANCEL_CUT_SCENE));
    if (fadingOut) {
        if (vorn::g_sim->fader->fadeComplete()) {
            const vorn::ConfigTable entry = getEntry();
            signalLevelSwitch(entry.getString("nextLevel", nullptr), entry.getString("nextStartspot", nullptr));
        }
    } else if (!wantGamePaused()) {
        vorn::g_sim->fader->fadeOut(kFadeSeconds, kesh::Color4f::BLACK);
        fadingOut = true;
    }
}

void TextLevel::render(float /*dt*/) {
    renderWithoutScene();
}

}  // namespace game
