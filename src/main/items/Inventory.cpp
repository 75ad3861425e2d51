#include "main/items/Inventory.h"

#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/script/ConfigTable.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/script/SharedValue.h"
#include "main/hud/InGameHUD.h"
#include "main/items/TableKeys.h"
#include "main/levels/GameLevel.h"

#include <algorithm>
#include <utility>

namespace game {

namespace {

kesh::DebugOption s_getAllInventions("acquire/get all inventions", 0, 0, 2, DebugToggleAllInventions);

/// Names are kept and looked up as their first 29 characters.
std::string key(const char* name) {
    return kesh::FString<30>(name).c_str();
}

kesh::FString<90> componentValueName(const char* name) {
    return kesh::FString<90>("component_") + name;
}

template <class Map>
const char* nameAt(const Map& map, int index) {
    for (const auto& [name, position] : map) {
        if (position == index)
            return name.c_str();
    }
    return nullptr;
}

}  // namespace

Inventory* Inventory::getGlobalInventory() {
    static Inventory inventory;
    return &inventory;
}

void Inventory::init() {
    for (const std::string& name : tableKeys("inventory"))
        readItem(name.c_str());
}

void Inventory::readItem(const char* name) {
    vorn::ConfigTable inventory("inventory");
    vorn::ConfigTable itemTable(inventory);
    itemTable.findSubTable(name);
    InventoryItem& item = items.emplace_back();
    item.pathname = itemTable.getString("pathname", "");
    itemIndex[key(name)] = static_cast<int>(items.size() - 1);

    for (int n = 1; n <= kMaxComponents; ++n) {
        vorn::ConfigTable table(inventory);
        if (!table.findSubTable(kesh::FString<80>::formatted("%s.component%d", name, n)))
            continue;
        InventoryComponent& component = components.emplace_back();
        component.required = static_cast<int>(table.getFloat("quantity", 0.0f));
        component.name = table.getString("name", "");
        component.pathname = table.getString("pathname", "");
        component.hudCode = static_cast<int>(table.getFloat("hud_code", 0.0f));
        component.saveAfterPickup = static_cast<int>(table.getFloat("save_after_pickup", 0.0f)) > 0;
        const int position = static_cast<int>(components.size() - 1);
        componentIndex[key(component.name)] = position;
        item.componentList.push_back(position);
    }
}

InventoryComponent* Inventory::findComponent(const char* name) {
    return const_cast<InventoryComponent*>(std::as_const(*this).findComponent(name));
}

const InventoryComponent* Inventory::findComponent(const char* name) const {
    if (!name || !*name)
        return nullptr;
    auto found = componentIndex.find(key(name));
    return found == componentIndex.end() ? nullptr : &components[found->second];
}

const Inventory::InventoryItem* Inventory::findItem(const char* name) const {
    if (!name || !*name)
        return nullptr;
    auto found = itemIndex.find(key(name));
    return found == itemIndex.end() ? nullptr : &items[found->second];
}

void Inventory::collectComponent(const char* name, int count) {
    InventoryComponent* component = findComponent(name);
    if (!component)
        return;
    component->collected += count;
    setGameStates();
    updateComponentGamestate(name, count);
    announcePickup(*component);
}

void Inventory::announcePickup(const InventoryComponent& component) {
    if (component.hudCode == kHudCounter) {
        if (InGame_HUD* hud = InGame_HUD::getGlobalInGameHUD())
            hud->itemcounter_update(component.collected);
        return;
    }
    // PENDING(game::GameLevel::activatePickupMenu)
    if (component.saveAfterPickup)
        gSaveInNextLevel = true;
}

void Inventory::dropComponent(const char* name, int count) {
    InventoryComponent* component = findComponent(name);
    if (!component)
        return;
    component->collected -= count;
    setGameStates();
    updateComponentGamestate(name, -count);
}

void Inventory::acquireItem(const char* item) {
    const InventoryItem* found = findItem(item);
    if (!found)
        return;
    for (int position : found->componentList)
        components[position].collected = components[position].required;
    setGameStates();
}

int Inventory::getItemQuantity(const char* item) const {
    const InventoryItem* found = findItem(item);
    if (!found)
        return 0;
    for (int position : found->componentList) {
        if (components[position].collected < components[position].required)
            return 0;
    }
    return 1;
}

int Inventory::getComponentQuantity(const char* component) const {
    const InventoryComponent* found = findComponent(component);
    return found ? found->collected : 0;
}

const char* Inventory::getParentItemName(const char* component) const {
    if (!component)
        return nullptr;
    auto found = componentIndex.find(key(component));
    if (found == componentIndex.end())
        return nullptr;
    for (int index = 0; index < static_cast<int>(items.size()); ++index) {
        const std::vector<int>& list = items[index].componentList;
        if (std::find(list.begin(), list.end(), found->second) != list.end())
            return getItemNameByIndex(index);
    }
    return nullptr;
}

const char* Inventory::getItemModelPath(const char* item) const {
    const InventoryItem* found = findItem(item);
    return found ? found->pathname.c_str() : nullptr;
}

const char* Inventory::getComponentName(const char* item, unsigned n) const {
    const InventoryItem* found = findItem(item);
    if (!found || n >= found->componentList.size())
        return nullptr;
    return getComponentNameByIndex(found->componentList[n]);
}

int Inventory::getNumComponentRequired(const char* item) const {
    const InventoryItem* found = findItem(item);
    return found ? static_cast<int>(found->componentList.size()) : 0;
}

int Inventory::getHudCode(const char* component) const {
    const InventoryComponent* found = findComponent(component);
    return found ? found->hudCode : 0;
}

const char* Inventory::getComponentNameByIndex(int index) const {
    return nameAt(componentIndex, index);
}

const char* Inventory::getItemNameByIndex(int index) const {
    return nameAt(itemIndex, index);
}

void Inventory::setGameStates() {
    for (const auto& [name, position] : itemIndex) {
        if (getItemQuantity(name.c_str()))
            vorn::GameStateVar::set(name.c_str(), 1.0f);
    }
}

void Inventory::updateComponentGamestate(const char* name, int count) const {
    vorn::SharedValue* value = vorn::SharedValue::findOrCreate(componentValueName(name));
    value->value += static_cast<float>(count);
    value->callListeners();
}

void Inventory::updateFromGameStates() {
    for (InventoryComponent& component : components) {
        component.collected = 0;
        if (const vorn::SharedValue* value = vorn::SharedValue::find(componentValueName(component.name)))
            component.collected = static_cast<int>(value->value);
    }
    setGameStates();
}

void Inventory::reset() {
    for (InventoryComponent& component : components)
        component.collected = 0;
}

void DebugToggleAllInventions(int value) {
    if (value <= 0)
        return;
    Inventory* inventory = Inventory::getGlobalInventory();
    for (const char* item : {"bopper", "jumper", "inhaler", "boots", "popper", "shoes", "umbrella"})
        inventory->acquireItem(item);
    for (const char* equipped : {"bopper_equipped", "inhaler_equipped", "popper_equipped"})
        vorn::GameStateVar::set(equipped, 1.0f);
}

}  // namespace game
