/*
 * Registers two level types that hand over to the level their entry names as "nextLevel". The cut
 * scene latches a skip while the game asks whether to hold the pad, and acts on it in
 * `updateTask`. The demonstration fades to black first and switches once the fade is complete.
 */
#include "main/levels/CutSceneLevel.h"

#include "elem/kesh/math/Color.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Fader.h"
#include "elem/vorn/world/Sim.h"
#include "main/framework/GameController.h"
#include "main/levels/LevelType.h"

namespace game {
namespace {

const LevelType s_cutScene("CutSceneLevel", CutSceneLevel::factory);
const LevelType s_demo("DemoLevel", DemoLevel::factory);

constexpr float kFadeSeconds = 0.5f;

// Either key may be missing: null then stands for the default level or its default locator.
void switchToNext(BaseLevel& level) {
    const vorn::ConfigTable entry = level.getEntry();
    level.signalLevelSwitch(entry.getString("nextLevel", nullptr), entry.getString("nextStartspot", nullptr));
}

}  // namespace

std::unique_ptr<BaseLevel> CutSceneLevel::factory(const char* name) {
    return std::make_unique<CutSceneLevel>(name);
}

// Returns true without asking the base class, so the countdown of `controllerPauseTicks` does not
// run here.
bool CutSceneLevel::wantControllerPaused() {
    kesh::ControllerState& pad = getGameController();
    for (kesh::Button button : {BUTTON_ACTION, BUTTON_JUMP, BUTTON_PAUSE, BUTTON_SWITCH_PLAYERS, BUTTON_ATTACK}) {
        if (pad.acknowledge(button)) {
            skipRequested = true;
            break;
        }
    }
    return true;
}

void CutSceneLevel::updateTask() {
    GameLevel::updateTask();
    if (!skipRequested)
        return;
    vorn::GameStateVar::set("GoLetterBox", 0.0f);
    switchToNext(*this);
}

std::unique_ptr<BaseLevel> DemoLevel::factory(const char* name) {
    return std::make_unique<DemoLevel>(name);
}

void DemoLevel::updateTask() {
    GameLevel::updateTask();
    // Once the fade has begun the button is no longer read, and the switch waits for the fade to
    // end.
    if (fadingOut) {
        if (vorn::g_sim->fader->fadeComplete())
            switchToNext(*this);
        return;
    }
    if (!getGameController().acknowledge(BUTTON_FREECAM_ACTIVATE))
        return;
    vorn::g_sim->fader->fadeOut(kFadeSeconds, kesh::Color4f::BLACK);
    fadingOut = true;
    onLevelSwitchPending(nullptr, nullptr);
}

}  // namespace game
