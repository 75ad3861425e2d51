// The one item of a menu that fills the screen: shown over the frozen picture of the level, from a file of its own
// that is loaded in the room of the player characters' cache while the menu is up.
#pragma once

#include "elem/records/CellID.h"
#include "main/menus/MenuTask.h"

#include <memory>
#include <string>

namespace game {

/// Freezes the level's picture behind a full-screen menu and loads the menu's file in the room of the player
/// characters' cache, and undoes both. Each shows the loading screen while it waits.
void loadFullScreenMenuFile(const char* fileName);
void unloadFullScreenMenuFile(const char* fileName);

/// `Item` is a `MenuItem`, or one derived from it.
template <class Item>
class FullScreenMenuItem {
public:
    FullScreenMenuItem() = default;
    FullScreenMenuItem(const FullScreenMenuItem&) = delete;
    FullScreenMenuItem& operator=(const FullScreenMenuItem&) = delete;
    ~FullScreenMenuItem() { close(); }

    /// Loads `file`, then makes the item of `effect` in `cell`, flying on and selected.
    Item& open(std::string file, const char* effect, plim::CellID cell) {
        fileName = std::move(file);
        loadFullScreenMenuFile(fileName.c_str());
        item = std::make_unique<Item>(effect, cell, true, false);
        item->load(MenuItemDirection::FlyOn, {0, 0, 0});
        item->select(0, true, false);
        return *item;
    }
    /// Deletes the item and gives its file back; nothing when none is open.
    void close() {
        if (!item)
            return;
        item.reset();
        unloadFullScreenMenuFile(fileName.c_str());
    }

    void flyOff(MenuItemDirection direction) {
        if (item)
            item->flyOff(direction);
    }
    /// Whether the item has flown on and come to rest.
    bool flownOn() const { return item && item->isIdle(); }

    Item* get() const { return item.get(); }
    Item* operator->() const { return item.get(); }
    explicit operator bool() const { return item != nullptr; }

private:
    std::unique_ptr<Item> item;
    std::string fileName;
};

}  // namespace game
