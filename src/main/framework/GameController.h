// The pad that drives the game, and the buttons that the start-up script binds to the game's actions.
#pragma once

#include "elem/kesh/gamecube/Controller.h"

namespace game {

inline constexpr int kNoGameController = -1;

/// What scripts call each `kesh::Button`.
inline constexpr const char* kButtonNames[kesh::kButtonCount] = {
    "A", "B", "X", "Y", "Z", "L", "R", "Start", "DpadUp", "DpadDown", "DpadLeft", "DpadRight", "UNMAPPED"};

/// Port 0 while no port has been chosen.
kesh::ControllerState& getGameController();
void setGameController(int port);
/// The chosen port, or `kNoGameController`.
int getGameControllerIndex();

/// Makes the Lua table `buttons`, which names the buttons' numbers.
void defineLuaButtons();
/// Binds every action from the Lua table `gameController`. One that it leaves out goes to A.
void readLuaControlConfig();
/// Sets `buttons` and `gameController` to nil.
void destroyLuaControlConfig();

inline kesh::Button BUTTON_CHEAT{};
inline kesh::Button BUTTON_CHEAT_FLY{};
inline kesh::Button BUTTON_CHEAT_PROFILE{};
inline kesh::Button BUTTON_ATTACK{};
inline kesh::Button BUTTON_BITE{};
inline kesh::Button BUTTON_ACTION{};
inline kesh::Button BUTTON_PUTAWAY{};
inline kesh::Button BUTTON_JUMP{};
inline kesh::Button BUTTON_SHOOT{};
inline kesh::Button BUTTON_SWITCH_PLAYERS{};
inline kesh::Button BUTTON_PAUSE{};
inline kesh::Button BUTTON_MENU{};
inline kesh::Button BUTTON_CANCEL_CUT_SCENE{};
inline kesh::Button BUTTON_FREECAM_TOGGLEUI{};
inline kesh::Button BUTTON_FREECAM_RESETFOV{};
inline kesh::Button BUTTON_CAMERA_RESET{};
inline kesh::Button BUTTON_CAMERA_RESET2{};
inline kesh::Button BUTTON_FREECAM_ELEVATE{};
inline kesh::Button BUTTON_FREECAM_FASTER{};
inline kesh::Button BUTTON_FREECAM_ACTIVATE{};
inline kesh::Button BUTTON_FREECAM_ANCHOR{};
inline kesh::Button BUTTON_FREECAM_TOGGLEPAUSE{};
inline kesh::Button BUTTON_CANCEL{};
inline kesh::Button BUTTON_ACCEPT{};
inline kesh::Button BUTTON_MENU_1{};
inline kesh::Button BUTTON_MENU_2{};
inline kesh::Button BUTTON_MENU_3{};
inline kesh::Button BUTTON_MENU_4{};
inline kesh::Button BUTTON_STILTS{};
inline kesh::Button BUTTON_INHALE{};

}  // namespace game
