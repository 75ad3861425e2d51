/*
 * Launches a mini-game in two steps: a nonzero launcher value is stored as the pending request,
 * and a later update that reads 0 pushes the matching menu. The same update then runs the ordinary
 * level work or, with a menu on the stack, only queues itself again.
 */
#include "main/minigames/MiniGameLevel.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/vorn/audio/DynamicMusic.h"
#include "elem/vorn/world/HelpTextManager.h"
#include "elem/vorn/world/Sim.h"
#include "main/devtools/CheatHandler.h"
#include "main/framework/DiscError.h"
#include "main/framework/GameLoop.h"
#include "main/levels/LevelType.h"
#include "main/menus/MenuTask.h"
#include "main/minigames/MenuDDRGame.h"
#include "main/minigames/SimonSaysGame.h"

namespace game {
namespace {

const LevelType s_type("MiniGameLevel", MiniGameLevel::factory);

}  // namespace

std::unique_ptr<BaseLevel> MiniGameLevel::factory(const char* name) {
    return std::make_unique<MiniGameLevel>(name);
}

MiniGameLevel::MiniGameLevel(const char* name) : GameLevel(name) {
    vorn::GameStateVar::set("mini_mission_score", kScoreBuilt);
}

MiniGameLevel::~MiniGameLevel() = default;

void MiniGameLevel::updateTask() {
    const int request = kesh::truncateTo<int>(launcher.get());
    if (request != 0)
        pendingRequest = request;
    else
        openRequestedGame();

    // Tested after the request is handled, since that step may just have pushed a menu.
    if (menuStack.empty())
        GameLevel::updateTask();
    else
        scheduleIn(1);
}

void MiniGameLevel::openRequestedGame() {
    switch (static_cast<MiniGameRequest>(pendingRequest)) {
    case MiniGameRequest::Piano:
        vorn::DynamicMusic::stopMusic(0.0f);
        pushNewMenu(std::make_unique<MenuDDRGame>());
        break;
    case MiniGameRequest::LockPick: pushNewMenu(std::make_unique<SimonSaysGame>()); break;
    // A pending 0 ends here, and so does an unknown number such as 3, which stays pending until
    // the script writes another nonzero value.
    default: return;
    }
    // Reached only after a push, so one request opens one menu however many updates read 0
    // afterwards.
    pendingRequest = 0;
}

bool MiniGameLevel::wantGamePaused() {
    MenuTask* top = getActiveMenu();
    vorn::HelpTextManager* helpText = vorn::g_sim->helpText.get();
    return (top && top->pauseGame()) || cheatHandler->inMenu() || (helpText && helpText->wantGamePaused()) ||
           isControllerMessageUp() || discCoverOpened;
}

}  // namespace game
