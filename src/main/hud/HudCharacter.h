// The HUD's permanent panel: portrait, background, hearts, action button and, in boss fights, the boss meter.
#pragma once

#include "main/menus/MenuTask.h"

#include <array>
#include <memory>

namespace game {

class HUD_ActionItem;
class HUD_BGItem;
class HUD_CharacterIconItem;
class HUD_HealthItem;
class MenuItem;

class HUD_Character {
public:
    static constexpr const char* kPortraitEffect = "menus/hud/fx_hud_portrait";
    static constexpr const char* kBackgroundEffect = "menus/hud/fx_hud_mainframe";
    static constexpr const char* kActionEffect = "menus/hud/fx_hud_actionbutton";
    static constexpr const char* kHeartsEffect = "menus/hud/fx_hud_misery_meter";

    HUD_Character();
    HUD_Character(const HUD_Character&) = delete;
    HUD_Character& operator=(const HUD_Character&) = delete;
    virtual ~HUD_Character();

    virtual void loadMenuItems();
    virtual void unloadMenuItems();
    /// The background is idle.
    virtual bool readyToTransition();
    /// Background, portrait and boss meter.
    virtual void flyOff(MenuItemDirection direction);
    virtual void updateFlyOnDone();
    virtual void init() { loadMenuItems(); }
    virtual void cleanup() { unloadMenuItems(); }
    /// Where the bars slide.
    virtual void update();

    void render() {}
    /// Every element out or in.
    void realFlyOff();
    void realFlyOn();
    void setFlyOff();
    void setFlyOn();
    /// Below 0 is ignored; the hearts slide to the value.
    void setHealth(float health);
    void swapCharacter(int slot);
    void setActionButton(int code);
    void actionButtonClick();
    /// Shown makes the meter at `bossMeterPath` once, at `current` of `maximum`; not shown deletes it.
    void showBossHealth(bool shown, float current, float maximum);
    void updateBossHealth(float value, bool slide);

    HUD_HealthItem* getHearts() const { return hearts.get(); }
    HUD_HealthItem* getBossMeter() const { return bossMeter.get(); }
    HUD_CharacterIconItem* getPortrait() const { return portrait.get(); }
    HUD_ActionItem* getActionButton() const { return actionButton.get(); }
    HUD_BGItem* getBackground() const { return background.get(); }
    int getActiveSlot() const { return activeSlot; }
    float getHealth() const { return health; }

    /// Filled by the boss before it shows the meter; empty shows nothing.
    std::array<char, 260> bossMeterPath{};

private:
    /// Portrait, background, hearts, action button and boss meter; null for those not loaded.
    std::array<MenuItem*, 5> flyOrder() const;

    bool flyOnDone = false;
    int activeSlot = 0;
    float health = 0.0f;
    std::unique_ptr<HUD_CharacterIconItem> portrait;
    std::unique_ptr<HUD_BGItem> background;
    std::unique_ptr<HUD_HealthItem> hearts;
    std::unique_ptr<HUD_HealthItem> bossMeter;
    std::unique_ptr<HUD_ActionItem> actionButton;
};

}  // namespace game
