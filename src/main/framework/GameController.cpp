/*
 * Ties the game's action buttons to numbers that scripts choose. `defineLuaButtons` gives scripts
 * a table from button name to number, with which they can fill the `gameController` table, and
 * `readLuaControlConfig` turns that table into the `BUTTON_` globals. The globals hold plain
 * values, so `destroyLuaControlConfig` can drop both tables once the bindings are read.
 * Separately, one static port number decides which pad the game reads.
 */
#include "main/framework/GameController.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/script/Lua.h"

#include <cstdint>

namespace game {
namespace {

constexpr const char* kButtonTable = "buttons";
constexpr const char* kBindingTable = "gameController";

struct Action {
    const char* key;
    kesh::Button* button;
    const kesh::Button* fallback = nullptr;  ///< an action that is read earlier
};

// Read from top to bottom, so an action with a fallback must stand below the one it points to:
// `cameraReset2` takes the button just bound to `cameraReset` when the script leaves it out.
constexpr Action kActions[] = {
    {"cheat", &BUTTON_CHEAT},
    {"cheatFly", &BUTTON_CHEAT_FLY},
    {"cheatProfile", &BUTTON_CHEAT_PROFILE},
    {"attack", &BUTTON_ATTACK},
    {"bite", &BUTTON_BITE},
    {"action", &BUTTON_ACTION},
    {"putAway", &BUTTON_PUTAWAY},
    {"jump", &BUTTON_JUMP},
    {"shoot", &BUTTON_SHOOT},
    {"switchPlayers", &BUTTON_SWITCH_PLAYERS},
    {"pause", &BUTTON_PAUSE},
    {"menu", &BUTTON_MENU},
    {"cancelCutScene", &BUTTON_CANCEL_CUT_SCENE},
    {"freeCamToggleUI", &BUTTON_FREECAM_TOGGLEUI},
    {"freeCamResetFOV", &BUTTON_FREECAM_RESETFOV},
    {"cameraReset", &BUTTON_CAMERA_RESET},
    {"cameraReset2", &BUTTON_CAMERA_RESET2, &BUTTON_CAMERA_RESET},
    {"freeCamElevate", &BUTTON_FREECAM_ELEVATE},
    {"freeCamFaster", &BUTTON_FREECAM_FASTER},
    {"freeCamActivate", &BUTTON_FREECAM_ACTIVATE},
    {"freeCamAnchor", &BUTTON_FREECAM_ANCHOR},
    {"freeCamTogglePause", &BUTTON_FREECAM_TOGGLEPAUSE},
    {"cancel", &BUTTON_CANCEL},
    {"accept", &BUTTON_ACCEPT},
    {"menu_1", &BUTTON_MENU_1},
    {"menu_2", &BUTTON_MENU_2},
    {"menu_3", &BUTTON_MENU_3},
    {"menu_4", &BUTTON_MENU_4},
    {"stilts", &BUTTON_STILTS},
    {"inhale", &BUTTON_INHALE},
};

int s_gameController = kNoGameController;

/// Only the low byte of the number counts.
kesh::Button buttonFromScript(float number) {
    // The fraction is cut off and the rest wraps at 256: 3.7 gives button number 3, and so does
    // 259.
    return kesh::buttonFromNumber(static_cast<std::uint8_t>(kesh::truncateTo<std::int64_t>(number)));
}

}  // namespace

kesh::ControllerState& getGameController() {
    return kesh::getPhysicalController(s_gameController == kNoGameController ? 0 : s_gameController);
}

void setGameController(int port) {
    s_gameController = port;
}

int getGameControllerIndex() {
    return s_gameController;
}

void defineLuaButtons() {
    vorn::ConfigTable buttons;
    buttons.makeTable(kButtonTable);
    for (int number = 0; number < kesh::kButtonCount; ++number)
        buttons.setFloat(kButtonNames[number], static_cast<float>(number));
}

void readLuaControlConfig() {
    vorn::ConfigTable bindings;
    const bool exists = bindings.findTable(kBindingTable);
    for (const Action& action : kActions) {
        // Taken inside the loop, so that it sees what this same pass has bound. Without a
        // `gameController` table the fallback is used throughout, which puts A on the whole list.
        const auto fallback = static_cast<float>(action.fallback ? *action.fallback : kesh::Button::A);
        *action.button = buttonFromScript(exists ? bindings.getFloat(action.key, fallback) : fallback);
    }
}

void destroyLuaControlConfig() {
    for (const char* table : {kButtonTable, kBindingTable}) {
        lua_pushnil(vorn::g_LuaState);
        lua_setglobal(vorn::g_LuaState, table);
    }
}

}  // namespace game
