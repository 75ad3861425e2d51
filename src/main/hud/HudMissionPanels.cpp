/*
 * Drives four mission panels: a clock, a counter of items still needed, the puzzle-piece token and
 * the ammo display. The clock is paused and resumed according to whether something holds the game.
 * The other three lend their item to Hud_InOutControl as its element, and their update steps the
 * item before the shared state machine. The ammo display also moves by itself, following the
 * active slot, the pause state and whether the inhaler is held. Unloading clears the borrowed
 * element before the item is deleted.
 */
#include "main/hud/HudMissionPanels.h"

#include "main/framework/DiscError.h"
#include "main/framework/GameLoop.h"
#include "main/framework/Globals.h"
#include "main/hud/InGameHUD.h"
#include "main/hud/LetterBox.h"
#include "main/hud/MenuItemHUD.h"
#include "main/items/Inventory.h"
#include "main/levels/BaseLevel.h"
#include "main/player/SquadController.h"

#include <cstdio>

namespace game {
namespace {

constexpr kesh::Vec3f kOrigin{0, 0, 0};
constexpr const char* kInhaler = "inhaler";
constexpr int kYoungestSlot = 2;

int activeSlot() {
    const SquadController* party = SquadController::getController();
    // No slot matches -1, so without a controller the ammo display is treated as if another
    // character were active.
    return party ? party->getActiveSlot() : -1;
}

}  // namespace

HUD_Timer::HUD_Timer() = default;

HUD_Timer::HUD_Timer(int seconds) : time(static_cast<float>(seconds)), direction(MenuItemDirection::FlyOn) {}

HUD_Timer::~HUD_Timer() {
    unloadMenuItems();
}

void HUD_Timer::loadMenuItems() {
    clock = std::make_unique<Hud_TimerItem>(kEffect, hudCellID(), true, true);
    clock->load(MenuItemDirection::FlyOn, kOrigin);
}

void HUD_Timer::unloadMenuItems() {
    clock.reset();
}

void HUD_Timer::init() {
    loadMenuItems();
    setTime(time);
}

void HUD_Timer::setTime(float seconds) {
    time = seconds;
    // Counts as running from here, so the next update pauses the clock if the game is held at that
    // moment.
    running = true;
}

void HUD_Timer::pauseTimer() {
    running = false;
    if (clock)
        clock->pause(true);
}

bool HUD_Timer::readyToTransition() {
    return clock && clock->isIdle();
}

void HUD_Timer::flyOff(MenuItemDirection towards) {
    direction = towards;
    if (clock)
        clock->flyOff(towards);
}

void HUD_Timer::render() {
    if (clock)
        clock->render();
}

bool HUD_Timer::gameIsHeld() {
    BaseLevel* level = BaseLevel::activeLevel();
    if (level && (level->isCheatMenuUp() || level->isMenuPresent()))
        return true;
    // Any one of these is enough. The letterbox holds the clock for as long as its amount is above
    // 0, not just when it is fully shown.
    return isControllerMessageUp() || discCoverOpened || (letterBox && letterBox->getAmount() > 0.0f);
}

// Calls pause only when the held state and the running flag disagree, not on every tick. The flag
// does not record who stopped the clock, so one stopped by pauseTimer also resumes here as soon as
// nothing holds the game.
void HUD_Timer::update() {
    const bool held = gameIsHeld();
    if (running && held) {
        running = false;
        if (clock)
            clock->pause(true);
    } else if (!running && !held) {
        running = true;
        if (clock)
            clock->pause(false);
    }
}

HUD_ItemCounter::HUD_ItemCounter() {
    direction = MenuItemDirection::FlyOff;
}

HUD_ItemCounter::~HUD_ItemCounter() {
    unloadMenuItems();
}

void HUD_ItemCounter::loadMenuItems() {
    flyOnDone = false;
    counter = std::make_unique<Hud_CounterItem>(kEffect, hudCellID(), true, true);
    counter->load(MenuItemDirection::FlyOn, kOrigin);
    counter->select(0, true, false);
    element = counter.get();
    // Queues the fly-in, which update carries out once the counter is idle.
    state = State::FlyInRequested;
}

void HUD_ItemCounter::unloadMenuItems() {
    element = nullptr;
    counter.reset();
}

void HUD_ItemCounter::setItemCount(int count) {
    if (!counter)
        return;
    // The panel counts down: with 10 needed and 3 held it shows 7. With 12 held the result is -2,
    // which is stored but not shown, so the display keeps its last number.
    remaining = neededCount - count;
    if (remaining >= 0)
        counter->setCount(remaining);
}

void HUD_ItemCounter::swapTexture(const char* path) {
    if (counter)
        counter->overrideTexture(path, kTextureNode);
}

void HUD_ItemCounter::swapItem(int item) {
    if (counter)
        counter->swapItem(item);
}

// Unlike the base version this has no test for a repeated direction, so each call reaches the
// counter.
void HUD_ItemCounter::flyOff(MenuItemDirection towards) {
    flyOnDone = false;
    direction = towards;
    if (counter)
        counter->flyOff(towards);
}

void HUD_ItemCounter::updateFlyOnDone() {
    flyOnDone = counter && counter->isIdle();
}

void HUD_ItemCounter::update() {
    // The item steps first, so the fly control tests whether it is idle after this tick's step.
    if (counter)
        counter->update();
    Hud_InOutControl::update();
}

void HUD_ItemCounter::render() {
    if (counter)
        counter->render();
}

HUD_Token::HUD_Token() {
    direction = MenuItemDirection::FlyOff;
}

HUD_Token::~HUD_Token() {
    unloadMenuItems();
}

void HUD_Token::init() {
    const BaseLevel* level = BaseLevel::activeLevel();
    const int kind = level ? level->puzzleType() : 0;
    // A kind outside 1 to 5 names no count of pieces: the level has none.
    if (kind < 1 || kind > Globals::kPuzzleKinds) {
        // Also reached with no active level, which counts as kind 0. A token left from an earlier
        // level is removed.
        unloadMenuItems();
        visible = false;
        return;
    }
    // Must come first, since it creates the token that the texture and count below are given to.
    loadMenuItems();
    char texture[64];
    // Kinds count from 1: kind 3 uses "puz3.tif" and the count at index 2.
    std::snprintf(texture, sizeof texture, "menus/hud_textures/puz%d.tif", kind);
    token->overrideTexture(texture, HUD_ItemCounter::kTextureNode);
    tokenCount = globals.puzzlePieceCounts[kind - 1];
    token->setCount(tokenCount);
}

void HUD_Token::loadMenuItems() {
    token = std::make_unique<HUD_TokenItem>(kEffect, hudCellID(), true, true);
    token->load(MenuItemDirection::FlyOn, kOrigin);
    token->select(0, true, false);
    element = token.get();
    // The token needs no further request after loading: it comes in, stays for popTime and leaves.
    state = State::PopInRequested;
}

void HUD_Token::unloadMenuItems() {
    element = nullptr;
    token.reset();
}

void HUD_Token::setToken(int count) {
    // Kept even when no token is loaded; beginSpecial sends the stored count again.
    tokenCount = count;
    if (token)
        token->setCount(count);
}

// The fly control calls this when the special pop-in has arrived, so the count is sent again with
// the token in view.
void HUD_Token::beginSpecial() {
    if (token) {
        token->setCount(tokenCount);
        token->setInput(kInputFree6, 1.0f);
    }
    specialDone = false;
}

void HUD_Token::specialSequenceUpdate() {
    // Unlike the base version, which is done after one call, this waits until the token is idle. A
    // missing token counts as done, leaving nothing to wait for.
    specialDone = !token || token->isIdle();
}

bool HUD_Token::isSpecialActionDone() {
    return !token || specialDone;
}

void HUD_Token::update() {
    if (token) {
        token->update();
        BaseLevel* level = BaseLevel::activeLevel();
        // Sent on every tick while a menu is present, not just when it opens.
        if (level && level->isMenuPresent())
            token->inMenu();
    }
    Hud_InOutControl::update();
}

void HUD_Token::render() {
    if (visible && token)
        token->render();
}

HUD_Gun::HUD_Gun() {
    // Matches the way the item is loaded, out of view. The first fly-in therefore passes the
    // repeated-direction test in flyOff, and a fly-off before it does nothing.
    direction = MenuItemDirection::FlyOff;
}

HUD_Gun::~HUD_Gun() {
    unloadMenuItems();
}

void HUD_Gun::loadMenuItems() {
    ammo = std::make_unique<Hud_CounterItem>(kEffect, hudCellID(), true, true);
    // No request is queued here, unlike for the counter and the token; followTheInhaler or a later
    // request brings the display in.
    ammo->load(MenuItemDirection::FlyOff, kOrigin);
    ammo->select(0, true, false);
    element = ammo.get();
    flyOnDone = false;
}

void HUD_Gun::unloadMenuItems() {
    element = nullptr;
    ammo.reset();
}

bool HUD_Gun::readyToTransition() {
    return ammo && ammo->isIdle();
}

void HUD_Gun::setFlyOff() {
    // A refused request is dropped, not postponed: the caller has to ask again once the inhaler is
    // no longer held.
    if (!activeChildHolds(kInhaler))
        state = State::FlyOffRequested;
}

void HUD_Gun::setPopIn(float seconds) {
    // The opposite condition to setFlyOff: a pop-in is accepted only while the inhaler is held,
    // and a refused one leaves popTime unchanged.
    if (!activeChildHolds(kInhaler))
        return;
    popTime = seconds;
    state = State::PopInRequested;
}

void HUD_Gun::flyOff(MenuItemDirection towards) {
    // The test comes before flyOnDone is cleared, so a repeated call does not disturb a finished
    // fly.
    if (towards == direction)
        return;
    flyOnDone = false;
    direction = towards;
    if (ammo)
        ammo->flyOff(towards);
}

void HUD_Gun::updateFlyOnDone() {
    flyOnDone = ammo && ammo->isIdle();
}

void HUD_Gun::setAmmoType(int type) {
    if (ammo)
        ammo->swapItem(type);
}

void HUD_Gun::setAmmoCount(int count) {
    if (ammo)
        ammo->setCount(count);
}

void HUD_Gun::render() {
    if (ammo)
        ammo->render();
}

// Checks in order of priority. Another active slot sends the display out; a game that wants to be
// paused brings it in, whether or not the inhaler is held; otherwise holding the inhaler decides.
// It calls flyOff directly and leaves the state alone.
void HUD_Gun::followTheInhaler() {
    const bool out = direction == MenuItemDirection::FlyOff;
    const bool in = direction == MenuItemDirection::FlyOn;
    if (activeSlot() != kYoungestSlot) {
        if (in)
            flyOff(MenuItemDirection::FlyOff);
        return;
    }
    BaseLevel* level = BaseLevel::activeLevel();
    if (level && level->wantGamePaused()) {
        if (out)
            flyOff(MenuItemDirection::FlyOn);
        return;
    }
    if (activeChildHolds(kInhaler)) {
        // The state test below limits the automatic exit to Constructed and Resting, so a pop-in
        // in progress, such as one in Staying, leaves by its own timer.
        if (out)
            flyOff(MenuItemDirection::FlyOn);
    } else if (in && (state == State::Constructed || state == State::Resting)) {
        flyOff(MenuItemDirection::FlyOff);
    }
}

void HUD_Gun::update() {
    // With no inhaler in the inventory the display is neither stepped nor redirected, but the fly
    // control below still runs and can carry out requests.
    if (ammo && Inventory::getGlobalInventory()->getItemQuantity(kInhaler) > 0) {
        ammo->update();
        // Redirected only when idle, so a movement under way finishes before the display can turn
        // round.
        if (ammo->isIdle())
            followTheInhaler();
    }
    Hud_InOutControl::update();
}

}  // namespace game
