// How level scripts start and stop the HUD's missions: game-state variables, the observers that hear them, and the
// launchers that read the mission tables.
#pragma once

#include "elem/vorn/script/GameStateVar.h"

namespace game {

/// The HUD's game-state variables. They outlive levels and are saved with the game.
namespace hudstate {
inline constexpr const char* kTimerLauncher = "timer_mission_launcher";
inline constexpr const char* kTimeRemain = "time_mission_remain";
inline constexpr const char* kICounterLauncher = "icounter_mission_launcher";
inline constexpr const char* kICounterEnd = "icounter_mission_end";
inline constexpr const char* kRatCounter = "ratcounter";
inline constexpr const char* kInventionLauncher = "invention_mission_launcher";
inline constexpr const char* kItemLauncher = "item_mission_launcher";
inline constexpr const char* kItemCounterCount = "globalItemCounterCount";
inline constexpr const char* kItemCounterItem = "globalItemCounterItem";
inline constexpr const char* kInventionType = "globalInventionType";
inline constexpr const char* kItemType = "globalItemType";

/// Makes the eleven variables (0 unless they exist already) and their five observers, and binds again observers
/// that a reset of the game states unbound. Safe to call again.
void init();
/// Reads the five observed variables, which binds again an observer that a reset of the game states unbound.
void rebindObservers();
float get(const char* name);
/// Stores and tells the listeners, so an observer runs inside this call.
void set(const char* name, float value);
/// Truncated through the one checked conversion.
int getInt(const char* name);
}  // namespace hudstate

/// "timer_mission_launcher": copies to "time_mission_remain"; above 0 starts the clock, below 0 stops it.
class TimerLauncherGameState : public vorn::GameStateVar {
public:
    using GameStateVar::GameStateVar;
    void sharedValueChanged() override;
    /// Binds by name when unbound.
    TimerLauncherGameState& operator=(float value);
};

/// "icounter_mission_launcher": 0 stops the item counter, anything else asks its launcher.
class ICounterLauncherGameState : public vorn::GameStateVar {
public:
    using GameStateVar::GameStateVar;
    void sharedValueChanged() override;
};

/// "ratcounter": a count of 0 or more for the item counter.
class RatCounterGameState : public vorn::GameStateVar {
public:
    using GameStateVar::GameStateVar;
    void sharedValueChanged() override;
};

/// "invention_mission_launcher": starts or stops the invention checklist, and pops the panels in.
class InventionLauncherGameState : public vorn::GameStateVar {
public:
    using GameStateVar::GameStateVar;
    void sharedValueChanged() override;
};

/// "item_mission_launcher": starts or stops the ingredient checklist.
class ItemLauncherGameState : public vorn::GameStateVar {
public:
    using GameStateVar::GameStateVar;
    void sharedValueChanged() override;
};

/// Reads entry "mission<N>" of the table `icounter_mission_launcher`.
class ICounter_Mission_Launcher {
public:
    static ICounter_Mission_Launcher* getGlobalICounter_Mission();
    void set(int mission);
};

/// Reads entry "Invention<N>" of `invention_mission_launcher`; no entry stops the checklist.
class Invention_Mission_Launcher {
public:
    static Invention_Mission_Launcher* getGlobalInvention_Mission();
    void set(int mission);
};

/// Reads entry "Item<N>" of `item_mission_launcher`; no entry stops the checklist.
class Item_Mission_Launcher {
public:
    static Item_Mission_Launcher* getGlobalItem_Mission();
    void set(int mission);
};

}  // namespace game
