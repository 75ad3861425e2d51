/*
 * Checks how the menu base class turns the state of the pad into calls of the button and stick
 * handlers, and how the menu scheduler changes hands during a pause. A recording menu notes the
 * calls as text; the tests set the pad by hand, run frames with tick() and compare the notes. A
 * handler that returns Leave stops further input, but the menu is done only once
 * readyToTransition() agrees. The pad is shared, so the fixture resets it after each test.
 */
#include "main/menus/MenuTask.h"

#include "elem/kesh/gamecube/Controller.h"
#include "elem/vorn/script/GameStateVar.h"
#include "main/framework/GameController.h"
#include "main/levels/BaseLevel.h"
#include "main/menus/MenuPause.h"
#include "main/menus/MenuWorld.h"
#include "support/World.h"

#include <gmock/gmock.h>

namespace game {
namespace {

using ::testing::ElementsAre;

/// Writes down what it is told, and leaves on a press of cancel or a move down.
class RecordingMenu : public PausableMenuTask {
public:
    RecordingMenu() : PausableMenuTask("recording") {}

    MenuResult handleButtonPress(ButtonPress press, int port) override {
        events.push_back("press " + std::to_string(static_cast<int>(press)));
        // The base class handler still has to run, since a press of Start opens the pause menu and
        // swaps the scheduler there.
        PausableMenuTask::handleButtonPress(press, port);
        return press == ButtonPress::Cancel ? MenuResult::Leave : MenuResult::Stay;
    }
    MenuResult handleStickMove(StickDirection direction, int) override {
        events.push_back("move " + std::to_string(static_cast<int>(direction)));
        return direction == StickDirection::Down ? MenuResult::Leave : MenuResult::Stay;
    }
    bool readyToTransition() override { return ready; }

    std::vector<std::string> events;
    bool ready = false;
};

class MenuTaskTest : public support::WorldTest {
protected:
    MenuTaskTest() { testing::bindMenuButtons(); }
    ~MenuTaskTest() override { pad().initControllerState(); }

    static kesh::ControllerState& pad() { return getGameController(); }
    static void release(kesh::Button button) {
        pad().buttons[button] = 0;
        pad().acknowledged[button] = false;
    }

