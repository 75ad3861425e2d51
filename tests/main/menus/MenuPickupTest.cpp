#include "main/menus/MenuPickup.h"

#include "main/menus/MenuPause.h"
#include "MenuWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using testing::MenuWorldTest;

class MenuPickupTest : public MenuWorldTest {};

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

}  // namespace
}  // namespace game
