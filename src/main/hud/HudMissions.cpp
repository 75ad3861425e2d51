/*
 * Turns writes to the HUD's game-state variables into mission panels that start, change or stop. A
 * write runs the observer bound to that name inside the same call; the observer truncates the
 * value and, except for the rat counter, stores a copy in a second variable before it calls the
 * HUD or a launcher. A launcher looks up a numbered entry in a config table and hands the result
 * to InGame_HUD. The stored copies are what InGame_HUD::init reads to start the missions again.
 * hudstate::init has to run before a write can be heard.
 */
#include "main/hud/HudMissions.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/util/Debug.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/script/SharedValue.h"
#include "elem/vorn/world/Sim.h"
#include "main/hud/InGameHUD.h"
#include "main/save/SaveGame.h"

#include <cstdio>
#include <string>

namespace game {
namespace {

/// How long the panels pop in when an invention mission starts.
constexpr float kInventionPopSeconds = 2.0f;

struct Observers {
    TimerLauncherGameState timer;
    ICounterLauncherGameState itemCounter;
    RatCounterGameState ratCounter;
    InventionLauncherGameState invention;
    ItemLauncherGameState ingredient;
};

/// Made once, and never destroyed: the shared values may go before them at exit.
Observers& observers() {
    // The initializer runs on the first call only. Nothing in it may call observers() again, since
    // re-entering the initialization of a static is undefined behaviour.
    static Observers* made = [] {
        for (const char* name :
             {hudstate::kTimerLauncher, hudstate::kTimeRemain, hudstate::kICounterLauncher, hudstate::kICounterEnd,
              hudstate::kRatCounter, hudstate::kInventionLauncher, hudstate::kItemLauncher, hudstate::kItemCounterCount,
              hudstate::kItemCounterItem, hudstate::kInventionType, hudstate::kItemType})
            vorn::SharedValue::findOrCreate(name);
        auto* all = new Observers;
        all->timer.init(hudstate::kTimerLauncher, 0.0f);
        all->itemCounter.init(hudstate::kICounterLauncher, 0.0f);
        all->ratCounter.init(hudstate::kRatCounter, 0.0f);
        all->invention.init(hudstate::kInventionLauncher, 0.0f);
        all->ingredient.init(hudstate::kItemLauncher, 0.0f);
        return all;
    }();
    return *made;
}

bool frontEndBrowsing() {
    return g_fromFEndPageID != 0;
}

int valueOf(vorn::GameStateVar& variable) {
    return kesh::truncateTo<int>(variable.get());
}

/// The mission entry `<prefix><N>` of the global table `table`, when it exists.
bool findEntry(vorn::ConfigTable& entry, const char* table, const char* prefix, int mission) {
    // The longest prefix used here is "Invention": 9 characters, at most 11 for an int with its
    // sign, and the terminator make 21 of the 40 bytes.
    char key[40];
    std::snprintf(key, sizeof key, "%s%d", prefix, mission);
    return entry.findTable(table) && entry.findSubTable(key);
}

// A null text becomes an empty string. The result is a copy, so it stays valid after the table
// that owned the text is gone.
std::string cut(const char* text, std::size_t limit) {
    std::string value = text ? text : "";
    if (value.size() > limit)
        value.resize(limit);
    return value;
}

}  // namespace

namespace hudstate {

void init() {
    rebindObservers();
}

void rebindObservers() {
    Observers& all = observers();
    for (vorn::GameStateVar* observer : std::initializer_list<vorn::GameStateVar*>{
             &all.timer, &all.ratCounter, &all.itemCounter, &all.invention, &all.ingredient})
        observer->get();
}

float get(const char* name) {
    return vorn::SharedValue::findOrCreate(name)->value;
}

void set(const char* name, float value) {
    vorn::GameStateVar::set(name, value);
}

int getInt(const char* name) {
    return kesh::truncateTo<int>(get(name));
}

}  // namespace hudstate

// The copy is stored before the HUD is looked up, so without a HUD the time still waits for
// InGame_HUD::init. The value is truncated first: 0.9 and -0.9 both become 0, which neither starts
// nor stops a clock.
void TimerLauncherGameState::sharedValueChanged() {
    const int seconds = valueOf(*this);
    hudstate::set(hudstate::kTimeRemain, static_cast<float>(seconds));
    InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD();
    if (!hud)
        return;
    if (seconds < 0)
        hud->stopTimerMission();
    else if (seconds > 0)
        hud->startTimerMission(seconds);
}

TimerLauncherGameState& TimerLauncherGameState::operator=(float value) {
    GameStateVar::operator=(value);
    get();
    return *this;
}

// The mission number is kept so that InGame_HUD::init can bring the counter back. A negative
// number is stored too, but the launcher ignores it and a counter on screen stays.
void ICounterLauncherGameState::sharedValueChanged() {
    if (frontEndBrowsing())
        return;
    const int mission = valueOf(*this);
    hudstate::set(hudstate::kItemCounterItem, static_cast<float>(mission));
    if (mission != 0)
        ICounter_Mission_Launcher::getGlobalICounter_Mission()->set(mission);
    else if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
        hud->itemcounter_stop();
}

// A negative count is ignored. This also runs from within itemcounter_stop, which writes 0 to
// "ratcounter"; the HUD's counter is gone by then, so that call ends at once.
void RatCounterGameState::sharedValueChanged() {
    if (frontEndBrowsing())
        return;
    const int count = valueOf(*this);
    InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD();
    if (count >= 0 && hud)
        hud->itemcounter_update(count);
}

void InventionLauncherGameState::sharedValueChanged() {
    if (frontEndBrowsing())
        return;
    const int mission = valueOf(*this);
    hudstate::set(hudstate::kInventionType, static_cast<float>(mission));
    Invention_Mission_Launcher::getGlobalInvention_Mission()->set(mission);
    InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD();
    // The variable is read again instead of testing `mission`, because a number without a table
    // entry makes the HUD stop the checklist and set it back to 0. Such a mission pops nothing in.
    if (hudstate::get(hudstate::kInventionType) > 0.0f && hud)
        hud->popon(kInventionPopSeconds);
}

void ItemLauncherGameState::sharedValueChanged() {
    if (frontEndBrowsing())
        return;
    const int mission = valueOf(*this);
    hudstate::set(hudstate::kItemType, static_cast<float>(mission));
    Item_Mission_Launcher::getGlobalItem_Mission()->set(mission);
}

ICounter_Mission_Launcher* ICounter_Mission_Launcher::getGlobalICounter_Mission() {
    static ICounter_Mission_Launcher launcher;
    return &launcher;
}

void ICounter_Mission_Launcher::set(int mission) {
    if (mission <= 0)
        return;
    std::string texture = "menus/hud_textures/grey.tif";
    std::string name;
    int needed = 0;
    vorn::ConfigTable entry;
    if (findEntry(entry, "icounter_mission_launcher", "mission", mission)) {
        needed = entry.getInt("num_need", 0);
        // `cut` builds its own string before the assignment, so the default pointer into `texture`
        // is still valid while it is read, even if getString hands it back.
        texture = cut(entry.getString("texturepath", texture.c_str()), 99);
        name = cut(entry.getString("name", ""), 39);
    } else {
        // A missing entry does not stop the counter: the HUD still gets the grey texture, an empty
        // name and a need of 0.
        kesh::dbg_dprintf("no mission # %d found in itemmission.lua\n", mission);
    }
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
        hud->itemcounter_init(texture.c_str(), name.c_str(), needed);
}

namespace {

/// The two checklist launchers differ only in their table and in the HUD's calls.
template <void (InGame_HUD::*start)(vorn::ConfigTable&, const char*), void (InGame_HUD::*stop)()>
void launchChecklist(const char* table, const char* prefix, int mission) {
    // Leaving here calls neither start nor stop, so the stored mission number survives and
    // InGame_HUD::init can launch it once a level graph exists.
    if (!vorn::g_sim || !vorn::g_sim->levelGraph || frontEndBrowsing())
        return;
    InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD();
    vorn::ConfigTable entry;
    // Mission 0 has no branch of its own. It looks up "Invention0" or "Item0" like any other
    // number, and the checklist stops when the table has no such entry.
    if (!findEntry(entry, table, prefix, mission)) {
        if (hud)
            (hud->*stop)();
        return;
    }
    const std::string name = cut(entry.getString("name", ""), 39);
    if (hud)
        (hud->*start)(entry, name.c_str());
}

}  // namespace

Invention_Mission_Launcher* Invention_Mission_Launcher::getGlobalInvention_Mission() {
    static Invention_Mission_Launcher launcher;
    return &launcher;
}

void Invention_Mission_Launcher::set(int mission) {
    launchChecklist<&InGame_HUD::start_Invention_Mission, &InGame_HUD::stop_Invention_Mission>(
        "invention_mission_launcher", "Invention", mission);
}

Item_Mission_Launcher* Item_Mission_Launcher::getGlobalItem_Mission() {
    static Item_Mission_Launcher launcher;
    return &launcher;
}

void Item_Mission_Launcher::set(int mission) {
    launchChecklist<&InGame_HUD::start_Ingredient_Mission, &InGame_HUD::stop_Ingredient_Mission>(
        "item_mission_launcher", "Item", mission);
}

}  // namespace game
