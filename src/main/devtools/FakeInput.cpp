/*
 * Lets Lua scripts press buttons and push sticks on the game's pad for a while. The two script
 * functions read their arguments and start a task on the calling thread's scheduler; each task
 * then reschedules itself every tick and deletes itself when its time is up. A task writes both
 * the pad's current value, for the tick under way, and the injected value. The destructors clear
 * the injected value, so it is released however the task ends.
 */
#include "main/devtools/FakeInput.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/world/Sim.h"
#include "main/framework/GameController.h"
#include "main/script/ScriptBindings.h"
#include "main/script/ScriptFunctions.h"

#include <lua.hpp>

#include <cstdlib>
#include <string>
#include <string_view>

namespace game {
namespace {

float tickLength(const kesh::Scheduler* scheduler) {
    return scheduler ? scheduler->getFrameTime() : vorn::g_secondsPerUpdateTick;
}

/// Reads a setting "key=value" of a stick motion; other keys change nothing.
void readSetting(std::string_view word, FakeStickTask::Motion& motion) {
    // The word must contain an equals sign, which fakeStickPress checks before calling. The value
    // ends at a second one: "x=1=2" sets x to 1. Text that is not a number reads as 0.
    const std::size_t equals = word.find('=');
    const std::string_view key = word.substr(0, equals);
    const std::size_t end = word.find('=', equals + 1);
    // The value is copied because strtof needs a terminating null, which a string view does not
    // promise.
    const std::string value(word.substr(equals + 1, end == std::string_view::npos ? end : end - equals - 1));
    const float number = std::strtof(value.c_str(), nullptr);
    if (key == "x")
        motion.x = number;
    else if (key == "y")
        motion.y = number;
    else if (key == "time")
        motion.time = number;
    else if (key == "easeIn")
        motion.easeIn = number;
    else if (key == "easeOut")
        motion.easeOut = number;
}

}  // namespace

FakeButtonTask::FakeButtonTask(kesh::Scheduler* scheduler, kesh::Button button, float seconds)
    : kesh::Task(scheduler, kPriority), remaining(seconds), button(button) {
    scheduleIn(1);
}

FakeButtonTask::~FakeButtonTask() {
    getGameController().injectedButtons[button] = 0.0f;
}

void FakeButtonTask::updateTask() {
    kesh::ControllerState& pad = getGameController();
    pad.buttons[button] = 1.0f;
    pad.injectedButtons[button] = 1.0f;
    // The time is tested before it is reduced. With 0.25 seconds and ticks of 0.125, the first two
    // updates leave the button down and the third finds 0 left and releases it. The destructor
    // clears the injected value, so nothing may touch the task after the delete.
    if (remaining <= 0.0f) {
        pad.buttons[button] = 0.0f;
        delete this;
        return;
    }
    remaining -= tickLength(getScheduler());
    scheduleIn(1);
}

FakeStickTask::FakeStickTask(kesh::Scheduler* scheduler, Stick stick, const Motion& motion)
    : kesh::Task(scheduler, kPriority), stick(stick), motion(motion) {
    scheduleIn(1);
}

FakeStickTask::~FakeStickTask() {
    injected() = kesh::Vec2f{0, 0};
}

kesh::Vec2f& FakeStickTask::current() const {
    kesh::ControllerState& pad = getGameController();
    return stick == Stick::Main ? pad.mainStick : pad.cStick;
}

kesh::Vec2f& FakeStickTask::injected() const {
    kesh::ControllerState& pad = getGameController();
    return stick == Stick::Main ? pad.injectedMainStick : pad.injectedCStick;
}

// Moves through as many phases as the elapsed time covers, carrying the surplus into the next one:
// 0.75 seconds with an easeIn of 0.5 leaves 0.25 in Hold. A phase of length 0 is passed over
// before its division, so no factor is divided by 0.
bool FakeStickTask::settle(float& factor) {
    factor = 1.0f;
    while (true) {
        switch (phase) {
        case Phase::EaseIn:
            if (elapsed < motion.easeIn) {
                factor *= elapsed / motion.easeIn;
                return true;
            }
            elapsed -= motion.easeIn;
            phase = Phase::Hold;
            break;
        case Phase::Hold:
            if (elapsed < motion.time)
                return true;
            elapsed -= motion.time;
            phase = Phase::EaseOut;
            break;
        case Phase::EaseOut:
            // The factor falls from 1 towards 0: at 0.125 seconds into an easeOut of 0.5 it is
            // 0.75.
            if (elapsed < motion.easeOut) {
                factor *= 1.0f - elapsed / motion.easeOut;
                return true;
            }
            return false;
        }
    }
}

void FakeStickTask::updateTask() {
    float factor = 1.0f;
    if (!settle(factor)) {
        delete this;
        return;
    }
    const kesh::Vec2f deflection{motion.x * factor, motion.y * factor};
    current() = deflection;
    injected() = deflection;
    // Time is added after the stick is set, so the first update works with 0 seconds and an eased
    // motion starts exactly at rest.
    elapsed += tickLength(getScheduler());
    scheduleIn(1);
}

int fakeButtonPress(lua_State* state) {
    kesh::Scheduler* scheduler = getSchedulerForThread(state);
    // Half a tick is enough for one tick of pressing, as the task tests its time before reducing
    // it. A number among the arguments replaces this default.
    float seconds = tickLength(vorn::g_sim ? vorn::g_sim->gameScheduler : scheduler) / 2.0f;
    const char* action = nullptr;
    for (int index = 1; index <= lua_gettop(state); ++index) {
        // The exact type is tested, because lua_isstring would accept a number as well. Arguments
        // may come in either order, and the last of each kind wins.
        if (lua_type(state, index) == LUA_TNUMBER)
            seconds = static_cast<float>(lua_tonumber(state, index));
        else if (lua_type(state, index) == LUA_TSTRING)
            action = lua_tostring(state, index);
    }
    if (!action || !scheduler)
        return 0;
    // The table turns an action's name into a button number; an action without an entry gives -1
    // and presses nothing.
    const int number = kesh::truncateTo<int>(vorn::ConfigTable("gameController").getFloat(action, -1.0f));
    if (number == -1)
        return 0;
    // Every one of the pad's thirteen buttons can be pressed, the last one too, though no hardware button is it; an
    // entry outside them is no button.
    if (number < 0 || number >= kesh::kButtonCount)
        return 0;
    new FakeButtonTask(scheduler, static_cast<kesh::Button>(number), seconds);
    return 0;
}

int fakeStickPress(lua_State* state) {
    FakeStickTask::Motion motion;
    bool chosen = false;
    auto stick = FakeStickTask::Stick::Main;
    for (int index = 1; index <= lua_gettop(state); ++index) {
        if (!lua_isstring(state, index))
            continue;
        // Settings from all the arguments gather in one motion, so "left x=1" and "time=0.5" may
        // be separate strings. The last side named wins, and without a side no task is made.
        forEachWord(lua_tostring(state, index), [&](std::string_view word) {
            if (word.find('=') != std::string_view::npos) {
                readSetting(word, motion);
            } else if (word == "left") {
                stick = FakeStickTask::Stick::Main;
                chosen = true;
            } else if (word == "right") {
                stick = FakeStickTask::Stick::C;
                chosen = true;
            }
        });
    }
    kesh::Scheduler* scheduler = getSchedulerForThread(state);
    if (chosen && scheduler)
        new FakeStickTask(scheduler, stick, motion);
    return 0;
}

}  // namespace game
