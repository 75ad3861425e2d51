/*
 * Keeps the shared state of the finale's stage battle. The script starts it through
 * stageBattleInitFn, which makes one monitor task and stores the settings in globals. Hits arrive
 * through hurtStageBoss, which lowers the monitor's health; the monitor publishes that number on
 * its next tick and deletes itself once nothing is left. Health items live apart from the monitor:
 * each enters s_healthItems on construction and leaves it on destruction, and the length of that
 * list caps further drops.
 */
#include "main/enemies/bosses/StageBattle.h"

#include "elem/kesh/geometry/Collision.h"
#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/task/Scheduler.h"
#include "elem/vorn/audio/Sound.h"
#include "elem/vorn/world/Message.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/critter/Critter.h"
#include "main/enemies/bosses/StageGrusk.h"
#include "main/enemies/bosses/StageHenchmen.h"
#include "main/enemies/bosses/StagePropGuy.h"
#include "main/framework/Game.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/Globals.h"

#include <lua.hpp>

#include <algorithm>

namespace game {

// Defaults until stageBattleInitFn gets a number for them. cleanupStageBattle does not restore
// them, so one battle's settings stay in force for a later one that omits those arguments.
int MAX_HEALTH_PICKUPS = 4;
float PERCENT_PICKUP_CHANCE = 25.0f;
float HEALTH_LIFETIME = 5.0f;

BossHealthMonitorTask* s_bossHealthTask = nullptr;
std::vector<ShootableHealthItem*> s_healthItems;

EmotePicker s_gruskIdleEmotes{"pose", "Idle"};
EmotePicker s_gruskPeekEmotes{"trapdoor", "Peek"};
EmotePicker s_gruskVulnerable2Emotes{"trapdoor", "Vulnerable2"};
EmotePicker s_gruskVulnerable3Emotes{"trapdoor", "Vulnerable3"};
vorn::Sound* s_gruskCurrentEmote = nullptr;

namespace {

constexpr char kCertificateEffect[] = "menus/hud/fx_hud_burn_certificate";
constexpr char kHealthEffect[] = "fx_instances/health_shootable/fx_health";
constexpr std::uint32_t kShotSurface = 0x8080;
constexpr float kBlinkTime = 1.0f;

TimeRemainingGameState& s_timeRemain() {
    static TimeRemainingGameState listener;
    return listener;
}

// Tests the type itself because lua_isnumber also accepts strings that convert to numbers. Here
// "5" in quotes counts as absent and leaves its setting alone.
bool isNumber(lua_State* state, int index) {
    return lua_type(state, index) == LUA_TNUMBER;
}

int toInt(lua_State* state, int index) {
    return kesh::truncateTo<int>(lua_tonumber(state, index));
}

}  // namespace

vorn::GameStateVar& s_FinaleR1Result() {
    static vorn::GameStateVar result("finale_r1_result", 0);
    return result;
}

vorn::GameStateVar& s_FinaleBossHealth() {
    static vorn::GameStateVar health("finale_boss_health", FULL_HEALTH);
    return health;
}

// Clearing the pointer after the release makes a second call harmless and keeps a released sound
// from being handed to the next EmotePicker::play.
void stopGruskEmote() {
    if (!s_gruskCurrentEmote)
        return;
    s_gruskCurrentEmote->stop();
    s_gruskCurrentEmote->release();
    s_gruskCurrentEmote = nullptr;
}

BossHealthMonitorTask::BossHealthMonitorTask(kesh::Scheduler* scheduler) : kesh::Task(scheduler, 0) {}

BossHealthMonitorTask::~BossHealthMonitorTask() {
    if (s_bossHealthTask == this)
        s_bossHealthTask = nullptr;
}

// The health is published before anything else, so the script variable also receives the final
// value, 0 or below. The tick that shows the certificate returns early: even a battle set to 0
// health lasts until the following tick.
void BossHealthMonitorTask::updateTask() {
    s_FinaleBossHealth() = static_cast<float>(health);
    if (certificatePending) {
        showCertificate();
        certificatePending = false;
        scheduleIn(1);
        return;
    }
    if (health > 0) {
        scheduleIn(1);
        return;
    }
    unschedule();
    effect.stop(false);
    effect.uninit();
    // Deleting clears s_bossHealthTask; nothing of the task is touched afterwards.
    delete this;
}

void BossHealthMonitorTask::showCertificate() {
    const vorn::Cell* hud = globals.hudCell;
    const plim::CellSet cells =
        plim::CellSet::of(hud && vorn::g_sim ? vorn::g_sim->getCellID(hud) : plim::CellID::INVALID);
    const kesh::Mat4f origin = kesh::Mat4f::fromTranslation(kesh::Vec3f::zero);
    effect.init(kCertificateEffect, cells, {}, nullptr, &origin, 0);
}

void TimeRemainingGameState::sharedValueChanged() {
    const float value = get();
    // Repeated notices of one value are dropped: going from 2 to 1 restarts the level, while a
    // second notice of 1 does nothing.
    if (value == lastSeen)
        return;
    if (value == 1.0f)
        resetLevelOnDeath();
    lastSeen = value;
}

ShootableHealthItem::ShootableHealthItem() : HealthPickup("health"), lifetime(HEALTH_LIFETIME) {
    s_healthItems.push_back(this);
}

ShootableHealthItem::~ShootableHealthItem() {
    removeFromHealthList(this);
}

// Reschedules itself each tick while time is left. With a lifetime of 5 seconds the item shows
// steadily for about 4, then its effect flips on and off every tick through the last one. An item
// made with 0 or less returns on its first tick and is not scheduled again, so this timer does not
// remove it.
void ShootableHealthItem::updateTask() {
    if (lifetime <= 0)
        return;
    lifetime -= getScheduler()->getFrameTime();
    if (lifetime <= 0) {
        effect.setEffectCells({});
        destroyThing();
        return;
    }
    if (lifetime <= kBlinkTime) {
        visible = !visible;
        effect.setEffectCells(visible ? plim::CellSet::of(cell) : plim::CellSet());
    }
    scheduleIn(1);
}

bool ShootableHealthItem::collideSegment(const kesh::Vec3f& from, const kesh::Vec3f& to, std::uint32_t mask,
                                         vorn::SimCollisionResult* result) const {
    if (!(mask & plim::collision::kItem))
        return false;
    // Collected in a local, so a miss leaves the caller's result untouched and a caller that needs
    // just yes or no may pass null.
    vorn::SimCollisionResult hit;
    if (!kesh::collideAABBSegment(from, to, getBooBounds(), &hit))
        return false;
    hit.groundType = {};
    hit.groundType.flags = kShotSurface;
    hit.hitThing = const_cast<ShootableHealthItem*>(this);
    if (result)
        *result = hit;
    return true;
}

void ShootableHealthItem::onMessage(const vorn::Message& message) {
    if (message.as<vorn::DamageMessage>())
        onPickup(nullptr);
}

void removeFromHealthList(const ShootableHealthItem* item) {
    auto found = std::find(s_healthItems.begin(), s_healthItems.end(), item);
    if (found != s_healthItems.end())
        s_healthItems.erase(found);
}

void dropHealthPickup(Critter& critter) {
    // The size is cast to int because the script sets the limit: a limit of 0 or below then stops
    // all drops, where an unsigned comparison would turn -1 into a huge allowance.
    if (static_cast<int>(s_healthItems.size()) >= MAX_HEALTH_PICKUPS)
        return;
    auto* item = new ShootableHealthItem;
    item->warp(critter.getPosition(), critter.getCell());
    item->orientation = critter.getOrient();
    item->initEffect(kHealthEffect);
    item->setFeatures(item->getFeatures() | feature::kItem);
    item->scheduleIn(1);
    item->cell = critter.getCellId();
}

void hurtStageBoss() {
    // May take the health below 0 when several hits land in one tick; the monitor ends on anything
    // not above 0.
    if (s_bossHealthTask)
        --s_bossHealthTask->health;
}

int stageBattleInitFn(lua_State* state) {
    if (!s_bossHealthTask && vorn::g_sim) {
        auto* monitor = new BossHealthMonitorTask(vorn::g_sim->gameScheduler);
        s_FinaleBossHealth() = static_cast<float>(FULL_HEALTH);
        monitor->scheduleIn(1);
        s_bossHealthTask = monitor;
    }
    if (s_bossHealthTask && isNumber(state, 1)) {
        const int health = toInt(state, 1);
        s_bossHealthTask->health = health;
        // Before the monitor's first tick the given health replaces the default maximum; later
        // calls can only raise it. Starting with 6 gives a maximum of 6, not 10; a later call with
        // 4 keeps 6, and one with 8 makes it 8.
        if (s_bossHealthTask->certificatePending)
            s_bossHealthTask->maximumHealth = health;
        else
            s_bossHealthTask->maximumHealth = std::max(s_bossHealthTask->maximumHealth, health);
    }
    if (isNumber(state, 2))
        MAX_HEALTH_PICKUPS = toInt(state, 2);
    if (isNumber(state, 3))
        PERCENT_PICKUP_CHANCE = static_cast<float>(lua_tonumber(state, 3));
    if (isNumber(state, 4))
        HEALTH_LIFETIME = static_cast<float>(lua_tonumber(state, 4));
    s_timeRemain().init("time_mission_remain", 0);
    s_gruskCurrentEmote = nullptr;

    // The last argument goes back to the script; without any, nil.
    const int count = lua_gettop(state);
    if (count == 0)
        lua_pushnil(state);
    else
        lua_pushvalue(state, count);
    return 1;
}

int initGruskBossmeter(lua_State*) {
    if (s_bossHealthTask)
        s_bossHealthTask->showCertificate();
    return 0;
}

void cleanupStageBattle() {
    delete s_bossHealthTask;
    s_bossHealthTask = nullptr;
}

namespace {

const MissionRegistration s_run("finale_r1_run", setupStageHenchmanRun);
const MissionRegistration s_pose("finale_r1_pose", setupStageHenchmanPose);
const MissionRegistration s_scarper("finale_r1_scarper", setupStageHenchmanScarper);
const MissionRegistration s_flash("finale_r1_flash", setupStageHenchmanFlash);
const MissionRegistration s_prop("finale_r2_prop", setupStagePropGuy);
const MissionRegistration s_grusk("finale_r2_grusk", setupStageGrusk);
const MissionRegistration s_propUpdate("finale_r2_prop_update", setPropGuyValues);
const MessageHandlerRegistration s_henchmanMessage("finale_henchman_message", henchmanMessageHandler);
const MessageHandlerRegistration s_propGuyMessage("finale_propguy_message", propGuyMessageHandler);
// Calls both accessors during static initialisation, so their function-local variables are
// constructed then instead of at the first hit or battle.
const bool s_variablesBound = (s_FinaleR1Result(), s_FinaleBossHealth(), true);

}  // namespace

}  // namespace game
