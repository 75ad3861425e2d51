// The HUD's elements: menu items whose effects live in the HUD cell, and which can draw text at a locator of their
// effect. Each element writes a few inputs and clears the one-shot ones once its effect has read them.
#pragma once

#include "elem/kesh/math/Color.h"
#include "main/menus/MenuItem.h"

namespace plim {
struct FontResource;
}

namespace vorn {
class TransformNode;
}

namespace game {

class MenuItemHUD : public MenuItem {
public:
    MenuItemHUD(const char* effectName, plim::CellID cell, bool selectable, bool ignored);

    /// A plain copy: the HUD's elements clear their own one-shot inputs.
    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;

    virtual void update() {}
    virtual void render() {}
    /// Draws `text` centred on the locator; a locator that the effect lacks puts it at the screen's origin.
    virtual void renderTextAtLocator(const char* text, const char* locator, const plim::FontResource* font,
                                     kesh::Color4f color);

    /// The screen position of a transform node of the effect, from its world translation. HUD effects are laid out
    /// on the plane where x runs from 3.2 (left edge) to -3.2 and z from -2.4 (bottom) to 2.4. (0, 0) without one.
    kesh::Vec2f getLocatorScreenPos(const char* locator) const;

    /// The effect's transform node of that name, or null.
    vorn::TransformNode* findLocator(const char* locator) const;

protected:
    /// The copy of the inputs, then `oneShots` cleared.
    void copyAndClear(vorn::EffectIOArray* array, std::initializer_list<int> oneShots) const;
};

/// A bar whose length is the shown value over the maximum, sliding at the rate "* health slide rate" (shares of the
/// full length a second).
class HUD_HealthItem : public MenuItemHUD {
public:
    HUD_HealthItem(const char* effectName, plim::CellID cell, float maximum, bool selectable, bool ignored);

    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;
    void update() override;
    /// With `slide` the bar moves there over the next ticks; without, at once.
    void updateHealth(float value, bool slide);

    float getMaximum() const { return maximum; }
    float getTarget() const { return target; }
    float getShown() const { return shown; }

private:
    /// The bar's share for a value: 0 when the maximum is not above 0.
    float share(float value) const;

    float maximum;
    float target;
    float shown;
};

/// The portrait of the active child: input 6 the party slot, input 7 a one-shot when it changes.
class HUD_CharacterIconItem : public MenuItemHUD {
public:
    using MenuItemHUD::MenuItemHUD;
    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;
    void update() override {}
};

/// The action button: input 6 the action code, 7 a one-shot on a change, 8 a one-shot when the action is used.
class HUD_ActionItem : public MenuItemHUD {
public:
    using MenuItemHUD::MenuItemHUD;
    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;
    void update() override {}
};

/// The panel background, which pulses (one-shot input 6) when the panel's news changes.
class HUD_BGItem : public MenuItemHUD {
public:
    using MenuItemHUD::MenuItemHUD;
    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;
    /// Input 7 = `who`, and the pulse; the active flag stays.
    void activate(int who) override;
};

/// A panel that shows a number at its locator "ammo_Locator".
class Hud_CounterItem : public MenuItemHUD {
public:
    static constexpr const char* kFontName = "interface/hud/fonts/centuryschoolbook20b";
    static constexpr const char* kCountLocator = "ammo_Locator";

    Hud_CounterItem(const char* effectName, plim::CellID cell, bool selectable, bool ignored);

    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;
    void onEffectOutputChanged(const vorn::EffectIOArray& outputs) override;
    void update() override {}
    void render() override;
    /// Raises inputs 6 and 7; the item number is not used.
    virtual void swapItem(int item);
    virtual void setCount(int value) { count = value; }

    int getCount() const { return count; }

protected:
    void renderCount(kesh::Color4f color);

    int count = 0;
    const plim::FontResource* font = nullptr;
};

/// The puzzle-token count, with a sequence (one-shot input 6) when a token arrives.
class HUD_TokenItem : public Hud_CounterItem {
public:
    using Hud_CounterItem::Hud_CounterItem;
    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;
    void render() override;
    void setCount(int value) override { count = value; }
    /// Input 7: a menu is open over the level.
    void inMenu() { inputs[7] = 1.0f; }
};

/// The mission clock. Its digits are left to the effect; `pause` sets input 9.
class Hud_TimerItem : public MenuItemHUD {
public:
    using MenuItemHUD::MenuItemHUD;
    /// Inputs 6, 7 and 8: minutes, tens of seconds and seconds.
    void setTime(int seconds);
    void pause(bool paused) { inputs[9] = paused ? 1.0f : 0.0f; }

private:
    int spare = 0;
};

/// The HUD cell's id, or the invalid cell outside a level that has one.
plim::CellID hudCellID();

/// The named font when it is loaded, else the built-in one.
const plim::FontResource* findHudFont(const char* name);

}  // namespace game
