/*
 * Turns pad state into button and stick callbacks for the menu on top, and decides when a menu is
 * done. Each update reads input only after the items have flown on; a handler that returns Leave
 * sets a pending transition, which is polled on later updates until the menu is ready. A pausable
 * menu swaps the world's menu scheduler for a private one before it opens the pause menu, so its
 * own task stops being run. A restorer task on the private scheduler swaps it back once that menu
 * is on top again.
 */
#include "main/menus/MenuTask.h"

#include "elem/gorel/TextureCache.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/world/Sim.h"
#include "main/devtools/CheatHandler.h"
#include "main/framework/DiscError.h"
#include "main/framework/GameController.h"
#include "main/framework/GameLoop.h"
#include "main/levels/BaseLevel.h"
#include "main/menus/MenuPause.h"

#include <algorithm>
#include <cstring>

namespace game {
namespace {

/// A press that nobody has taken yet.
bool newlyPressed(const kesh::ControllerState& state, kesh::Button button) {
    return state.buttons[button] > 0 && !state.acknowledged[button];
}

struct Direction {
    StickDirection direction;
    int timer;
};

}  // namespace

bool isControllerIgnored() {
    static vorn::GameStateVar s_ignoreController("ignoreController");
    return s_ignoreController.get() != 0;
}

MenuTask::MenuTask(const char* menuName) : kesh::Task(vorn::g_sim ? vorn::g_sim->menuScheduler : nullptr, kPriority) {
    // At most 259 characters go into a zeroed array of 260, so the name stays terminated even when
    // it is cut.
    if (menuName)
        std::strncpy(name.data(), menuName, kMaxNameLength);
    if (getScheduler())
        scheduleAt(getScheduler()->getNextFrame());
}

MenuTask::~MenuTask() {
    gorel::invalidateTextureCache();
}

void MenuTask::updateTask() {
    MenuResult result = MenuResult::Stay;
    if (flyOnDone)
        result = handleInput(getScheduler()->getScaledFrameTime());
    // Tested before a new Leave is stored below, so `readyToTransition` is first asked on the
    // update after the press.
    if (pendingTransition != MenuResult::Stay && readyToTransition()) {
        result = pendingTransition;
        done = true;
    }
    if (result == MenuResult::Leave)
        pendingTransition = MenuResult::Leave;
    scheduleIn(1);
    // Checked after input, so input starts on the update after the fly-on ends.
    if (!flyOnDone)
        updateFlyOnDone();
}

void MenuTask::initLevel() {
    loadMenuItems();
}

void MenuTask::unloadLevel() {
    if (vorn::g_sim && vorn::g_sim->levelGraph)
        unloadMenuItems();
}

void MenuTask::loadMenuItems() {
    flyOnDone = false;
}

void MenuTask::init() {
    loadMenuItems();
}

MenuResult MenuTask::handleInput(float dt) {
    if (discCoverOpened)
        return MenuResult::Stay;
    kesh::ControllerState& pad = getGameController();
    // The cheat combination returns before `acknowledgeAll`, which leaves the press unacknowledged
    // for other readers.
    if (pad.buttons[BUTTON_CHEAT] > 0 && newlyPressed(pad, BUTTON_MENU))
        return MenuResult::Stay;
    const BaseLevel* level = BaseLevel::activeLevel();
    if (level && level->cheatHandler && level->cheatHandler->cheatingActive())
        return MenuResult::Stay;
    if (pendingTransition != MenuResult::Stay)
        return MenuResult::Stay;
    const MenuResult result = handleController(dt, 0);
    // Marks the presses as taken, so a held button does not reach the handlers again on the next
    // step.
    pad.acknowledgeAll();
    return result;
}

MenuResult MenuTask::handleController(float dt, int port) {
    if (controllerPulled || isControllerIgnored())
        return MenuResult::Stay;
    port = std::clamp(port, 0, kesh::kControllerCount - 1);
    const kesh::ControllerState& pad = getGameController();
    MenuResult result = MenuResult::Stay;

    // The first call for a port only adds to its age. The press that opened the menu is thus
    // acknowledged by `handleInput` without acting on the new menu.
    if (inputAge[port] > 0) {
        static constexpr std::pair<ButtonPress, kesh::Button*> kPresses[] = {
            {ButtonPress::Accept, &BUTTON_ACCEPT},
            {ButtonPress::Cancel, &BUTTON_CANCEL},
            {ButtonPress::SwitchPlayers, &BUTTON_SWITCH_PLAYERS},
            {ButtonPress::Pause, &BUTTON_PAUSE},
            {ButtonPress::Menu, &BUTTON_MENU},
        };
        // Table order is priority: with Accept and Cancel both new, only Accept is handled. A
        // press also skips the stick for that step.
        const auto pressed =
            std::ranges::find_if(kPresses, [&](const auto& p) { return newlyPressed(pad, *p.second); });
        if (pressed != std::end(kPresses)) {
            result = handleButtonPress(pressed->first, port);
        } else {
            const StickRead read = readStick(pad, port);
            for (std::size_t i = 0; i < kStickDirections.size(); ++i) {
                if (!read.now[i])
                    continue;
                float& timer = repeatTimers[port][i];
                bool fires = !read.was[i];
                // A new direction fires at once and zeroes its timer. A held one is tested before
                // `dt` is added: at 0.1 s steps the timer reads 0, 0.1, 0.2, 0.3 and 0.4, so it
                // repeats on the fifth step.
                if (!fires) {
                    fires = timer > kRepeatSeconds;
                    timer += dt;
                }
                // A diagonal can fire two directions in one step; the result of the later one is
                // returned.
                if (fires) {
                    result = handleStickMove(kStickDirections[i], port);
                    timer = 0;
                }
            }
            previousStick[port] = read.stick;
        }
    }
    inputAge[port] += dt;
    return result;
}

MenuTask::StickRead MenuTask::readStick(const kesh::ControllerState& pad, int port) const {
    StickRead read{pad.mainStick, {}, {}};
    kesh::Vec2f& stick = read.stick;
    for (int axis = 0; axis < 2; ++axis) {
        if (pad.dpad[axis] > 0 && pad.dpad[axis] > stick[axis])
            stick[axis] = 1.0f;
        if (pad.dpad[axis] < 0 && pad.dpad[axis] < stick[axis])
            stick[axis] = -1.0f;
    }
    const kesh::Vec2f& before = previousStick[port];
    // The limits are strict: a stick at exactly 0.5 is not yet held.
    read.now = {stick.x > rightThreshold, stick.x<leftThreshold, stick.y> upThreshold, stick.y < downThreshold};
    read.was = {before.x > rightThreshold, before.x<leftThreshold, before.y> upThreshold, before.y < downThreshold};
    return read;
}

MenuResult MenuTask::handleButtonPress(ButtonPress, int) {
    return MenuResult::Stay;
}

MenuResult MenuTask::handleStickMove(StickDirection, int) {
    return MenuResult::Stay;
}

PausableMenuTask::PausableMenuTask(const char* menuName)
    : MenuTask(menuName), privateScheduler(std::make_unique<kesh::Scheduler>()) {}

// The restorer is a task of the private scheduler, so it must go before that member is destroyed.
PausableMenuTask::~PausableMenuTask() {
    // Deleted under its pause menu, at a level switch or at shutdown, it gives the world its scheduler back.
    delete restorer;
    restoreSchedulers();
}

MenuResult PausableMenuTask::handleButtonPress(ButtonPress press, int) {
    if (press == ButtonPress::Pause)
        openPauseMenu();
    return MenuResult::Stay;
}

void PausableMenuTask::openPauseMenu() {
    if (!vorn::g_sim)
        return;
    // The swap must come before `MenuPause` is made, because the `MenuTask` constructor joins
    // whichever scheduler is installed at that moment.
    savedMenuScheduler = vorn::g_sim->menuScheduler;
    vorn::g_sim->menuScheduler = privateScheduler.get();
    delete restorer;
    restorer = new PauseMenuSchedulerRestorer(this);
    if (BaseLevel* level = BaseLevel::activeLevel())
        level->pushNewMenu(std::make_unique<MenuPause>(true));
}

// Does nothing if no pause was opened or another scheduler has since been installed, so repeated
// calls are harmless.
void PausableMenuTask::restoreSchedulers() {
    if (vorn::g_sim && savedMenuScheduler && vorn::g_sim->menuScheduler == privateScheduler.get())
        vorn::g_sim->menuScheduler = savedMenuScheduler;
}

PauseMenuSchedulerRestorer::PauseMenuSchedulerRestorer(PausableMenuTask* menu)
    : kesh::Task(menu->getPrivateScheduler(), 0), menu(menu) {
    scheduleAt(getScheduler()->getNextFrame());
}

PauseMenuSchedulerRestorer::~PauseMenuSchedulerRestorer() {
    // Clears the menu's pointer, so that the menu does not delete a restorer that has already
    // deleted itself.
    if (menu->restorer == this)
        menu->restorer = nullptr;
}

void PauseMenuSchedulerRestorer::updateTask() {
    const BaseLevel* level = BaseLevel::activeLevel();
    if (level && level->getActiveMenu() == menu && vorn::g_sim &&
        vorn::g_sim->menuScheduler == menu->getPrivateScheduler()) {
        menu->restoreSchedulers();
        // No member may be touched after this, so the function returns without rescheduling.
        delete this;
        return;
    }
    scheduleIn(1);
}

}  // namespace game
