// The screen that shows a component just collected until the player accepts it, and then passes the collection on to
// the HUD and, when it completes an invention with a model, to the invention assembly.
#pragma once

#include "main/menus/MenuItem.h"
#include "main/menus/MenuTask.h"

#include <memory>
#include <string>

namespace game {

class MenuPickup : public PausableMenuTask {
public:
    static constexpr const char* kBackgroundEffect = "menus/hud/fx_backgroundfade";

    /// Loads the items at once, `effectName` flying on over the dimmed screen.
    MenuPickup(const char* effectName, const char* component);
    /// Hands the collection on.
    ~MenuPickup() override;

    void init(const char* effectName);
    void loadMenuItems(const char* effectName);
    void unloadMenuItems() override;
    MenuResult handleButtonPress(ButtonPress press, int port) override;
    bool readyToTransition() override;
    void flyOff(MenuItemDirection direction) override;
    void updateFlyOnDone() override;

    MenuItem* getPickupItem() const { return pickupItem.get(); }

private:
    void passCollectionOn();

    std::unique_ptr<MenuItem> backgroundItem;
    std::unique_ptr<MenuItem> pickupItem;
    int readyCounter = 0;
    std::string itemName;
};

}  // namespace game
