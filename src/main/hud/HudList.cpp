/*
 * Shows a mission's checklist as one list effect with a separate effect for each row. HUD_List
 * keeps the data (component names, quantities and row paths) and hands it to Hud_ListItem, which
 * places the row effects at the list's locators. After setList, update first passes the held rows
 * over one per tick, and only then lets the fly control run. Ticking off a component changes the
 * data and requests a special pop-in, whose sequence reloads the rows.
 */
#include "main/hud/HudList.h"

#include "elem/kesh/math/Mat4f.h"
#include "elem/vorn/nodes/TransformNode.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/world/Sim.h"
#include "main/hud/MenuItemHUD.h"
#include "main/items/Inventory.h"

#include <algorithm>
#include <cstdio>

namespace game {
namespace {

constexpr kesh::Vec3f kOrigin{0, 0, 0};
constexpr const char* kFontName = "interface/hud/fonts/centuryschoolbook20b";
constexpr const char* kTextureNode = "Menu_texture_nodeShape";
/// Rows that start when the list reports that it is in place.
constexpr int kRowsStartedInPlace = 5;
constexpr float kTickOffSeconds = 2.0f;

}  // namespace

Hud_ListItem::Hud_ListItem(const char* name, plim::CellID effectCell, bool isSelectable, bool ignored)
    : MenuItemHUD(name, effectCell, isSelectable, ignored), font(findHudFont(kFontName)) {}

Hud_ListItem::~Hud_ListItem() {
    unloadItem();
}

void Hud_ListItem::getEffectIOArrayInput(vorn::EffectIOArray* array) const {
    copyAndClear(array, {7, kInputFlyDirection});
}

void Hud_ListItem::onEffectOutputChanged(const vorn::EffectIOArray& array) {
    outputs = array;
    if (outputs[1] == -1.0f)
        unloadItem();
    else if (outputs[1] == 1.0f)
        for (int row = 1; row <= kRowsStartedInPlace; ++row)
            loadItem(row, nullptr);
    // Any report other than 0 counts, -1 included, and ends the refresh in HUD_List::update early.
    if (outputs[1] != 0.0f)
        initialised = true;
}

void Hud_ListItem::loadItem(int row, const char* path) {
    if (row <= 0 || row > kRows)
        return;
    const int index = row - 1;
    // The old effect is stopped before the locator is looked up, so a row whose locator is not
    // found ends up empty.
    rowEffects[index].stop(false);
    if (path)
        rowPaths[index] = path;

    char locatorName[32];
    std::snprintf(locatorName, sizeof locatorName, "IngredientSpawn%d", row);
    vorn::TransformNode* locator = findLocator(locatorName);
    if (!locator)
        return;
    // The list may report that it is in place before its locators have been placed this frame.
    locator->updateWorldTransform();
    char effectName[100];
    // A row with path "a/b" starts "a/b_gray" while its flag is 0 and "a/b" once it is not. The
    // buffer cuts names longer than 99 characters.
    std::snprintf(effectName, sizeof effectName, gotFlags[index] ? "%s" : "%s_gray", rowPaths[index].c_str());
    const kesh::Mat4f origin = locator->getWorldTransform();
    rowEffects[index].init(effectName, plim::CellSet::of(cell), {}, this, &origin,
                           vorn::g_sim ? vorn::g_sim->menuScheduler : nullptr, vorn::EffectHandle::kEffectPriority);
}

void Hud_ListItem::checkbox(int row) {
    // No lower bound is needed here, because loadItem itself refuses rows below 1.
    if (row <= kRows)
        loadItem(row, nullptr);
}

void Hud_ListItem::setGotIt(int row, int got) {
    if (row >= 0 && row < kRows)
        gotFlags[row] = got;
}

void Hud_ListItem::setPathNames(int row, const std::string& path) {
    if (row >= 0 && row < kRows)
        rowPaths[row] = path;
}

void Hud_ListItem::unloadItem() {
    for (vorn::EffectHandle& row : rowEffects)
        row.stop(true);
}

HUD_List::~HUD_List() {
    unloadMenuItems();
}

void HUD_List::loadList(const char* effectName) {
    list = std::make_unique<Hud_ListItem>(effectName, hudCellID(), true, true);
    list->load(MenuItemDirection::InPlace, kOrigin);
    // A borrowed pointer: the base class moves the list through it, while the unique_ptr keeps
    // ownership.
    element = list.get();
}

void HUD_List::loadMenuItems() {
    loadList(kEffect);
}

void HUD_List::unloadMenuItems() {
    // Cleared before the list is destroyed, so the fly control never holds a pointer to a deleted
    // element.
    element = nullptr;
    list.reset();
}

void HUD_List::swapTexture(const char* path) {
    if (list)
        list->overrideTexture(path, kTextureNode);
}

void HUD_List::setList(const char* name, const vorn::ConfigTable* entry) {
    listName = name ? name : "";
    gotCounts.fill(0);
    componentNames.fill({});
    const Inventory& inventory = *Inventory::getGlobalInventory();
    // The inventory may require more components than there are rows; the cap keeps the loop inside
    // the arrays.
    const int components = std::min(inventory.getNumComponentRequired(listName.c_str()), kRows);
    for (int i = 0; i < components; ++i) {
        const char* component = inventory.getComponentName(listName.c_str(), static_cast<unsigned>(i));
        componentNames[i] = component ? component : "";
        // A component without a name keeps the count 0 set above, and so counts as not held.
        if (!componentNames[i].empty())
            gotCounts[i] = inventory.getComponentQuantity(componentNames[i].c_str());
    }
    if (entry) {
        // The row count and paths change only when an entry is given. They come from the entry,
        // not from the inventory's component count; a num_component of 9 becomes 7.
        rowCount = std::clamp(entry->getInt("num_component", 0), 0, kRows);
        for (int i = 0; i < rowCount; ++i) {
            char key[24];
            // Keys count from 1 and the arrays from 0: "component1" fills index 0.
            std::snprintf(key, sizeof key, "component%d", i + 1);
            rowEffects[i] = entry->getString(key, "");
            if (list)
                list->setPathNames(i, rowEffects[i]);
        }
    }
    if (list)
        list->setInput(kInputFree6, static_cast<float>(rowCount));
}

void HUD_List::update() {
    if (!list)
        return;
    // The fly control below is not reached during the refresh, so a request made meanwhile keeps
    // waiting in the state.
    if (!list->isInitialised()) {
        const int row = refreshRow;
        if (gotCounts[row] != 0) {
            list->setGotIt(row, gotCounts[row]);
            list->setPathNames(row, rowEffects[row]);
        }
        // After index 6 the counter reaches 7, goes back to 0 for a later refresh, and the row
        // count is sent.
        if (++refreshRow > kRows - 1) {
            refreshRow = 0;
            list->setInput(kInputFree6, static_cast<float>(rowCount));
            list->setInitialised(true);
        }
        return;
    }
    Hud_InOutControl::update();
    list->update();
}

void HUD_List::loadItems() {
    if (!list)
        return;
    for (int i = 0; i < rowCount; ++i) {
        // The flag must be set before loadItem, which picks the plain or grey effect from it. The
        // row is i here and i + 1 there.
        list->setGotIt(i, gotCounts[i]);
        list->loadItem(i + 1, rowEffects[i].c_str());
    }
}

void HUD_List::specialSequenceUpdate() {
    loadItems();
    // Finished within one call, so the fly control starts timing the stay in the same update.
    specialDone = true;
}

void HUD_List::updateCheckBox(const char* component) {
    // Unused places hold empty names, so an empty component would match one of them if it were let
    // through.
    if (!component || component[0] == '\0')
        return;
    const auto found = std::find(componentNames.begin(), componentNames.end(), component);
    if (found == componentNames.end())
        return;
    const auto i = static_cast<int>(found - componentNames.begin());
    // A component already held does not bring the list in again.
    if (gotCounts[i] != 0)
        return;
    // Any count but 0 means held. The row on screen changes later, when the pop-in has arrived and
    // specialSequenceUpdate reloads the rows.
    gotCounts[i] = 1;
    lastTickedRow = i + 1;
    setPopInSpecial(kTickOffSeconds);
}

HUD_Invention::~HUD_Invention() {
    unloadMenuItems();
}

void HUD_Invention::loadMenuItems() {
    // This kEffect is the class's own, which hides the one in HUD_List; the rest of the loading is
    // shared.
    loadList(kEffect);
}

}  // namespace game
