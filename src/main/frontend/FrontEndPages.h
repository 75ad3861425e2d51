// The building blocks of the card dialogs that the front end and the save menu share: a titled page, its buttons and
// the spinning wait picture.
#pragma once

#include "main/frontend/PageMenu.h"

namespace game {

/// The widths of the front end's buttons: two tunables and the fixed width of the load dialogs.
enum class ButtonWidth { Main, Dialog, Load };
float frontEndButtonWidth(ButtonWidth width);

inline constexpr float kDialogButtonHeight = 96;
inline constexpr const char* kDialogButtonTexture = "interface/frontend/textures/button_01.tif";
inline constexpr const char* kDialogButtonBrightTexture = "interface/frontend/textures/button_01_bright.tif";
inline constexpr const char* kFrontEndWaitPicture = "frontend/textures/tarn_load_00";
inline constexpr const char* kLoadingWaitPicture = "loc/english/loading/tarn_load_00";

/// A page with prompts, added to `menu` under `index`, with its title (when `titleKey` is not null) centred at
/// `titleY`.
Page* addDialogPage(PageMenu& menu, int index, const char* titleKey, float titleY);
void addDialogButton(Page& page, const char* key, float width, PageAction action);
/// The looping wait picture in the lower right.
void addWaitPicture(Page& page, const char* prefix);

}  // namespace game
