// The heads-up display of a playable level: it owns the HUD's panels, and everything else reaches them through it.
#pragma once

#include "elem/kesh/task/Task.h"

#include <array>
#include <memory>

namespace vorn {
class ConfigTable;
}

namespace game {

class BobbleHeadMeter;
class HUD_Character;
class Hud_InOutControl;
class HUD_HealthItem;
class HUD_Invention;
class HUD_ItemCounter;
class HUD_List;
class HUD_Timer;
class HUD_Token;
class SailBoatMeterHud;

/// A task of the world's menu scheduler, so it runs also while the game is paused. At most one exists. Every
/// operation does nothing when the panel that it needs is absent.
class InGame_HUD : public kesh::Task {
public:
    static constexpr int kPriority = 3;
    static constexpr float kTokenPopSeconds = 2.0f;

    /// Whether the targeter's code reaches the action button: "other platform" and attack codes leave it as it is.
    static bool showsOnActionButton(int code);

    InGame_HUD();
    ~InGame_HUD() override;

    static InGame_HUD* getGlobalInGameHUD();

    void updateTask() override;

    /// The panels' own drawing: the counters' digits.
    void render();
    /// The character and token panels, and the missions that the game-state variables say are running.
    void init();

    void updateHearts();
    void swapCharacter(int slot);
    void actionButtonClick();
    /// An inhalable shows only while the active child holds the inhaler bag; otherwise it clears that icon.
    void setActionButton(int code);
    void setToken(int count);
    void releaseWeapon() {}
    void bringOutWeapon() {}
    void updateAmmo(int) {}

    /// The mission panels out, in, or in for `seconds`.
    void flyoff();
    void flyon();
    void popon(float seconds);
    /// The character panel and the meters too.
    void seriousFlyOff();
    void seriousFlyOn();
    /// False while a checklist is still moving.
    bool isIdle();

    void start_Ingredient_Mission(vorn::ConfigTable& entry, const char* name);
    void updateHudIngredient(const char* component);
    void stop_Ingredient_Mission();
    void start_Invention_Mission(vorn::ConfigTable& entry, const char* name);
    void updateHudInvention(const char* component);
    void stop_Invention_Mission();
    void flyInInvention();
    void flyOffInvention();
    void setFlyInReady();

    /// Texture path, name (not shown), needed count.
    void itemcounter_init(const char* texture, const char* name, int needed);
    void itemcounter_update(int count);
    void itemcounter_stop();

    void startTimerMission(int seconds);
    void pauseTimerMission();
    void stopTimerMission();

    /// The shooting gallery's second health bar; an existing meter is returned whatever its path.
    HUD_HealthItem* makeFakeHealthMeter(const char* effectPath);
    void killFakeHealthMeter();
    /// The leech game's boat meter; made once.
    void makeBoatMeter();
    void killBoatMeter();
    /// Made once; the same meter while it lives.
    BobbleHeadMeter* makeBobbleHeadMeter();
    void killBobbleHeadMeter();

    HUD_Character* getCharacter() const { return character.get(); }
    HUD_List* getIngredientList() const { return ingredients.get(); }
    HUD_Invention* getInventionList() const { return inventions.get(); }
    HUD_Timer* getTimer() const { return timer.get(); }
    HUD_ItemCounter* getItemCounter() const { return itemCounter.get(); }
    HUD_Token* getToken() const { return token.get(); }
    HUD_HealthItem* getFakeHealthMeter() const { return fakeHealthMeter.get(); }
    SailBoatMeterHud* getBoatMeter() const { return boatMeter.get(); }
    int getShownActionCode() const { return shownActionCode; }

private:
    void updateTimerFromState();
    /// The ingredient and invention checklists, the item counter and the token panel; null for those absent.
    std::array<Hud_InOutControl*, 4> missionPanels() const;
    template <class List>
    void startChecklist(std::unique_ptr<List>& list, vorn::ConfigTable& entry, const char* name);

    std::unique_ptr<HUD_Character> character;
    std::unique_ptr<HUD_List> ingredients;
    std::unique_ptr<HUD_Invention> inventions;
    std::unique_ptr<HUD_Timer> timer;
    std::unique_ptr<HUD_ItemCounter> itemCounter;
    std::unique_ptr<HUD_Token> token;
    std::unique_ptr<BobbleHeadMeter> bobbleHeadMeter;
    std::unique_ptr<HUD_HealthItem> fakeHealthMeter;
    std::unique_ptr<SailBoatMeterHud> boatMeter;
    int shownActionCode = 0;
};

/// Whether the party's active child holds the invention of that name.
bool activeChildHolds(const char* invention);

/// Creates the HUD unless one exists.
void make_Hud();
/// `init` of the HUD, if there is one.
void init_Hud();
/// Destroys the HUD, if there is one.
void delete_Hud();

}  // namespace game
