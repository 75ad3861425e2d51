// A world with caches and a plain level to push menus on, and a pad to drive them.
#pragma once

#include "elem/kesh/gamecube/Controller.h"
#include "main/framework/GameController.h"
#include "main/levels/BaseLevel.h"
#include "support/Screen.h"
#include "support/TestDisc.h"
#include "support/World.h"

#include <memory>
#include <optional>

namespace game::testing {

class PlainLevel final : public BaseLevel {
public:
    using BaseLevel::BaseLevel;
    void render(float) override {}
};

/// The menu buttons as the game's controller table binds them, and no cheat button.
inline void bindMenuButtons() {
    BUTTON_ACCEPT = kesh::Button::A;
    BUTTON_CANCEL = kesh::Button::B;
    BUTTON_PAUSE = kesh::Button::Start;
    BUTTON_MENU = kesh::Button::Z;
    BUTTON_SWITCH_PLAYERS = kesh::Button::X;
    BUTTON_CHEAT = kesh::Button::Unmapped;
}

class MenuWorldTest : public support::WorldTest {
protected:
    MenuWorldTest() {
        bindMenuButtons();
        level.setScheduler(&gameScheduler);
    }
    ~MenuWorldTest() override { getGameController().initControllerState(); }

    /// The world's ticks, each followed by the level's, which deletes the menus that are done, and by a drawing of
    /// the top menu when there is a screen.
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            tick();
            level.runScheduler(1);
            if (!screen)
                continue;
            screen->beginFrame();
            if (MenuTask* menu = level.getActiveMenu())
                menu->renderMenu();
            screen->endFrame();
        }
    }
    void press(kesh::Button button) {
        kesh::ControllerState& pad = getGameController();
        pad.buttons[button] = 1;
        step();
        pad.buttons[button] = 0;
        pad.acknowledged[button] = false;
        step();
    }
    /// A push of the stick, then back to the centre.
    void push(float x, float y) {
        kesh::ControllerState& pad = getGameController();
        pad.mainStick = {x, y};
        step();
        pad.mainStick = {0, 0};
        step();
    }
    template <typename Menu>
    Menu& open(std::unique_ptr<Menu> menu) {
        Menu& opened = *menu;
        level.pushNewMenu(std::move(menu));
        return opened;
    }

    /// Fresh caches, for the menus that load files of their own.
    support::TestDisc disc;
    /// For menus whose drawing moves them on.
    std::optional<support::Screen> screen;
    PlainLevel level{"hall"};
};

}  // namespace game::testing
