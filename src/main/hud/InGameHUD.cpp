/*
 * Owns the one in-game HUD and its panels, and runs them as a task that schedules itself again on
 * every tick. Most panels exist only while something needs them, so a null pointer means "not
 * shown" and the calls test for it. Missions arrive from the observers and launchers, which call
 * the start, update and stop methods here; those write progress back to the hudstate variables,
 * and init rebuilds the panels from the same variables. Call make_Hud first, then init_Hud;
 * delete_Hud ends it.
 */
#include "main/hud/InGameHUD.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/vorn/world/Sim.h"
#include "main/critter/Critter.h"
#include "main/framework/Globals.h"
#include "main/hud/HudCharacter.h"
#include "main/hud/HudList.h"
#include "main/hud/HudMissionPanels.h"
#include "main/hud/HudMissions.h"
#include "main/hud/MenuItemHUD.h"
#include "main/hud/SailBoatMeterHud.h"
#include "main/items/Invention.h"
#include "main/minigames/BobbleHeadMeter.h"
#include "main/player/SquadController.h"
#include "main/player/Targeter.h"
#include "main/save/SaveGame.h"

#include <cstring>
#include <utility>

namespace game {
namespace {

// Owned by make_Hud and delete_Hud. It is still null while the constructor runs, so an observer
// that fires during hudstate::init finds no HUD.
InGame_HUD* s_hud = nullptr;

constexpr float kFakeHealthMaximum = 100.0f;

template <class Panel>
void updateIfThere(const std::unique_ptr<Panel>& panel) {
    if (panel)
        panel->update();
}

template <class Panel>
void renderIfThere(const std::unique_ptr<Panel>& panel) {
    if (panel)
        panel->render();
}

}  // namespace

// Without a simulation there is no scheduler, so the first run is never queued; updateTask, which
// queues the later ones, then does not start by itself.
InGame_HUD::InGame_HUD() : kesh::Task(vorn::g_sim ? vorn::g_sim->menuScheduler : nullptr, kPriority) {
    hudstate::init();
    if (getScheduler())
        scheduleSoon();
}

// The explicit resets fix the order in which the panels go, whatever order the header declares
// them in.
InGame_HUD::~InGame_HUD() {
    character.reset();
    ingredients.reset();
    inventions.reset();
    timer.reset();
    itemCounter.reset();
    token.reset();
    bobbleHeadMeter.reset();
    boatMeter.reset();
    fakeHealthMeter.reset();
}

InGame_HUD* InGame_HUD::getGlobalInGameHUD() {
    return s_hud;
}

// Any missing link, whether party, active child or held thing, gives false. The name has to match
// exactly, including case.
bool activeChildHolds(const char* invention) {
    const SquadController* party = SquadController::getController();
    const Critter* child = party ? party->getActivePlayer() : nullptr;
    const Invention* held = child ? child->getHeldThing() : nullptr;
    return held && std::strcmp(held->getInventionName(), invention) == 0;
}

void make_Hud() {
    if (!s_hud)
        s_hud = new InGame_HUD;
}

void init_Hud() {
    if (s_hud)
        s_hud->init();
}

void delete_Hud() {
    // The pointer is cleared before the destructor runs, so getGlobalInGameHUD returns null to
    // anything called during teardown.
    delete std::exchange(s_hud, nullptr);
}

void InGame_HUD::updateTask() {
    if (const int code = Targeter::getGlobalTargeter()->actionCode; showsOnActionButton(code))
        setActionButton(code);
    updateIfThere(character);
    updateIfThere(ingredients);
    updateIfThere(token);
    if (inventions) {
        inventions->checkLauncherState();
        inventions->update();
    }
    // A launcher variable whose observer was unbound by a reset would change without starting a
    // mission, so the binding is renewed on every tick.
    hudstate::rebindObservers();
    updateIfThere(itemCounter);
    updateTimerFromState();
    // Each run is queued singly; without this line the panels would update once and then stand
    // still.
    scheduleIn(1);
}

// Follows the stored time, not the launcher. Above 0 the clock is made if needed and updated,
// below 0 it is destroyed, and at exactly 0 an existing clock stays but gets no update. A
// remainder of 90.7 with no clock makes one of 90 seconds.
void InGame_HUD::updateTimerFromState() {
    const float remain = hudstate::get(hudstate::kTimeRemain);
    if (remain > 0.0f) {
        if (!timer) {
            timer = std::make_unique<HUD_Timer>(kesh::truncateTo<int>(remain));
            timer->init();
        }
        timer->update();
    } else if (remain < 0.0f) {
        timer.reset();
    }
}

// The boat, bobble-head and fake health meters are not drawn from here.
void InGame_HUD::render() {
    renderIfThere(character);
    renderIfThere(ingredients);
    renderIfThere(inventions);
    renderIfThere(timer);
    renderIfThere(itemCounter);
    renderIfThere(token);
}

// Rebuilds the panels from the stored variables. It calls the launchers directly instead of
// writing the launcher variables, so no observer runs and nothing is popped in. A repeated call
// keeps the character and token panels and initializes them again, but replaces the clock when
// time remains.
void InGame_HUD::init() {
    if (!character)
        character = std::make_unique<HUD_Character>();
    character->init();
    if (!token)
        token = std::make_unique<HUD_Token>();
    token->init();
    if (const int invention = hudstate::getInt(hudstate::kInventionType); invention != 0)
        Invention_Mission_Launcher::getGlobalInvention_Mission()->set(invention);
    if (const int ingredient = hudstate::getInt(hudstate::kItemType); ingredient != 0)
        Item_Mission_Launcher::getGlobalItem_Mission()->set(ingredient);
    if (const float remain = hudstate::get(hudstate::kTimeRemain); remain > 0.0f) {
        timer = std::make_unique<HUD_Timer>(kesh::truncateTo<int>(remain));
        timer->init();
    }
    if (const int counter = hudstate::getInt(hudstate::kItemCounterItem); counter > 0)
        ICounter_Mission_Launcher::getGlobalICounter_Mission()->set(counter);
}

void InGame_HUD::updateHearts() {
    if (character)
        character->setHealth(globals.getGroupHealth());
}

void InGame_HUD::swapCharacter(int slot) {
    if (character)
        character->swapCharacter(slot);
}

void InGame_HUD::actionButtonClick() {
    if (character)
        character->actionButtonClick();
}

bool InGame_HUD::showsOnActionButton(int code) {
    return code != static_cast<int>(ActionCode::PlatformOther) && code != static_cast<int>(ActionCode::Attack);
}

// An inhalable target shows only while the active child holds "inhaler_bag". Without it, a button
// already showing Inhalable is cleared to 0, while any other button stays: with code 7 shown, the
// request turns into 7 and the equality test below ends the call.
void InGame_HUD::setActionButton(int code) {
    constexpr int kInhalable = static_cast<int>(ActionCode::Inhalable);
    if (code == kInhalable && !activeChildHolds("inhaler_bag"))
        code = shownActionCode == kInhalable ? 0 : shownActionCode;
    if (code == shownActionCode)
        return;
    shownActionCode = code;
    if (character)
        character->setActionButton(code);
}

void InGame_HUD::setToken(int count) {
    if (!token)
        return;
    token->setToken(count);
    token->setPopInSpecial(kTokenPopSeconds);
}

void InGame_HUD::flyoff() {
    for (Hud_InOutControl* panel : missionPanels())
        if (panel)
            panel->setFlyOff();
}

void InGame_HUD::flyon() {
    for (Hud_InOutControl* panel : missionPanels())
        if (panel)
            panel->setFlyIn();
}

void InGame_HUD::popon(float seconds) {
    for (Hud_InOutControl* panel : missionPanels())
        if (panel)
            panel->setPopIn(seconds);
}

// Panels that do not exist are null entries. The pointers are borrowed and go stale when a mission
// stops, so fetch the array anew for each use. The clock is not part of it.
std::array<Hud_InOutControl*, 4> InGame_HUD::missionPanels() const {
    return {ingredients.get(), inventions.get(), itemCounter.get(), token.get()};
}

// Covers the character and the three meters, which flyoff() leaves alone; the mission panels are
// not touched here.
void InGame_HUD::seriousFlyOff() {
    if (character)
        character->realFlyOff();
    if (boatMeter)
        boatMeter->flyOff(MenuItemDirection::FlyOff);
    if (bobbleHeadMeter)
        bobbleHeadMeter->flyOff(MenuItemDirection::FlyOff);
    if (fakeHealthMeter)
        fakeHealthMeter->flyOff(MenuItemDirection::FlyOff);
}

void InGame_HUD::seriousFlyOn() {
    if (character)
        character->realFlyOn();
    // The meters have one method for both ways: flyOff with the direction FlyOn brings them back.
    if (boatMeter)
        boatMeter->flyOff(MenuItemDirection::FlyOn);
    if (bobbleHeadMeter)
        bobbleHeadMeter->flyOff(MenuItemDirection::FlyOn);
    if (fakeHealthMeter)
        fakeHealthMeter->flyOff(MenuItemDirection::FlyOn);
}

// Only the two checklists are asked, and one that does not exist counts as ready.
bool InGame_HUD::isIdle() {
    if (ingredients && !ingredients->readyToTransition())
        return false;
    return !inventions || inventions->readyToTransition();
}

// A running checklist is reused and only gets a new list. The launchers pass a table that is local
// to them, so the pointer given to setList is no longer valid once they return.
template <class List>
void InGame_HUD::startChecklist(std::unique_ptr<List>& list, vorn::ConfigTable& entry, const char* name) {
    if (g_fromFEndPageID != 0)
        return;
    if (!list) {
        list = std::make_unique<List>();
        list->init();
    }
    list->setList(name, &entry);
}

void InGame_HUD::start_Ingredient_Mission(vorn::ConfigTable& entry, const char* name) {
    startChecklist(ingredients, entry, name);
}

void InGame_HUD::updateHudIngredient(const char* component) {
    if (ingredients)
        ingredients->updateCheckBox(component);
}

void InGame_HUD::stop_Ingredient_Mission() {
    ingredients.reset();
    // Clearing the stored number keeps init from starting the finished mission again.
    hudstate::set(hudstate::kItemType, 0.0f);
}

void InGame_HUD::start_Invention_Mission(vorn::ConfigTable& entry, const char* name) {
    startChecklist(inventions, entry, name);
}

void InGame_HUD::updateHudInvention(const char* component) {
    if (inventions)
        inventions->updateCheckBox(component);
}

void InGame_HUD::stop_Invention_Mission() {
    inventions.reset();
    hudstate::set(hudstate::kInventionType, 0.0f);
}

void InGame_HUD::flyInInvention() {
    if (inventions)
        inventions->luaSpecialFlyIn();
}

void InGame_HUD::flyOffInvention() {
    if (inventions)
        inventions->setFlyOff();
}

void InGame_HUD::setFlyInReady() {
    if (ingredients)
        ingredients->setFlyInReady(true);
    if (inventions)
        inventions->setFlyInReady(true);
}

void InGame_HUD::itemcounter_init(const char* texture, const char*, int needed) {
    if (g_fromFEndPageID != 0)
        return;
    if (!itemCounter) {
        itemCounter = std::make_unique<HUD_ItemCounter>();
        itemCounter->init();
        // The end flag is cleared only when a new counter is made, not when a running one changes
        // its mission.
        hudstate::set(hudstate::kICounterEnd, 0.0f);
    }
    // The need has to be set before the count, because setItemCount subtracts from it. With a need
    // of 10 and a stored count of 4, the counter resumes at 6 remaining.
    itemCounter->neededCount = needed;
    itemCounter->setItemCount(hudstate::getInt(hudstate::kItemCounterCount));
    itemCounter->swapTexture(texture);
}

// Finishes the mission when nothing remains. With a need of 5, a count of 5 leaves 0, the launcher
// variable goes to 0, and its observer calls itemcounter_stop before the write returns. The panel
// is then destroyed, so do not use itemCounter after that write. It is tested a second time
// because storing the count also tells listeners.
void InGame_HUD::itemcounter_update(int count) {
    if (!itemCounter)
        return;
    itemCounter->setItemCount(count);
    hudstate::set(hudstate::kItemCounterCount, static_cast<float>(count));
    // Setting the launcher to 0 stops the counter from inside this call.
    if (itemCounter && itemCounter->getRemaining() <= 0)
        hudstate::set(hudstate::kICounterLauncher, 0.0f);
}

void InGame_HUD::itemcounter_stop() {
    // "ratcounter" comes back in through its observer: the counter must be gone by then.
    itemCounter.reset();
    // With the stored item at 0, init does not bring the counter back. The end flag then stays 1
    // until the next new counter clears it.
    hudstate::set(hudstate::kItemCounterItem, 0.0f);
    hudstate::set(hudstate::kItemCounterCount, 0.0f);
    hudstate::set(hudstate::kICounterEnd, 1.0f);
    hudstate::set(hudstate::kRatCounter, 0.0f);
}

// A clock that exists is kept with its old starting seconds, even though the launcher's observer
// has already stored the new time. Stop the mission first to get a clock with another start.
void InGame_HUD::startTimerMission(int seconds) {
    if (timer)
        return;
    timer = std::make_unique<HUD_Timer>(seconds);
    timer->init();
}

void InGame_HUD::pauseTimerMission() {
    if (timer)
        timer->pauseTimer();
}

// Does not change the stored time. The launcher's observer has written a negative value before it
// calls this; if the time were still above 0, the next tick would make a new clock.
void InGame_HUD::stopTimerMission() {
    timer.reset();
}

// The effect path counts only when the meter is made; a later call returns the existing meter and
// ignores it. The HUD keeps ownership, so the pointer is valid until killFakeHealthMeter or the
// end of the HUD.
HUD_HealthItem* InGame_HUD::makeFakeHealthMeter(const char* effectPath) {
    if (!fakeHealthMeter) {
        fakeHealthMeter = std::make_unique<HUD_HealthItem>(effectPath, hudCellID(), kFakeHealthMaximum, true, true);
        fakeHealthMeter->load(MenuItemDirection::FlyOn, {0, 0, 0});
    }
    return fakeHealthMeter.get();
}

void InGame_HUD::killFakeHealthMeter() {
    fakeHealthMeter.reset();
}

void InGame_HUD::makeBoatMeter() {
    if (boatMeter)
        return;
    boatMeter = std::make_unique<SailBoatMeterHud>(SailBoatMeterHud::kEffect, hudCellID(), true, true);
    boatMeter->load(MenuItemDirection::FlyOn, {0, 0, 0});
}

void InGame_HUD::killBoatMeter() {
    boatMeter.reset();
}

// Repeated calls return the same meter, still owned by the HUD; drop the pointer once
// killBobbleHeadMeter has run.
BobbleHeadMeter* InGame_HUD::makeBobbleHeadMeter() {
    if (!bobbleHeadMeter)
        bobbleHeadMeter = std::make_unique<BobbleHeadMeter>();
    return bobbleHeadMeter.get();
}

void InGame_HUD::killBobbleHeadMeter() {
    bobbleHeadMeter.reset();
}

}  // namespace game
