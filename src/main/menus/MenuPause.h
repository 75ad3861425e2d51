// The menu that the pause button opens over the game: resume, the society's file, the mission, the options and quit.
#pragma once

#include "main/menus/MenuTask.h"

#include <memory>

namespace vorn {
class HelpTextManager;
}

namespace game {

class MenuPauseItem;

class MenuPause : public MenuTask {
public:
    enum class State {
        FlyingIn = 0,
        Settling = 1,
        PausePage = 2,
        OptionsFlyingIn = 3,
        OptionsPage = 4,
        MissionPage = 5,
        FileChosen = 7,
        UnderPuzzleMenu = 8,
        QuitConfirm = 11,
        Leaving = 12,
    };
    static constexpr const char* kEffectName = "menus/pause/fx_pause_menu";
    static constexpr const char* kQuitLevel = "loc/levels/english/splash_screen";

    /// With `singleEntry` only "Resume Game" is offered and the stick is ignored, as over a pausable menu.
    explicit MenuPause(bool singleEntry);
    ~MenuPause() override;

    /// Fills the pause texts from the help-text tables, once at game start.
    static void loadStrings();

    void updateTask() override;
    void loadMenuItems() override;
    void unloadMenuItems() override;
    MenuResult handleButtonPress(ButtonPress press, int port) override;
    MenuResult handleStickMove(StickDirection direction, int port) override;
    bool readyToTransition() override;
    void flyOff(MenuItemDirection direction) override;
    void updateFlyOnDone() override;
    void init() override;
    void renderMenu() override;

    void switchToPause(int row);
    void switchToOption();
    void switchToMission();
    void switchToQuitConfirm();

    State getState() const { return state; }
    int getCursor() const { return cursor; }
    MenuPauseItem* getItem() const { return item.get(); }

private:
    void beginPageSwitch();
    void leave();
    void quit();
    void stepState();
    bool sequencerSettled() const;

    int cursor = 0;
    State state = State::FlyingIn;
    int readyCounter = 0;
    bool singleEntry;
    bool controllerWasIgnored;
    bool initPending = true;
    std::unique_ptr<MenuPauseItem> item;
    /// The world's help-text manager while this menu's own is installed.
    std::unique_ptr<vorn::HelpTextManager> savedTextManager;
};

}  // namespace game
