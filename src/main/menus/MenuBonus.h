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
    static constexpr int kEntries = 9;
    using MenuExtrasItem::MenuExtrasItem;
    void setfocus(int entry);
    void render() override;
};

class MenuWorldMapItem : public MenuExtrasItem {
public:
    static constexpr int kEntries = 5;
    using MenuExtrasItem::MenuExtrasItem;
    void setfocus(int entry);
    void render() override;
};

/// What the bonus and world-map pages share: one grid item on one effect, moved by the stick once the item is idle,
/// that leaves on cancel and asks for a level switch on accept.
template <class Item>
class MenuExtrasPage : public MenuTask {
public:
    ~MenuExtrasPage() override { unloadMenuItems(); }

    void loadMenuItems() override;
    void unloadMenuItems() override { item.reset(); }
    MenuResult handleButtonPress(ButtonPress press, int port) override;
    MenuResult handleStickMove(StickDirection direction, int port) override;
    void updateFlyOnDone() override { flyOnDone = isIdle(); }
    void init() override { loadMenuItems(); }

    int getSelection() const { return selection; }
    Item* getItem() const { return item.get(); }

protected:
    MenuExtrasPage(const char* name, const char* effectName);

    /// True without an item, as there is nothing to wait for.
    bool isIdle() const { return !item || item->isIdle(); }
    /// The entry that the stick moves the focus to, before it is held to the grid.
    virtual int moveSelection(StickDirection direction) const = 0;
    /// Asks for the level switch of the focused entry.
    virtual void accept() = 0;

    int selection = 0;
    std::unique_ptr<Item> item;
    vorn::LevelSwitchRequest levelSwitch;

private:
    const char* effectName;
};

class MenuBonus : public MenuExtrasPage<MenuBonusItem> {
public:
    static constexpr int kEntries = MenuBonusItem::kEntries;
    static constexpr const char* kEffectName = "menus/bonus/fx_bonus";

    MenuBonus();

    bool readyToTransition() override;
    void flyOff(MenuItemDirection direction) override;
    void renderMenu() override;

private:
    int moveSelection(StickDirection direction) const override;
    void accept() override;

    int transitionCounter = 0;
};

class MenuWorldMap : public MenuExtrasPage<MenuWorldMapItem> {
public:
    static constexpr int kEntries = MenuWorldMapItem::kEntries;
    static constexpr const char* kEffectName = "menus/world_map/fx_world_map_02";

    MenuWorldMap();

    bool readyToTransition() override { return isIdle(); }
    void renderMenu() override;

private:
    int moveSelection(StickDirection direction) const override;
    void accept() override;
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
