// The mission panels of the HUD: the clock of a timer mission, the counter of items still to find, the puzzle-token
// count, and an ammunition panel that the game does not use.
#pragma once

#include "main/hud/HudInOutControl.h"

#include <memory>

namespace game {

class HUD_TokenItem;
class Hud_CounterItem;
class Hud_TimerItem;

/// The clock keeps only its starting seconds and whether it runs; its effect and the level's scripts count down.
class HUD_Timer {
public:
    static constexpr const char* kEffect = "menus/hud/fx_hud_clock";

    HUD_Timer();
    explicit HUD_Timer(int seconds);
    HUD_Timer(const HUD_Timer&) = delete;
    HUD_Timer& operator=(const HUD_Timer&) = delete;

    virtual void loadMenuItems();
    virtual void unloadMenuItems();
    virtual bool readyToTransition();
    virtual void updateFlyOnDone() {}
    virtual ~HUD_Timer();
    virtual void init();
    /// Holds the clock while anything pauses the game, and lets it go on the first tick that nothing does.
    virtual void update();
    virtual void flyOff(MenuItemDirection direction);

    void setTime(float seconds);
    void pauseTimer();
    void render();

    float getTime() const { return time; }
    bool isRunning() const { return running; }
    Hud_TimerItem* getClock() const { return clock.get(); }

private:
    /// A menu, the cheat menu, a pulled controller, the open cover or a letterbox that is out.
    static bool gameIsHeld();

    float startValue = 0.0f;
    float time = 0.0f;
    int spareCount = 0;
    std::unique_ptr<Hud_TimerItem> clock;
    MenuItemDirection direction = MenuItemDirection::FlyOff;
    bool running = false;
};

class HUD_ItemCounter : public Hud_InOutControl {
public:
    static constexpr const char* kEffect = "menus/hud/fx_hud_items";
    static constexpr const char* kTextureNode = "Menu_texture_nodeShape";

    HUD_ItemCounter();
    ~HUD_ItemCounter() override;

    /// Also when the direction is the one it has.
    void flyOff(MenuItemDirection direction) override;
    void update() override;
    virtual void loadMenuItems();
    virtual void unloadMenuItems();
    virtual void updateFlyOnDone();
    virtual void init() { loadMenuItems(); }

    /// Remaining = needed - count; a negative remainder is kept but not shown.
    void setItemCount(int count);
    void swapTexture(const char* path);
    void swapItem(int item);
    void render();

    int neededCount = 0;
    int getRemaining() const { return remaining; }
    Hud_CounterItem* getCounter() const { return counter.get(); }

private:
    bool flyOnDone = false;
    int remaining = 0;
    std::unique_ptr<Hud_CounterItem> counter;
};

class HUD_Token : public Hud_InOutControl {
public:
    static constexpr const char* kEffect = "menus/hud/fx_hud_token";

    HUD_Token();
    ~HUD_Token() override;

    void beginSpecial() override;
    void specialSequenceUpdate() override;
    bool isSpecialActionDone() override;
    void update() override;
    virtual void loadMenuItems();
    virtual void unloadMenuItems();
    /// Without puzzle pieces in the level, the panel has no element and draws nothing.
    virtual void init();

    void setToken(int count);
    void render();

    int getTokenCount() const { return tokenCount; }
    HUD_TokenItem* getTokenItem() const { return token.get(); }

private:
    int tokenCount = 0;
    std::unique_ptr<HUD_TokenItem> token;
    bool visible = true;
};

/// Shown while the youngest child carries the inhaler.
class HUD_Gun : public Hud_InOutControl {
public:
    static constexpr const char* kEffect = "menus/hud/fx_hud_ammo";

    HUD_Gun();
    ~HUD_Gun() override;

    bool readyToTransition() override;
    void flyOff(MenuItemDirection direction) override;
    void setPopIn(float seconds) override;
    void update() override;
    void setFlyOff() override;
    virtual void loadMenuItems();
    virtual void unloadMenuItems();
    virtual void updateFlyOnDone();
    virtual void init() { loadMenuItems(); }

    void setAmmoType(int type);
    void setAmmoCount(int count);
    void render();

    Hud_CounterItem* getAmmo() const { return ammo.get(); }

private:
    void followTheInhaler();

    bool flyOnDone = false;
    int spare = 0;
    std::unique_ptr<Hud_CounterItem> ammo;
};

}  // namespace game
