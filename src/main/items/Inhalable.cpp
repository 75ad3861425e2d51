/*
 * Keeps a config table for each entry of the Lua table `inhalables` and a factory for each
 * registered kind, and builds an inhalable by finding the entry first and then the kind its "type"
 * names. Kinds register during static initialization, while entries arrive with `init`. `onInhale`
 * starts the holder's animation and queues the object as a task, and `updateTask` then polls that
 * animation. One kind ends by handing itself to the inhaler, to be fired through `onExhale`; the
 * other pays into the inventory and deletes itself.
 */
#include "main/items/Inhalable.h"

#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/nodes/PlatformNode.h"
#include "elem/vorn/world/Platform.h"
#include "elem/vorn/world/Sim.h"
#include "main/ai/AIDispatch.h"
#include "main/ai/AnimMissions.h"
#include "main/ai/MovementMissions.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterAnim.h"
#include "main/framework/GameFeatures.h"
#include "main/hud/InGameHUD.h"
#include "main/items/Inhaler.h"
#include "main/items/InventionData.h"
#include "main/items/Inventory.h"
#include "main/items/ItemEffects.h"
#include "main/items/ProjectileData.h"
#include "main/items/TableKeys.h"
#include "main/player/ActionTester.h"
#include "main/player/Targeter.h"

#include <map>
#include <memory>
#include <string>

