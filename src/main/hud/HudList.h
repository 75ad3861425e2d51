// The checklists of ingredient and invention missions: one row per component, grey until the party holds it.
#pragma once

#include "elem/vorn/graph/EffectHandle.h"
#include "main/hud/HudInOutControl.h"
#include "main/hud/MenuItemHUD.h"

#include <array>
#include <memory>
#include <string>

namespace vorn {
class ConfigTable;
}

namespace game {

/// The list's own effect, and up to seven row effects at its locators "IngredientSpawn1" to 7. Rows count from 1 in
/// `loadItem` and `checkbox`, from 0 in `setGotIt` and `setPathNames`.
class Hud_ListItem : public MenuItemHUD {
public:
    static constexpr int kRows = 7;

    Hud_ListItem(const char* effectName, plim::CellID cell, bool selectable, bool ignored);
    ~Hud_ListItem() override;

    /// Clears inputs 7 and 3 once the effect has read them.
    void getEffectIOArrayInput(vorn::EffectIOArray* inputs) const override;
    /// Output 1: -1 the list is leaving (rows stop at once), 1 it is in place (rows 1 to 5 start).
    void onEffectOutputChanged(const vorn::EffectIOArray& outputs) override;
    void update() override {}
    void render() override {}

    /// (Re)starts the row's effect: the row path, with "_gray" while the row is not got. A null path keeps the old.
    void loadItem(int row, const char* path);
    void checkbox(int row);
    void setGotIt(int row, int got);
    void setPathNames(int row, const std::string& path);
    void initdone() { initialised = true; }
    /// Stops every row effect at once.
    void unloadItem();

    bool isInitialised() const { return initialised; }
    int getGotFlag(int row) const { return gotFlags[row]; }
    const std::string& getRowPath(int row) const { return rowPaths[row]; }
    const vorn::EffectHandle& getRowEffect(int row) const { return rowEffects[row]; }
    void setInitialised(bool flag) { initialised = flag; }

private:
    int spare = 0;
    const plim::FontResource* font = nullptr;
    bool initialised = false;
    std::array<vorn::EffectHandle, kRows> rowEffects;
    std::array<int, kRows> gotFlags{};
    std::array<std::string, kRows> rowPaths;
};

/// The ingredient checklist.
class HUD_List : public Hud_InOutControl {
public:
    static constexpr int kRows = Hud_ListItem::kRows;
    static constexpr const char* kEffect = "menus/hud/fx_hud_ingredients";

    HUD_List() = default;
    ~HUD_List() override;

    /// Reloads every row with its got state.
    void specialSequenceUpdate() override;
    /// Seven ticks of refresh after loading, then the fly control.
    void update() override;
    void setFlyIn() override { state = State::FlyInRequested; }
    void setFlyOff() override { state = State::FlyOffRequested; }
    virtual void loadMenuItems();
    virtual void unloadMenuItems();
    virtual void updateFlyOnDone() {}
    virtual void init() { loadMenuItems(); }
    virtual void swapTexture(const char* path);

    /// Components from the inventory's entry for `name`, row effects from the mission entry (null: none). Past
    /// seven components or rows, the first seven are used.
    void setList(const char* name, const vorn::ConfigTable* entry);
    /// Ticks the component off once, and pops the list in for 2 seconds; unknown or held ones change nothing.
    void updateCheckBox(const char* component);
    void loadItems();
    void render() {}

    void setFlyInReady(bool ready) { flyInReady = ready; }
    Hud_ListItem* getListItem() const { return list.get(); }
    int getRowCount() const { return rowCount; }
    int getGotCount(int i) const { return gotCounts[i]; }
    const std::string& getComponentName(int i) const { return componentNames[i]; }

protected:
    /// Makes the list element on `effectName`, in place.
    void loadList(const char* effectName);

    std::string listName;
    std::unique_ptr<Hud_ListItem> list;
    std::array<std::string, kRows> componentNames;
    std::array<std::string, kRows> rowEffects;
    int rowCount = 0;
    std::array<int, kRows> gotCounts{};
    int refreshRow = 0;
    kesh::Timer constructionTime;
    bool flyInReady = false;
    int lastTickedRow = 0;
};

/// The invention checklist.
class HUD_Invention : public HUD_List {
public:
    static constexpr const char* kEffect = "menus/hud/fx_hud_inventions";

    ~HUD_Invention() override;
    void loadMenuItems() override;
    void checkLauncherState() {}
};

}  // namespace game
