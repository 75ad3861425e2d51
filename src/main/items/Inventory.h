// What the player has collected toward the inventions and items: components, their counts and the saved values.
#pragma once

#include "elem/kesh/util/FString.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace game {

/// One part of an item, collected a required number of times.
struct InventoryComponent {
    kesh::FString<30> name;
    kesh::FString<260> pathname;  ///< handed to the pickup screen; empty for none
    int required = 0;
    int collected = 0;
    int hudCode = 0;  ///< 1: counted on the HUD's item counter instead of opening the pickup screen
    bool saveAfterPickup = false;
};

/// The one inventory, read from the Lua table `inventory`. It lives across levels and saved games; the counts are
/// saved through the shared values "component_<name>", and a held item sets the shared value of its own name to 1.
///
/// Names are cut to 29 characters. A name that the table does not hold changes nothing and answers 0 or null.
class Inventory {
public:
    static constexpr int kMaxComponents = 19;
    static constexpr int kHudCounter = 1;

    struct InventoryItem {
        kesh::FString<260> pathname;
        std::vector<int> componentList;  ///< positions in `components`, in the order of their numbers
    };

    /// Made on the first call.
    static Inventory* getGlobalInventory();

    /// Reads the table `inventory`: an absent table is empty, and keys that are not strings are skipped.
    void init();

    /// Adds to the count, and to its shared value; counts it on the HUD, or opens the pickup screen.
    void collectComponent(const char* name, int count);
    void dropComponent(const char* name, int count);
    /// Fills every component of the item; the "component_" values stay as they are.
    void acquireItem(const char* item);

    /// 1 when every component has its required count (so also with no components), else 0.
    int getItemQuantity(const char* item) const;
    int getComponentQuantity(const char* component) const;
    /// The first item that holds the component, or null.
    const char* getParentItemName(const char* component) const;
    /// Null for an unknown item.
    const char* getItemModelPath(const char* item) const;
    /// The item's n-th component, from 0; null past the count.
    const char* getComponentName(const char* item, unsigned n) const;
    int getNumComponentRequired(const char* item) const;
    int getHudCode(const char* component) const;
    /// Null when no entry has that position.
    const char* getComponentNameByIndex(int index) const;
    const char* getItemNameByIndex(int index) const;

    /// Sets the shared value named like each held item to 1.
    void setGameStates();
    /// Adds to the shared value "component_<name>" and tells its listeners.
    void updateComponentGamestate(const char* name, int count) const;
    /// Rebuilds every count from the shared values, after a saved game is loaded.
    void updateFromGameStates();
    /// Clears every count; the shared values stay.
    void reset();

    std::vector<InventoryComponent> components;
    std::unordered_map<std::string, int> componentIndex;
    std::vector<InventoryItem> items;
    std::unordered_map<std::string, int> itemIndex;

private:
    void readItem(const char* name);
    InventoryComponent* findComponent(const char* name);
    const InventoryComponent* findComponent(const char* name) const;
    const InventoryItem* findItem(const char* name) const;
    void announcePickup(const InventoryComponent& component);
};

/// The change callback of the debug option "acquire/get all inventions".
void DebugToggleAllInventions(int value);

}  // namespace game
