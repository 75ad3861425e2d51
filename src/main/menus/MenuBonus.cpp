/*
 * Drives two pages of extras and a title menu. A page builds its item while being constructed;
 * stick moves are clamped to the item's entries and passed to `setfocus`, which stores the text
 * and lock state that `render` draws. Accepting reads the lock state afresh from the shared values
 * and hands the sim a pointer to the page's own switch request. The title menu has no selection
 * and instead ties the HUD's flying on and off to the life of its item.
 */
#include "main/menus/MenuBonus.h"

#include "elem/vorn/audio/DynamicMusic.h"
#include "elem/vorn/script/SharedValue.h"
#include "elem/vorn/world/Sim.h"
#include "main/framework/PlaySound.h"
#include "main/frontend/FrontEnd.h"
#include "main/hud/InGameHUD.h"
#include "main/menus/MenuText.h"
#include "main/save/SaveGame.h"

#include <algorithm>
#include <cstdio>

namespace game {
namespace {

/// Calls of `readyToTransition` that the bonus menu waits for at least.
constexpr int kReadyCalls = 3;
const kesh::Color4f kTextColor{1.0f, 1.0f, 1.0f, 0.8f};

// The result is dereferenced untested, relying on `findOrCreate` to return an entry for an unknown
// name too.
float shared(const char* name) {
    return vorn::SharedValue::findOrCreate(name)->value;
}

// The number is appended without padding: "component_present" and 4 read `component_present4`.
// Names are cut to 47 characters.
float sharedNumbered(const char* prefix, int number) {
    char name[48];
    std::snprintf(name, sizeof name, "%s%d", prefix, number);
    return shared(name);
}

// `firstComponent` and `components` describe a run: 5 and 3 stand for components 5, 6 and 7.
struct WorldMapEntry {
    const char* completion;
    const char* level;
    const char* locator;
    int pieces;          ///< the puzzle pieces of the area
    int firstComponent;  ///< its components, numbered from 1
    int components;
};

// The row order is the focus order, and row index plus one also picks the `PuzzlePiece` value and
// the `mnu_wm` text, so rows can't be moved alone. The component runs join without gaps from 1 to
// 9, the same numbers that unlock the nine films.
constexpr WorldMapEntry kWorldMap[MenuWorldMap::kEntries] = {
    {"grusklevel_complete", "levels/act1/dining_room", "plBackToGrusks", 75, 1, 3},
    {"pellam_complete", "levels/act1/main_library", "plBackToLibrary", 25, 4, 1},
    {"dremond_complete", "levels/act2/front_room", "plBackToDremonds", 75, 5, 3},
    {"verrick_complete", "levels/act3/verrick_town", "plBackToTown", 25, 8, 1},
    {"cave_complete", "levels/act3/cave_sections", "plBackToCaves", 25, 9, 1},
};

// The range is tested first, so that a bad entry reads as locked instead of indexing past the
// table.
bool worldMapUnlocked(int entry) {
    return entry >= 0 && entry < MenuWorldMap::kEntries && shared(kWorldMap[entry].completion) == 1.0f;
}

// Entry 0 depends on `component_present1`, as components are numbered from 1.
bool bonusUnlocked(int entry) {
    return sharedNumbered("component_present", entry + 1) >= 1.0f;
}

// 79 bytes and the terminator exactly fill the 80-byte text buffer of the item.
std::string cut79(const std::string& text) {
    return text.substr(0, 79);
}

/// Posts the record as the world's pending level switch; a locked entry plays the error sound.
void postLevelSwitch(vorn::LevelSwitchRequest& request, bool unlocked, const char* level, const char* locator,
                     int fromPage) {
    request.location = "";
    if (unlocked) {
        request.level = level;
        request.location = locator;
        // The sim gets a pointer, not a copy, so the request has to outlive the pending switch.
        // That is why it is a member of the page and not a local of `accept`.
        if (vorn::g_sim)
            vorn::g_sim->signals.pendingLevelSwitch = &request;
        g_fromFEndPageID = fromPage;
    } else {
        playSound("menus/sounds/error");
    }
    // The test is on the pending switch, not on `unlocked`, so a switch that was already pending
    // stops the music too.
    if (vorn::g_sim && vorn::g_sim->signals.pendingLevelSwitch)
        vorn::DynamicMusic::stopMusic(0.0f);
}

}  // namespace

MenuExtrasItem::MenuExtrasItem(const char* effectName, plim::CellID cell, bool selectable, bool ignored)
    : MenuItemHUD(effectName, cell, selectable, ignored), font(findHudFont(kFontName)) {}

void MenuExtrasItem::getEffectIOArrayInput(vorn::EffectIOArray* array) const {
    copyAndClear(array, {kInputFlyDirection});
}

// The text goes through "%s" because a percent sign in it would otherwise be taken as a format.
void MenuExtrasItem::setText(const char* key) {
    std::snprintf(text.data(), text.size(), "%s", cut79(genericHelpText(key)).c_str());
}

// The lock state is sampled here, so a shared value that changes later shows once the focus is set
// again. Entry 0 takes the text `mnu_bonus1`.
void MenuBonusItem::setfocus(int entry) {
    focus = entry;
    inputs[kInputFree6] = static_cast<float>(entry);
    char key[32];
    std::snprintf(key, sizeof key, "mnu_bonus%d", entry + 1);
    setText(key);
    unlocked = bonusUnlocked(entry);
}

void MenuBonusItem::render() {
    const std::string shown = unlocked ? std::string(text.data()) : cut79(genericHelpText("mnu_bonuslock"));
    renderTextAtLocator(shown.c_str(), "textlocator", font, kTextColor);
}

void MenuWorldMapItem::setfocus(int entry) {
    focus = entry;
    inputs[kInputFree6] = static_cast<float>(entry);
    char key[32];
    std::snprintf(key, sizeof key, "mnu_wm%d", entry + 1);
    setText(key);
    setTexture(entry);
    unlocked = worldMapUnlocked(entry);
}

// The focus indexes the table below, hence the range test before anything is drawn.
void MenuWorldMapItem::render() {
    if (focus < 0 || focus >= MenuWorldMap::kEntries)
        return;
    const WorldMapEntry& entry = kWorldMap[focus];
    char line[32];
    std::snprintf(line, sizeof line, "%d /%d", static_cast<int>(sharedNumbered("PuzzlePiece", focus + 1)),
                  entry.pieces);
    renderTextAtLocator(line, "puzzlepieceloc", font, kTextColor);
    // Counts the components of the area that are present. For entry 2 these are 5, 6 and 7; with 5
    // and 7 present the line reads "2 /3".
    int present = 0;
    for (int c = entry.firstComponent; c < entry.firstComponent + entry.components; ++c)
        present += sharedNumbered("component_present", c) > 0 ? 1 : 0;
    std::snprintf(line, sizeof line, "%d /%d", present, entry.components);
    renderTextAtLocator(line, "presentloc", font, kTextColor);
    const std::string shown = unlocked ? std::string(text.data()) : cut79(genericHelpText("mnu_levellock"));
    renderTextAtLocator(shown.c_str(), "textloc", font, kTextColor);
}

template <class Item>
MenuExtrasPage<Item>::MenuExtrasPage(const char* name, const char* effectName)
    : MenuTask(name), effectName(effectName) {
    // A virtual call from this constructor reaches this class's own `init` and `loadMenuItems`,
    // not an override in a derived page, whose members don't exist yet. It must come before
    // `setfocus`, as it makes the item.
    init();
    item->setfocus(0);
}

template <class Item>
void MenuExtrasPage<Item>::loadMenuItems() {
    MenuTask::loadMenuItems();
    item = std::make_unique<Item>(effectName, menuCellID(), true, false);
    item->load(MenuItemDirection::FlyOn, {0, 0, 0});
    item->select(0, true, false);
}

template <class Item>
MenuResult MenuExtrasPage<Item>::handleStickMove(StickDirection direction, int) {
    // Input is dropped until the item has come to rest, so the focus can't change during a flight.
    if (!item || !item->isIdle())
        return MenuResult::Stay;
    // The ends don't wrap: right on the last entry stays there, though the focus is set again and
    // the sound still plays.
    selection = std::clamp(moveSelection(direction), 0, Item::kEntries - 1);
    item->setfocus(selection);
    playSound("menus/sounds/down");
    return MenuResult::Stay;
}

template <class Item>
MenuResult MenuExtrasPage<Item>::handleButtonPress(ButtonPress press, int port) {
    if (!item || !item->isIdle())
        return MenuResult::Stay;
    // The base class sees each press first. Its result is returned for all but cancel; accepting
    // doesn't itself leave the page.
    const MenuResult result = MenuTask::handleButtonPress(press, port);
    if (press == ButtonPress::Cancel) {
        g_fromFEndPageID = kFromNowhere;
        playSound("menus/sounds/cancel");
        flyOff(MenuItemDirection::FlyOff);
        return MenuResult::Leave;
    }
    if (press == ButtonPress::Accept)
        accept();
    return result;
}

// The template's members are defined in this source file, so other files link against these two
// instantiations. A page with another item type needs its own line here.
template class MenuExtrasPage<MenuBonusItem>;
template class MenuExtrasPage<MenuWorldMapItem>;

MenuBonus::MenuBonus() : MenuExtrasPage("bonus", kEffectName) {}

// Counting comes before the comparison, so the first three calls after a reset fail even when the
// item is idle, and the fourth is the earliest that can succeed.
bool MenuBonus::readyToTransition() {
    ++transitionCounter;
    return transitionCounter > kReadyCalls && isIdle();
}

// Clearing `flyOnDone` also makes `renderMenu` stop drawing the text at once, while the item is
// still flying.
void MenuBonus::flyOff(MenuItemDirection direction) {
    transitionCounter = 0;
    flyOnDone = false;
    if (item)
        item->flyOff(direction);
}

void MenuBonus::renderMenu() {
    if (flyOnDone && item)
        item->render();
}

/// The nine films lie in a grid of three rows: up and down skip a row, except where no row lies that way.
int MenuBonus::moveSelection(StickDirection direction) const {
    // From 4, up gives 1 and down gives 7. From 2, up gives 1; from 6, down gives 7. Results such
    // as -1 or 9 are left for the caller to clamp.
    switch (direction) {
    case StickDirection::Up: return selection > 2 ? selection - 3 : selection - 1;
    case StickDirection::Down: return selection <= 5 ? selection + 3 : selection + 1;
    case StickDirection::Left: return selection - 1;
    case StickDirection::Right: return selection + 1;
    }
    return selection;
}

void MenuBonus::accept() {
    char movie[64];
    // The number is padded to three digits from 1: selection 0 gives `bonus001`. The film's path
    // takes the place of a level name, with no locator.
    std::snprintf(movie, sizeof movie, "loc/movies/english/bonus%03d", selection + 1);
    postLevelSwitch(levelSwitch, bonusUnlocked(selection), movie, "", kFromBonusMenu);
}

MenuWorldMap::MenuWorldMap() : MenuExtrasPage("worldmap", kEffectName) {}

void MenuWorldMap::renderMenu() {
    if (item)
        item->render();
}

/// The areas lie in a row: right and down go on, left and up go back.
int MenuWorldMap::moveSelection(StickDirection direction) const {
    const bool forward = direction == StickDirection::Right || direction == StickDirection::Down;
    return selection + (forward ? 1 : -1);
}

void MenuWorldMap::accept() {
    const WorldMapEntry& entry = kWorldMap[selection];
    postLevelSwitch(levelSwitch, worldMapUnlocked(selection), entry.level, entry.locator, kFromWorldMap);
}

MenuTitle::MenuTitle() : MenuTask("title") {
    init();
}

MenuTitle::~MenuTitle() {
    // Goes through `unloadMenuItems` so that the HUD flies off as well; after an earlier unload
    // the call does nothing.
    unloadMenuItems();
}

void MenuTitle::loadMenuItems() {
    MenuTask::loadMenuItems();
    item = std::make_unique<MenuItem>(kEffectName, menuCellID(), true, false);
    item->load(MenuItemDirection::FlyOn, {0, 0, 0});
    item->select(0, true, false);
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
        hud->flyon();
}

void MenuTitle::unloadMenuItems() {
    // Without this return a second unload would send the HUD off again with no matching `flyon`.
    if (!item)
        return;
    item.reset();
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
        hud->flyoff();
}

MenuResult MenuTitle::handleButtonPress(ButtonPress press, int port) {
    const MenuResult result = MenuTask::handleButtonPress(press, port);
    if (press != ButtonPress::Menu || !item)
        return result;
    // Locked before it flies off; presses other than the menu button have already returned with
    // the base class's result.
    item->lock(0, true, false);
    flyOff(MenuItemDirection::FlyOn);
    return MenuResult::Leave;
}

// A missing item counts as ready, so that a transition doesn't wait for something that can't
// finish.
bool MenuTitle::readyToTransition() {
    return !item || item->isIdle();
}

void MenuTitle::flyOff(MenuItemDirection direction) {
    if (item)
        item->flyOff(direction);
}

void MenuTitle::updateFlyOnDone() {
    flyOnDone = !item || item->isIdle();
}

}  // namespace game
