/*
 * Checks which buttons close a pickup picture, what pausing over it does, and how it ends an
 * invention's checklist. The first test follows the schedulers: pausing puts the pickup's private
 * scheduler in the place of the world's menu scheduler, and closing the pause menu brings the old
 * one back. The second runs the inventory through three tables and compares the launcher variable
 * and the pending mini game.
 */
#include "main/menus/MenuPickup.h"

#include "MenuWorld.h"
#include "elem/vorn/script/GameStateVar.h"
#include "main/items/Inventory.h"
#include "main/levels/GameLevel.h"
#include "main/menus/MenuPause.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using testing::MenuWorldTest;

class MenuPickupTest : public MenuWorldTest {
protected:
    // The inventory is global, so without this the parts collected by one test would still be
    // there in the next.
    ~MenuPickupTest() override { *Inventory::getGlobalInventory() = {}; }
};

TEST_F(MenuPickupTest, OnlyAcceptClosesItAndPauseOpensThePauseMenuOverIt) {
    MenuPickup& menu = open(std::make_unique<MenuPickup>("icons/kite_string", "string"));
    step(2);
    for (kesh::Button button : {kesh::Button::B, kesh::Button::Z, kesh::Button::X})
        press(button);
    step(6);
    EXPECT_EQ(level.getActiveMenu(), &menu);

    press(kesh::Button::Start);
    auto* pause = dynamic_cast<MenuPause*>(level.getActiveMenu());
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(sim.menuScheduler, menu.getPrivateScheduler());
    menu.getPrivateScheduler()->setFrameTiming(kSecondsPerTick, kTicksPerSecond);
    const auto runPaused = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // The pause menu now depends on the pickup's private scheduler, which has to be run by
            // hand, followed by the level's. Reading sim.menuScheduler anew in each round lets the
            // loop follow the change back.
            sim.menuScheduler->runFrame();
            level.runScheduler(1);
        }
    };
    runPaused(10);
    ASSERT_EQ(pause->getState(), MenuPause::State::PausePage);
    getGameController().buttons[kesh::Button::A] = 1;
    runPaused(10);
    getGameController().buttons[kesh::Button::A] = 0;
    getGameController().acknowledged[kesh::Button::A] = false;
    runPaused(2);
    EXPECT_EQ(level.getActiveMenu(), &menu) << "back to the same pickup, still waiting";
    EXPECT_EQ(sim.menuScheduler, &menuScheduler);

    press(kesh::Button::A);
    EXPECT_EQ(menu.getPickupItem()->getInput(kInputSelection), MenuItem::kLocked);
    step(6);
    EXPECT_EQ(level.getActiveMenu(), nullptr);
}

TEST_F(MenuPickupTest, ThePartThatCompletesAnInventionEndsItsChecklistAndArmsTheAssemblyOnlyForAModel) {
    // With a model path, taking the one part clears the launcher and arms kite. Without the path
    // the launcher still drops to 0 but nothing is armed. With a second part outstanding the
    // launcher keeps its 1.
    const struct {
        const char* kite;
        float launcher;
        const char* armed;
    } cases[] = {
        {R"(pathname = "menus/kite/fx_kite", component1 = { name = "string", quantity = 1 })", 0, "kite"},
        {R"(component1 = { name = "string", quantity = 1 })", 0, ""},
        {R"(pathname = "menus/kite/fx_kite", component1 = { name = "string", quantity = 1 },
            component2 = { name = "stick", quantity = 1 })",
         1, ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.kite);
        lua.run("inventory = { kite = { " + std::string(each.kite) + " } }");
        Inventory& inventory = *Inventory::getGlobalInventory();
        inventory = {};
        inventory.init();
        GameLevel game("levels/test");
        vorn::GameStateVar::set("invention_mission_launcher", 1);
        // The parts have no pickup picture of their own, so taking one opens no menu by itself.
        inventory.collectComponent("string", 1);
        std::make_unique<MenuPickup>("icons/kite_string", "string").reset();
        EXPECT_EQ(vorn::GameStateVar("invention_mission_launcher").get(), each.launcher);
        EXPECT_EQ(game.getPendingMiniGame(), each.armed);
    }
}

}  // namespace
}  // namespace game