namespace game {

namespace {

constexpr char kMuzzleFlash[] = "inventions/inhaler/fx_inhaler_muzzleflash";
// Both registries use at most this many characters of a name as the key, so two names that agree
// in their first 29 share one entry and the later one replaces the earlier.
constexpr std::size_t kNameLength = 29;

std::map<std::string, std::unique_ptr<vorn::ConfigTable>>& configMap() {
    static std::map<std::string, std::unique_ptr<vorn::ConfigTable>> s_inhalableConfigMap;
    return s_inhalableConfigMap;
}

// A function-local static is built on first use, so registration objects can call in during static
// initialization whatever order the source files are initialized in.
std::map<std::string, Inhalable::Factory>& getInhalableMap() {
    static std::map<std::string, Inhalable::Factory> kinds;
    return kinds;
}

// Has to be applied both when storing and when finding; otherwise a name of 30 characters would be
// stored under one key and sought under another.
std::string cut(const char* name) {
    return std::string(name).substr(0, kNameLength);
}

const AutoRegisterInhalableType s_ammo("ammoInhalable", AmmoInhalable::newAmmoInhalable);
const AutoRegisterInhalableType s_collection("collectionInhalable", CollectionInhalable::newCollectionInhalable);

std::string copyString(const vorn::ConfigTable& config, const char* key, const char* fallback) {
    const char* value = config.getString(key, fallback);
    return value ? value : "";
}

AIDispatch* dispatchOf(const Critter& critter) {
    return dynamic_cast<AIDispatch*>(critter.getControl());
}

void playAtMuzzle(const Inhaler& inhaler, const char* effect, plim::CellID cell) {
    kesh::Mat4f muzzle;
    inhaler.findMuzzle(&muzzle);
    playEffectOnce(effect, muzzle, cell, {});
}

}  // namespace

void Inhalable::init() {
    for (const std::string& key : tableKeys("inhalables")) {
        auto table = std::make_unique<vorn::ConfigTable>("inhalables");
        table->findSubTable(key.c_str());
        // The map owns the tables while an inhalable keeps a bare pointer to its own, so a table
        // has to outlive the inhalables made from it.
        configMap()[cut(key.c_str())] = std::move(table);
    }
}

void Inhalable::uninit() {
    configMap().clear();
}

void Inhalable::registerType(const char* kind, Factory factory) {
    getInhalableMap()[cut(kind)] = factory;
}

Inhalable* Inhalable::newInhalable(const char* name) {
    if (!name)
        return nullptr;
    const auto config = configMap().find(cut(name));
    if (config == configMap().end())
        return nullptr;
    const char* type = config->second->getString("type", "");
    if (!type || !*type)
        return nullptr;
    const auto kind = getInhalableMap().find(cut(type));
    if (kind == getInhalableMap().end())
        return nullptr;
    // The constructors read the table passed to them, because the `config` member is still null
    // until the factory has returned.
    Inhalable* made = kind->second(config->second.get());
    if (made)
        made->config = config->second.get();
    return made;
}

vorn::EffectGraph* Inhalable::getEffectGraphFromPlatform(vorn::Platform* platform) {
    const vorn::PlatformNode* node = platformOwner(platform);
    vorn::NodeGraph* graph = node ? node->getGraph() : nullptr;
    return graph ? graph->isEffectGraph() : nullptr;
}

void Inhalable::stopEffectFromPlatform(vorn::Platform* platform) {
    if (vorn::EffectGraph* graph = getEffectGraphFromPlatform(platform))
        graph->stop(false);
}

Critter* Inhalable::holder() const {
    return inhaler ? inhaler->getHolder() : nullptr;
}

Inhalable* AmmoInhalable::newAmmoInhalable(vorn::ConfigTable* config) {
    return new AmmoInhalable(config);
}

AmmoInhalable::AmmoInhalable(vorn::ConfigTable* table)
    : kesh::Task(vorn::g_sim->gameScheduler, 0), projectile(ProjectileData::find(table->getString("projectile", ""))),
      inhaleEffect(copyString(*table, "inhaleEffect", nullptr)) {
    setAmmoCount(table->getInt("ammoCount", 0));
}

void AmmoInhalable::setAmmoCount(int count) {
    shotsLeft = count;
    if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
        hud->updateAmmo(count);
}

void AmmoInhalable::onInhale(Inhaler* into) {
    inhaler = into;
    Critter* owner = holder();
    if (AIDispatch* dispatch = owner ? dispatchOf(*owner) : nullptr) {
        const int anim =
            owner->hasAnyFeature(feature::kMarenStilts) ? critteranim::Attack1Stilts : critteranim::Attack1;
        const kesh::Dispatcher::ScopedSpawn scope(&dispatch->getDispatcher());
        // Running missions are suspended before the new ones start; done afterwards, it would
        // suspend those too.
        dispatch->getDispatcher().suspendAllThreads();
        // With an attack target there is no action target to face.
        if (const vorn::Platform* target = Targeter::getGlobalTargeter()->getActionTargetAsPlatform())
            turnToMission(dispatch, target->getBooBounds().center(), -1.0f);
        startAnimMission(dispatch, anim);
    }
    unschedule();
    scheduleNextTick(*this);
}

// Looks again each tick until the holder is seen in either attack animation. The path that hands
// the object over does not queue the task again, which leaves the inhaler as the sole owner.
void AmmoInhalable::updateTask() {
    Critter* owner = holder();
    if (!owner) {
        delete this;
        return;
    }
    const int anim = owner->getAnimId();
    if (anim != critteranim::Attack1 && anim != critteranim::Attack1Stilts) {
        scheduleIn(1);
        return;
    }
    playAtMuzzle(*inhaler, inhaleEffect.c_str(), owner->getCellId());
    playAtMuzzle(*inhaler, kMuzzleFlash, owner->getCellId());
    // The inhaler owns it from here on.
    inhaler->setInhalable(this);
}

void AmmoInhalable::abortTask() {
    // Only a waiting one is queued, and nobody else owns that.
    delete this;
}

// With 3 shots, three calls leave 2, 1 and 0, and a fourth fires nothing but still refreshes the
// HUD. A missing projectile kind or holder returns before the count is touched.
void AmmoInhalable::onExhale() {
    Critter* owner = holder();
    if (!projectile || !owner)
        return;
    if (shotsLeft > 0) {
        --shotsLeft;
        kesh::Mat4f muzzle;
        inhaler->findMuzzle(&muzzle);
        const kesh::Vec3f velocity = muzzle.row(1).normalized() * InventionData::getInventionData().inhaler.exhaleSpeed;
        Projectile* shot = Projectile::make(muzzle.translation(), owner->getCellId(), velocity, {}, owner);
        shot->initWithEffectHandle(nullptr, projectile, kProjectileEffectFlags, 0);
    }
    setAmmoCount(shotsLeft);
}

Inhalable* CollectionInhalable::newCollectionInhalable(vorn::ConfigTable* config) {
    return new CollectionInhalable(config);
}

CollectionInhalable::CollectionInhalable(vorn::ConfigTable* table)
    : kesh::Task(vorn::g_sim->gameScheduler, 0), collectibleName(copyString(*table, "collectibleName", "none")),
      destroyEffectName(copyString(*table, "destroyEffectName", nullptr)),
      collectQuantity(table->getInt("collectQuantity", 0)) {}

void CollectionInhalable::onInhale(Inhaler* into) {
    inhaler = into;
    // The graph is looked up once, from what is targeted at this moment, so a later change of
    // target does not matter. If there is none, the next update deletes the object.
    effectGraph = getEffectGraphFromPlatform(Targeter::getGlobalTargeter()->getActionTargetAsPlatform());
    Critter* owner = holder();
    AIDispatch* dispatch = owner ? dispatchOf(*owner) : nullptr;
    if (dispatch && effectGraph) {
        const kesh::Dispatcher::ScopedSpawn scope(&dispatch->getDispatcher());
        startAnimMission(dispatch, critteranim::Attack1);
        turnToMission(dispatch, effectGraph->getEffectOrigin().translation(), -1.0f);
    }
    unschedule();
    scheduleNextTick(*this);
}

// Goes through three stages: wait for Attack1, flash the muzzle on each tick while it plays, then
// collect. If the holder or the graph is lost before the last stage, the object goes with nothing
// collected.
void CollectionInhalable::updateTask() {
    Critter* owner = holder();
    vorn::EffectGraph* graph = effectGraph.get();
    if (!owner || !graph) {
        delete this;
        return;
    }
    if (owner->getAnimId() != critteranim::Attack1) {
        scheduleIn(1);
        return;
    }
    const AIDispatch* dispatch = dispatchOf(*owner);
    if (!(dispatch ? dispatch->animFinished() : bodyAnimFinished(owner->getBody()))) {
        playAtMuzzle(*inhaler, kMuzzleFlash, owner->getCellId());
        scheduleIn(1);
        return;
    }
    // The destroy effect takes its position from the graph, so it is played before the graph is
    // stopped.
    playEffectOnce(destroyEffectName.c_str(), graph->getEffectOrigin(), owner->getCellId(), {});
    graph->stop(false);
    Inventory::getGlobalInventory()->collectComponent(collectibleName.c_str(), collectQuantity);
    delete this;
}

}  // namespace game
