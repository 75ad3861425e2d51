/*
 * Builds the panel's elements and passes game events on to them as effect inputs or health values.
 * Loading makes four of the elements, while the boss meter is made and deleted on its own by
 * showBossHealth. Any element may therefore be absent, and the methods test the pointer before
 * they use it. Changes of health, character or action button also pulse the background.
 */
#include "main/hud/HudCharacter.h"

#include "main/framework/Globals.h"
#include "main/hud/MenuItemHUD.h"
#include "main/player/SquadController.h"

namespace game {
namespace {

constexpr kesh::Vec3f kOrigin{0, 0, 0};

template <class Item>
void flyIfThere(const std::unique_ptr<Item>& item, MenuItemDirection direction) {
    if (item)
        item->flyOff(direction);
}

void pulse(HUD_BGItem* background) {
    if (background)
        background->activate(0);
}

}  // namespace

HUD_Character::HUD_Character() = default;

HUD_Character::~HUD_Character() {
    unloadMenuItems();
}

void HUD_Character::loadMenuItems() {
    flyOnDone = false;
    const plim::CellID cell = hudCellID();

    portrait = std::make_unique<HUD_CharacterIconItem>(kPortraitEffect, cell, true, true);
    portrait->load(MenuItemDirection::FlyOn, kOrigin);
    // With no controller the portrait starts on slot 0. The activeSlot field is not touched here;
    // swapCharacter is what writes it.
    const SquadController* party = SquadController::getController();
    portrait->setInput(kInputFree6, static_cast<float>(party ? party->getActiveSlot() : 0));
    portrait->setInput(7, 1.0f);

    background = std::make_unique<HUD_BGItem>(kBackgroundEffect, cell, true, true);
    background->load(MenuItemDirection::FlyOn, kOrigin);
    background->select(0, true, false);

    actionButton = std::make_unique<HUD_ActionItem>(kActionEffect, cell, true, true);
    actionButton->load(MenuItemDirection::FlyOn, kOrigin);
    actionButton->select(0, true, false);

    hearts = std::make_unique<HUD_HealthItem>(kHeartsEffect, cell, globals.maxGroupHealth, true, true);
    hearts->load(MenuItemDirection::FlyOn, kOrigin);
    hearts->select(0, true, false);
    // False sets the bar without a slide, since there is no earlier value to slide from; setHealth
    // passes true.
    hearts->updateHealth(globals.getGroupHealth(), false);
}

void HUD_Character::unloadMenuItems() {
    portrait.reset();
    background.reset();
    actionButton.reset();
    hearts.reset();
    bossMeter.reset();
}

bool HUD_Character::readyToTransition() {
    return background && background->isIdle();
}

void HUD_Character::updateFlyOnDone() {
    flyOnDone = readyToTransition();
}

void HUD_Character::flyOff(MenuItemDirection direction) {
    flyIfThere(background, direction);
    flyIfThere(portrait, direction);
    flyIfThere(bossMeter, direction);
}

// The background is not in this list. Raw base pointers let the differing item types share one
// loop, with null for those not loaded.
void HUD_Character::update() {
    for (MenuItemHUD* item :
         std::array<MenuItemHUD*, 4>{portrait.get(), actionButton.get(), hearts.get(), bossMeter.get()})
        if (item)
            item->update();
}

// The pointers are borrowed from the owning members and gathered afresh on each call, so they must
// not be kept past an unload.
std::array<MenuItem*, 5> HUD_Character::flyOrder() const {
    return {portrait.get(), background.get(), hearts.get(), actionButton.get(), bossMeter.get()};
}

void HUD_Character::realFlyOff() {
    for (MenuItem* item : flyOrder())
        if (item)
            item->flyOff(MenuItemDirection::FlyOff);
}

// The items' flyOff takes its way from the argument, so it also serves to bring them in.
void HUD_Character::realFlyOn() {
    for (MenuItem* item : flyOrder())
        if (item)
            item->flyOff(MenuItemDirection::FlyOn);
}

// Moves the boss meter alone; realFlyOff is the call that moves the whole panel.
void HUD_Character::setFlyOff() {
    flyIfThere(bossMeter, MenuItemDirection::FlyOff);
}

void HUD_Character::setFlyOn() {
    flyIfThere(bossMeter, MenuItemDirection::FlyOn);
}

void HUD_Character::setHealth(float value) {
    // A refused value leaves the stored health, the hearts and the background as they were. Zero
    // passes the test and empties the bar.
    if (value < 0.0f)
        return;
    health = value;
    if (hearts)
        hearts->updateHealth(value, true);
    pulse(background.get());
}

void HUD_Character::swapCharacter(int slot) {
    activeSlot = slot;
    if (portrait) {
        portrait->setInput(kInputFree6, static_cast<float>(slot));
        // Input 7 is set to 1 along with each new value in kInputFree6, here as in loadMenuItems
        // and setActionButton.
        portrait->setInput(7, 1.0f);
    }
    pulse(background.get());
}

void HUD_Character::setActionButton(int code) {
    if (actionButton) {
        actionButton->setInput(kInputFree6, static_cast<float>(code));
        actionButton->setInput(7, 1.0f);
    }
    pulse(background.get());
}

void HUD_Character::actionButtonClick() {
    if (actionButton)
        actionButton->setInput(8, 1.0f);
}

void HUD_Character::showBossHealth(bool shown, float current, float maximum) {
    if (!shown) {
        bossMeter.reset();
        return;
    }
    // A meter already up keeps its maximum and its value, and the arguments are ignored. To change
    // the value use updateBossHealth; a new maximum needs the meter hidden first, then shown
    // again.
    if (bossMeter)
        return;
    // The path is passed as a plain C string, so the buffer must be filled and null-terminated
    // before this call.
    bossMeter = std::make_unique<HUD_HealthItem>(bossMeterPath.data(), hudCellID(), maximum, true, true);
    bossMeter->load(MenuItemDirection::FlyOn, kOrigin);
    bossMeter->select(0, true, false);
    bossMeter->updateHealth(current, false);
}

void HUD_Character::updateBossHealth(float value, bool slide) {
    if (bossMeter)
        bossMeter->updateHealth(value, slide);
}

}  // namespace game
