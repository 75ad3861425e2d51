// The front end's extras: the bonus movies and the world map, each a grid on one effect; and a one-element menu that
// closes on the menu button.
#pragma once

#include "main/hud/MenuItemHUD.h"
#include "main/menus/MenuTask.h"

#include "elem/vorn/world/SimSignals.h"

#include <array>
#include <memory>

namespace game {

/// An entry of the extras: input 6 the focus, its text and whether it is unlocked.
class MenuExtrasItem : public MenuItemHUD {
public:
    static constexpr const char* kFontName = "interface/frontend/glinde mt regular32";

    MenuExtrasItem(const char* effectName, plim::CellID cell, bool selectable, bool ignored);

    /// Input 3 is seen by one read.
    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;
    int getFocus() const { return focus; }
    bool isUnlocked() const { return unlocked; }
    const char* getText() const { return text.data(); }

protected:
    /// The text of `helptext.generic.<key>`, cut to 79 bytes, or its path.
    void setText(const char* key);

    int focus = 0;
    const plim::FontResource* font;
    std::array<char, 80> text{};
    bool unlocked = false;
};

class MenuBonusItem : public MenuExtrasItem {
public:
    using MenuExtrasItem::MenuExtrasItem;
    void setfocus(int entry);
    void render() override;
};

class MenuWorldMapItem : public MenuExtrasItem {
public:
    using MenuExtrasItem::MenuExtrasItem;
    void setfocus(int entry);
    void render() override;
};

class MenuBonus : public MenuTask {
public:
    static constexpr int kEntries = 9;
    static constexpr const char* kEffectName = "menus/bonus/fx_bonus";

    MenuBonus();
    ~MenuBonus() override;

    void loadMenuItems() override;
    void unloadMenuItems() override;
    MenuResult handleButtonPress(ButtonPress press, int port) override;
    MenuResult handleStickMove(StickDirection direction, int port) override;
    bool readyToTransition() override;
    void flyOff(MenuItemDirection direction) override;
    void updateFlyOnDone() override;
    void init() override { loadMenuItems(); }
    void renderMenu() override;

    int getSelection() const { return selection; }
    MenuBonusItem* getItem() const { return item.get(); }

private:
    int selection = 0;
    int transitionCounter = 0;
    std::unique_ptr<MenuBonusItem> item;
    vorn::LevelSwitchRequest levelSwitch;
};

class MenuWorldMap : public MenuTask {
public:
    static constexpr int kEntries = 5;
    static constexpr const char* kEffectName = "menus/world_map/fx_world_map_02";

    MenuWorldMap();
    ~MenuWorldMap() override;

    void loadMenuItems() override;
    void unloadMenuItems() override;
    MenuResult handleButtonPress(ButtonPress press, int port) override;
    MenuResult handleStickMove(StickDirection direction, int port) override;
    bool readyToTransition() override;
    void updateFlyOnDone() override;
    void init() override { loadMenuItems(); }
    void renderMenu() override;

    int getSelection() const { return selection; }
    MenuWorldMapItem* getItem() const { return item.get(); }

private:
    int selection = 0;
    std::unique_ptr<MenuWorldMapItem> item;
    vorn::LevelSwitchRequest levelSwitch;
};

class MenuTitle : public MenuTask {
public:
    static constexpr const char* kEffectName = "menus/title/fx_pause_menu";

    MenuTitle();
    ~MenuTitle() override;

    void loadMenuItems() override;
    void unloadMenuItems() override;
    MenuResult handleButtonPress(ButtonPress press, int port) override;
    bool readyToTransition() override;
    void flyOff(MenuItemDirection direction) override;
    void updateFlyOnDone() override;
    void init() override { loadMenuItems(); }

private:
    std::unique_ptr<MenuItem> item;
};

}  // namespace game
