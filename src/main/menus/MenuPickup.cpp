/*
 * Shows a collected item's effect over a background effect and reports the collection when the
 * menu is destroyed. Construction loads both effects, flies the HUD off and pauses its mission
 * timer. Input waits until the item is idle; Accept then returns Leave, and the base task polls
 * `readyToTransition` until the item has flown off. The destructor drops the effects, updates the
 * HUD's entry for the item and may start the invention minigame.
 */
#include "main/menus/MenuPickup.h"

#include "elem/vorn/script/GameStateVar.h"
#include "main/hud/InGameHUD.h"
#include "main/items/Inventory.h"
#include "main/levels/GameLevel.h"
#include "main/menus/MenuText.h"

namespace game {
namespace {

/// Calls of `readyToTransition` that the menu waits for at least.
constexpr int kReadyCalls = 3;

/// The HUD codes of components that a list of the HUD shows.
enum HudCode { kHudIngredient = 2, kHudInvention = 3 };

std::string cut(const char* text, std::size_t limit) {
    return std::string(text ? text : "").substr(0, limit);
}

}  // namespace

MenuPickup::MenuPickup(const char* effectName, const char* component)
    : PausableMenuTask("pickup"), itemName(component ? component : "") {
    init(effectName);
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
        hud->pauseTimerMission();
}

MenuPickup::~MenuPickup() {
    unloadMenuItems();
    passCollectionOn();
}

// Runs from the destructor, so a menu deleted without an Accept still reports its item. The HUD
// may be absent, but the inventory must exist.
void MenuPickup::passCollectionOn() {
    Inventory& inventory = *Inventory::getGlobalInventory();
    InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD();
    const std::string parent = cut(inventory.getParentItemName(itemName.c_str()), 39);
    // A named parent with a quantity other than 0 counts as the completed invention.
    if (!parent.empty() && inventory.getItemQuantity(parent.c_str()) != 0) {
        const std::string model = cut(inventory.getItemModelPath(parent.c_str()), 79);
        BaseLevel* level = BaseLevel::activeLevel();
        if (GameLevel* game = level ? level->isGameLevel() : nullptr) {
            // The launcher variable is reset and the HUD's mission stopped even when the parent
            // has no model; only the minigame is then left out.
            vorn::GameStateVar::set("invention_mission_launcher", 0);
            if (hud)
                hud->stop_Invention_Mission();
            if (!model.empty())
                game->activateInventionMinigame(parent.c_str());
        }
    }
    if (!hud)
        return;
    switch (inventory.getHudCode(itemName.c_str())) {
    case kHudIngredient: hud->updateHudIngredient(itemName.c_str()); break;
    case kHudInvention: hud->updateHudInvention(itemName.c_str()); break;
    default: break;
    }
}

void MenuPickup::init(const char* effectName) {
    loadMenuItems(effectName);
}

void MenuPickup::loadMenuItems(const char* effectName) {
    MenuTask::loadMenuItems();
    pickupItem = std::make_unique<MenuItem>(effectName, menuCellID(), true, false);
    pickupItem->load(MenuItemDirection::FlyOn, {0, 0, 0});
    pickupItem->select(0, true, false);
    backgroundItem = std::make_unique<MenuItem>(kBackgroundEffect, menuCellID(), true, false);
    backgroundItem->load(MenuItemDirection::FlyOn, {0, 0, 0});
    backgroundItem->select(0, true, false);
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
        hud->flyoff();
}

void MenuPickup::unloadMenuItems() {
    pickupItem.reset();
    backgroundItem.reset();
}

MenuResult MenuPickup::handleButtonPress(ButtonPress press, int port) {
    // The base goes first because it opens the pause menu on Pause. Presses other than Accept keep
    // its result.
    const MenuResult result = PausableMenuTask::handleButtonPress(press, port);
    if (press != ButtonPress::Accept || !pickupItem)
        return result;
    pickupItem->lock(0, true, false);
    flyOff(MenuItemDirection::FlyOff);
    return MenuResult::Leave;
}

void MenuPickup::flyOff(MenuItemDirection direction) {
    if (backgroundItem)
        backgroundItem->flyOff(direction);
    if (pickupItem)
        pickupItem->flyOff(direction);
}

bool MenuPickup::readyToTransition() {
    // Counts calls, not time: the fourth is the first that can succeed, since 4 > 3. Without an
    // item the count alone decides.
    ++readyCounter;
    return readyCounter > kReadyCalls && (!pickupItem || pickupItem->isIdle());
}

void MenuPickup::updateFlyOnDone() {
    flyOnDone = !pickupItem || pickupItem->isIdle();
}

}  // namespace game
