/*
 * Turns the Lua table `breakables` into records and makes platforms that lose hit points to damage
 * messages until they break. `init` has to fill the map before the two registered factories run,
 * since a kind that is not found becomes a plain `WendlePlatform`. Every breakable keeps a
 * reference to its shared record, so the map owns data that live platforms still read. A breaking
 * platform starts its effect, runs the virtual `onBreak`, and only then stops its effect graph or
 * destroys itself.
 */
#include "main/objects/Breakable.h"

#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/graph/EffectHandle.h"
#include "elem/vorn/nodes/PlatformNode.h"
#include "elem/vorn/script/Lua.h"
#include "main/critter/WendleDamageMessage.h"
#include "main/framework/GameFeatures.h"
#include "main/framework/Globals.h"
#include "main/items/Item.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace game {
namespace {

std::unordered_map<std::string, std::unique_ptr<BreakableData>> s_breakableDataMap;

// Storing and looking up both go through this cut, so two names that share their first 29
// characters share one record.
std::string kindKey(const char* name) {
    return std::string(name).substr(0, Breakable::kMaxNameLength);
}

std::unique_ptr<BreakableData> readData(const std::string& key) {
    constexpr std::size_t kMaxPath = 99;
    auto data = std::make_unique<BreakableData>();
    // "breakables." takes 11 characters and a key at most 29, so the longest path is 40 and the
    // cut at 99 leaves it whole.
    data->table = vorn::ConfigTable(("breakables." + key).substr(0, kMaxPath).c_str());
    data->fxBreakName = data->table.getString("fxBreakName", "");
    data->spawn = data->table.getString("spawn", "");
    data->hitpoints = data->table.getInt("hitpoints", 1);
    // Slots 0 to 3 read `ignoreDamageType1` to `ignoreDamageType4`; a missing one becomes 0.
    for (std::size_t i = 0; i < data->ignoreDamageTypes.size(); ++i)
        data->ignoreDamageTypes[i] = data->table.getInt(("ignoreDamageType" + std::to_string(i + 1)).c_str(), 0);
    return data;
}

/// The breakable's kind from its node, or null when the node names none.
const char* kindOf(const vorn::PlatformInit& init) {
    const auto* node = dynamic_cast<vorn::PlatformNode*>(init.messageHandler);
    const char* kind = node ? node->getCustomStringAttr("wendleBreakable") : nullptr;
    return kind && *kind ? kind : nullptr;
}

vorn::Platform* makePlatformHack(const vorn::PlatformInit& init) {
    const char* kind = kindOf(init);
    if (!kind)
        return nullptr;
    vorn::Platform* platform = Breakable::newBreakable(kind, init);
    // An unknown kind gets the feature too, since `newBreakable` hands back a plain platform for
    // it.
    if (platform)
        platform->setFeatures(platform->getFeatures() | feature::kLookAtMe);
    return platform;
}

vorn::Platform* makeShootableHack(const vorn::PlatformInit& init) {
    const char* kind = kindOf(init);
    if (!kind)
        return nullptr;
    const BreakableData* data = Breakable::find(kind);
    if (!data)
        return newPlatform<WendlePlatform>(init);
    return newPlatform<ShootableHealth>(init, *data);
}

const struct RegisterBreakables {
    RegisterBreakables() {
        vorn::registerPlatformFactory("luabreakable", makePlatformHack);
        vorn::registerPlatformFactory("healthbreakable", makeShootableHack);
    }
} s_register;

}  // namespace

bool BreakableData::ignores(int damageType) const {
    // Unused slots hold 0, so without the first test a blow of type 0 would match any of them and
    // do no harm.
    return damageType != 0 &&
           std::find(ignoreDamageTypes.begin(), ignoreDamageTypes.end(), damageType) != ignoreDamageTypes.end();
}

// The hit points are copied, so a later `init` changes the effect, the item and the ignored types
// of a live breakable, but not the hit points it has left.
Breakable::Breakable(const vorn::PlatformInit& init, const BreakableData& data)
    : WendlePlatform(init), data(data), hitPoints(data.hitpoints) {}

void Breakable::onMessage(const vorn::Message& message) {
    if (const auto* damage = message.as<vorn::DamageMessage>()) {
        const auto* blow = static_cast<const WendleDamageMessage*>(damage);
        // With 3 hit points, blows of 1 leave 2, 1 and 0, and the third breaks it.
        if (!data.ignores(static_cast<int>(blow->damageType)))
            hitPoints -= damage->amount;
        if (hitPoints <= 0)
            breakApart();
    }
    vorn::Platform::onMessage(message);
}

void Breakable::breakApart() {
    const kesh::Mat4f origin = getMatrix();
    vorn::EffectHandle effect;
    effect.init(data.fxBreakName.c_str(), plim::CellSet::of(getCellId()), {}, nullptr, &origin);
    onBreak();
    // A platform that belongs to an effect graph goes by stopping that graph; one without such an
    // owner is destroyed itself.
    vorn::EffectGraph* graph = owner() ? owner()->getGraph()->isEffectGraph() : nullptr;
    if (graph)
        graph->stop(false);
    else
        destroyThing();
}

kesh::Vec3f Breakable::getCellPos() const {
    return getMatrix().translation();
}

void Breakable::onBreak() {
    if (!data.spawn.empty()) {
        const kesh::Mat4f& world = getMatrix();
        createItem(world.translation(), getCell(), kesh::Quat4f::fromMatrixUScale(world), data.spawn.c_str(), -1);
    }
}

void Breakable::init() {
    vorn::ConfigTable breakables("breakables");
    lua_State* state = vorn::g_LuaState;
    breakables.push();
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        return;
    }
    lua_pushnil(state);
    while (lua_next(state, -2)) {
        lua_pushvalue(state, -2);  // the key, copied so that reading it leaves the walk alone
        if (const char* name = lua_tostring(state, -1)) {
            const std::string key = kindKey(name);
            auto& entry = s_breakableDataMap[key];
            // Breakables that are already made keep their record, which takes the new values.
            if (entry)
                *entry = std::move(*readData(key));
            else
                entry = readData(key);
        }
        // Drops the key's copy and the value; the key itself has to stay on top for the next
        // `lua_next`.
        lua_pop(state, 2);
    }
    lua_pop(state, 1);
}

void Breakable::uninit() {
    // The references in live breakables lead into this map, so none of them may use its record
    // after this.
    s_breakableDataMap.clear();
}

const BreakableData* Breakable::find(const char* name) {
    const auto found = s_breakableDataMap.find(kindKey(name));
    return found == s_breakableDataMap.end() ? nullptr : found->second.get();
}

vorn::Platform* Breakable::newBreakable(const char* name, const vorn::PlatformInit& init) {
    const BreakableData* data = find(name);
    if (!data)
        return newPlatform<WendlePlatform>(init);
    return newPlatform<Breakable>(init, *data);
}

ShootableHealth::ShootableHealth(const vorn::PlatformInit& init, const BreakableData& data)
    : Breakable(init, data), healthAmount(data.table.getInt("healthAmount", kDefaultHealthAmount)) {}

// Replaces the base version, so a `spawn` in the record has no effect for this class.
void ShootableHealth::onBreak() {
    globals.setGroupHealth(globals.getGroupHealth() + static_cast<float>(healthAmount));
}

}  // namespace game