    // Declared before owner, because members are initialised in order of declaration and owner
    // takes its address from this reference. The reference stays usable after owner has given the
    // menu away.
    RecordingMenu& menu = *new RecordingMenu();
    std::unique_ptr<RecordingMenu> owner{&menu};
};

TEST_F(MenuTaskTest, AButtonHeldAsTheMenuOpensIsNoPressUntilPressedAgain) {
    pad().buttons[kesh::Button::A] = 1;
    tick(5);
    EXPECT_THAT(menu.events, ElementsAre());
    release(kesh::Button::A);
    tick(1);
    pad().buttons[kesh::Button::A] = 1;
    pad().buttons[kesh::Button::B] = 1;
    tick(3);
    EXPECT_THAT(menu.events, ElementsAre("press 1")) << "accept wins over cancel, and a press is seen once";
}

TEST_F(MenuTaskTest, AHeldDirectionRepeatsAfterAThirdOfASecond) {
    tick(2);
    pad().mainStick = {1, 0};
    tick(23);
    EXPECT_EQ(std::ranges::count(menu.events, "move 4"), 3) << "on the first frame, then each 11th";

    menu.events.clear();
    // The pad overrules the stick, so left is not seen and right simply goes on being held.
    // Directions are timed apart: up is new below and fires, while right still waits for its
    // repeat.
    pad().mainStick = {-0.8f, 0};
    pad().dpad = {1, 0};
    tick(1);
    EXPECT_THAT(menu.events, ElementsAre()) << "the pad holds right, which is still held";
    pad().mainStick = {0.8f, 0.8f};
    pad().dpad = {};
    tick(1);
    EXPECT_THAT(menu.events, ElementsAre("move 1")) << "up fires; right is still held";
}

TEST_F(MenuTaskTest, AMenuThatLeavesTakesNoMoreInputAndEndsWhenReady) {
    tick(2);
    pad().mainStick = {0.9f, -0.9f};
    tick(1);
    EXPECT_THAT(menu.events, ElementsAre("move 4", "move 2")) << "a diagonal fires both ways";
    pad().buttons[kesh::Button::A] = 1;
    tick(5);
    EXPECT_EQ(menu.events.size(), 2u);
    EXPECT_FALSE(menu.isDone());
    menu.ready = true;
    tick(1);
    EXPECT_TRUE(menu.isDone());
}

TEST_F(MenuTaskTest, ControllerInputIsIgnoredWhileAsked) {
    tick(2);
    vorn::GameStateVar::set("ignoreController", 1);
    pad().buttons[kesh::Button::A] = 1;
    tick(2);
    EXPECT_THAT(menu.events, ElementsAre());
    vorn::GameStateVar::set("ignoreController", 0);
    release(kesh::Button::A);
    tick(1);
    pad().buttons[kesh::Button::A] = 1;
    tick(1);
    EXPECT_THAT(menu.events, ElementsAre("press 1"));
}

TEST_F(MenuTaskTest, APausedMenuGivesTheWorldItsSchedulerBackWhenDeleted) {
    tick(2);
    pad().buttons[kesh::Button::Start] = 1;
    tick(1);
    ASSERT_THAT(menu.events, ElementsAre("press 3"));
    EXPECT_EQ(sim.menuScheduler, menu.getPrivateScheduler());
    owner.reset();
    EXPECT_EQ(sim.menuScheduler, &menuScheduler);
}

TEST_F(MenuTaskTest, ThePausedMenusSchedulerComesBackOnceThePauseMenuHasGoneAndNoOneElseHasTakenIt) {
    testing::PlainLevel level("hall");
    level.setScheduler(&gameScheduler);
    // The level takes over the menu, so owner must let go first or both would delete it.
    owner.release();
    level.pushNewMenu(std::unique_ptr<MenuTask>(&menu));
    tick(2);
    pad().buttons[kesh::Button::Start] = 1;
    tick(1);
    release(kesh::Button::Start);
    kesh::Scheduler* frozen = menu.getPrivateScheduler();
    ASSERT_EQ(sim.menuScheduler, frozen);
    auto* pause = dynamic_cast<MenuPause*>(level.getActiveMenu());
    ASSERT_NE(pause, nullptr) << "pause opens the pause menu over it";

    frozen->setFrameTiming(kSecondsPerTick, kTicksPerSecond);
    // The private scheduler now carries the pause menu and also the task that later gives the
    // world's scheduler back, so the test runs its frames itself.
    const auto runFrozen = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            frozen->runFrame();
    };
    runFrozen(10);
    EXPECT_EQ(sim.menuScheduler, frozen) << "the pause menu is still open";
    ASSERT_EQ(pause->getState(), MenuPause::State::PausePage);
    pad().buttons[kesh::Button::A] = 1;
    runFrozen(8);
    release(kesh::Button::A);
    level.runScheduler(1);
    ASSERT_EQ(level.getActiveMenu(), &menu);
    kesh::Scheduler elsewhere;
    // The pause menu has gone, but the current scheduler is now neither the frozen one nor the
    // world's. The restorer leaves it and waits; with the frozen one back in place, the next frame
    // swaps in the world's.
    sim.menuScheduler = &elsewhere;
    frozen->runFrame();
    EXPECT_EQ(sim.menuScheduler, &elsewhere) << "someone else's scheduler is left alone";

    sim.menuScheduler = frozen;
    frozen->runFrame();
    EXPECT_EQ(sim.menuScheduler, &menuScheduler);
    frozen->runFrame();
    // Putting the frozen scheduler in place once more shows whether the restorer is still there:
    // it would swap it out again in the next frame.
    sim.menuScheduler = frozen;
    frozen->runFrame();
    EXPECT_EQ(sim.menuScheduler, frozen) << "the restorer has done its work and gone";
}

}  // namespace
}  // namespace game
