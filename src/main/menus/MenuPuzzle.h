// The pages of the society's file behind the pause menu: nine pages, revealed by the puzzle pieces collected.
#pragma once

#include "main/hud/MenuItemHUD.h"
#include "main/menus/FullScreenMenuItem.h"
#include "main/menus/MenuTask.h"

#include <array>
#include <memory>
#include <string>

namespace game {

/// The page's art on its effect: input 6 the page shown, input 7 that page when it is revealed, else 0.
class MenuPuzzleItem : public MenuItemHUD {
public:
    static constexpr const char* kFontName = "interface/frontend/glinde mt regular32";

    MenuPuzzleItem(const char* effectName, plim::CellID cell, bool selectable, bool ignored);

    /// Input 3 is seen by one read.
    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;
    void setfocus(int page);
    /// The count of each piece kind at its locator "puzzlePieceWL<kind>".
    void render() override;
    int getFocus() const { return focus; }

private:
    int focus = 0;
    const plim::FontResource* font;
    std::array<char, 80> backText{};
    int spare = 0;
};

/// Whether the page (1 to 9) is revealed by the puzzle pieces collected.
bool isPuzzlePageRevealed(int page);

class MenuPuzzle2 : public MenuTask, public vorn::EffectDriver {
public:
    static constexpr int kFirstPage = 1;
    static constexpr int kLastPage = 9;
    static constexpr const char* kResourceFile = "menus/menu_puzzle.res";
    static constexpr const char* kEffectName = "menus/puzzle_menu/fx_puzzlepeice_menu";
    static constexpr float kFadeSeconds = 0.25f;

    enum class State {
        FadingOut = 0,
        Loading = 1,
        FadingIn = 2,
        WaitingForFadeIn = 3,
        Shown = 4,
        Leaving = 5,
        Unloading = 6,
        FadingBack = 7,
        WaitingForFadeBack = 8,
        Done = 9,
    };

    MenuPuzzle2();
    ~MenuPuzzle2() override;

    void getEffectCells(plim::CellSet* cells) const override;

    void updateTask() override;
    void loadMenuItems() override;
    void unloadMenuItems() override;
    MenuResult handleButtonPress(ButtonPress press, int port) override;
    MenuResult handleStickMove(StickDirection direction, int port) override;
    bool readyToTransition() override { return state == State::Done; }
    void flyOff(MenuItemDirection direction) override;
    void updateFlyOnDone() override;
    void init() override { loadMenuItems(); }
    void renderMenu() override;
    bool isDone() override { return state == State::Done; }

    State getState() const { return state; }
    int getFocus() const { return focus; }
    MenuPuzzleItem* getItem() const { return item.get(); }

private:
    void stepState();
    bool takesInput() const;

    int focus = kFirstPage;
    FullScreenMenuItem<MenuPuzzleItem> item;
    State state = State::FadingOut;
};

/// The menu that the pause menu's file entry opens.
std::unique_ptr<MenuPuzzle2> createPuzzleMenu();

}  // namespace game
