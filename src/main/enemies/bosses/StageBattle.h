// The finale's stage battle, shared by all its behaviours: the boss health and its burning certificate on the HUD,
// the time limit, the health items that hit stage critters drop, and Grusk's emotes.
#pragma once

#include "elem/kesh/task/Task.h"
#include "elem/records/CellID.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/script/GameStateVar.h"
#include "main/critter/EmotePicker.h"
#include "main/items/Item.h"

#include <vector>

struct lua_State;

namespace vorn {
class Sound;
}

namespace game {

class Critter;

/// Boss health of a newly made monitor. Not the scripts' global of the same name.
inline constexpr int FULL_HEALTH = 10;
extern int MAX_HEALTH_PICKUPS;
extern float PERCENT_PICKUP_CHANCE;
extern float HEALTH_LIFETIME;

/// Holds the boss health, mirrors it into "finale_boss_health" every tick, shows the certificate on the HUD, and
/// deletes itself on the first tick that sees the health at 0 or below.
class BossHealthMonitorTask : public kesh::Task {
public:
    explicit BossHealthMonitorTask(kesh::Scheduler* scheduler);
    ~BossHealthMonitorTask() override;

    void updateTask() override;
    /// (Re)starts the HUD's burning certificate.
    void showCertificate();

    vorn::EffectHandle effect;
    bool certificatePending = true;
    int health = FULL_HEALTH;
    int maximumHealth = FULL_HEALTH;
};

/// Null while no battle runs.
extern BossHealthMonitorTask* s_bossHealthTask;

/// Restarts the level when "time_mission_remain" turns to exactly 1.
class TimeRemainingGameState : public vorn::GameStateVar {
public:
    void sharedValueChanged() override;
    float lastSeen = 0;
};

/// A health item that a hit stage critter drops: shooting it collects it, and it blinks out after its lifetime.
class ShootableHealthItem : public HealthPickup {
public:
    ShootableHealthItem();
    ~ShootableHealthItem() override;

    void updateTask() override;
    /// Only the shooting query (`plim::collision::kItem`) meets it, at its bounds.
    bool collideSegment(const kesh::Vec3f& from, const kesh::Vec3f& to, std::uint32_t mask,
                        vorn::SimCollisionResult* result) const override;
    /// A damage message collects it.
    void onMessage(const vorn::Message& message) override;

    float lifetime;
    plim::CellID cell = plim::CellID::INVALID;
    bool visible = true;
};

/// The live dropped items, in the order they were dropped.
extern std::vector<ShootableHealthItem*> s_healthItems;

/// Every hit stage critter leaves its id here.
vorn::GameStateVar& s_FinaleR1Result();
vorn::GameStateVar& s_FinaleBossHealth();

extern EmotePicker s_gruskIdleEmotes;
extern EmotePicker s_gruskPeekEmotes;
extern EmotePicker s_gruskVulnerable2Emotes;
extern EmotePicker s_gruskVulnerable3Emotes;
/// The emote playing now; null when none.
extern vorn::Sound* s_gruskCurrentEmote;
/// Stops and releases the current emote.
void stopGruskEmote();

/// Drops one item at the critter, unless `MAX_HEALTH_PICKUPS` are alive.
void dropHealthPickup(Critter& critter);
void removeFromHealthList(const ShootableHealthItem* item);
/// Takes 1 from the boss health, when a battle runs.
void hurtStageBoss();

/// "init_stage_battle" (health, most items, pickup chance, item lifetime; each optional): returns its last argument,
/// or nil without any.
int stageBattleInitFn(lua_State* state);
/// "init_grusk_hud".
int initGruskBossmeter(lua_State* state);
/// The level is going: the monitor goes with it, so that the next battle starts at full health.
void cleanupStageBattle();

}  // namespace game
