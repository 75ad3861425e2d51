// The boat meter of the leech game: a HUD element that the in-game HUD makes and deletes for the game.
#pragma once

#include "main/hud/MenuItemHUD.h"

namespace game {

class SailBoatMeterHud : public MenuItemHUD {
public:
    static constexpr char kEffect[] = "menus/leech_game/fx_hud_boat_meter";

    using MenuItemHUD::MenuItemHUD;
    ~SailBoatMeterHud() override = default;

private:
    int spare = 0;
};

}  // namespace game
