// The root page of a level's developer menus, and its small expandable pages. No control of the game opens it.
#pragma once

#include "elem/vorn/debug/Menu.h"

namespace vorn {
class DynGraphMenu;
}

namespace game {

class CheatHandler;

/// The title of the developer menus.
const char* getBuildString();

/// A line whose children are made each time it expands, so they show the state of that moment.
class SubMenu : public vorn::MenuItem {
public:
    using MenuItem::MenuItem;

    bool onExpandCollapse(bool expand) override;
    virtual void buildSubMenu() = 0;
    virtual void clearSubMenu() { clearChildren(); }
};

/// "Teleport player...": the level's player locations.
class TeleportMenu : public SubMenu {
public:
    TeleportMenu();
    void buildSubMenu() override;
    /// Does nothing once the level whose graph it lists has gone.
    static void teleportCallback(vorn::MenuItem* item, void* graph);
};

/// "Test Sound...".
class SoundMenu : public SubMenu {
public:
    SoundMenu();
    void buildSubMenu() override;
    static void playSoundCallback(vorn::MenuItem* item, void*);
};

/// "Debug options...": every option that is not hidden; OK or right steps one up, left steps it down.
class DebugOptionsMenu : public SubMenu {
public:
    DebugOptionsMenu();
    void buildSubMenu() override;
    static void selectOption(vorn::MenuItem* item, void* option);
    static void selectNegOption(vorn::MenuItem* item, void* option);
};

class DebugMenu : public vorn::Menu {
public:
    explicit DebugMenu(CheatHandler* handler);

    /// Leaves the menu mode; the page stays on the stack for the next time.
    static void cancelCallback(vorn::MenuItem* item, void*);

    CheatHandler* getHandler() const { return handler; }

private:
    CheatHandler* handler;
    vorn::DynGraphMenu* dynGraphs;
};

/// Shows the developer menus over the handler's level: the main page is made once and stays on its stack. Only tests
/// and drive scripts call it.
void openDebugMenu(CheatHandler& handler);

/// The current level again; with data 1, after every game state and all progress are cleared.
void reloadCurrentLevel(vorn::MenuItem* item, void* data);
void dumpMemoryReport(vorn::MenuItem*, void*);

}  // namespace game
