/*
 * Drives a bare level by hand to check what BaseLevel does around the game itself: menus that
 * pause it, queued debug text, game states from the level table, the fader, the held controller,
 * level switches and depth of field. The level and a counting task share the game scheduler, so
 * the count tells whether a tick reached the world or was paused. A level switch is only posted to
 * the world's signals, where the tests pick it up. Controller pads and debug options are shared by
 * all tests, so those that change them put them back.
 */
#include "main/levels/BaseLevel.h"

#include "elem/gorel/Drawing.h"
#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/util/DebugDB.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/vorn/script/GameStateVar.h"
#include "elem/vorn/script/SharedValue.h"
#include "main/framework/GameController.h"
#include "main/framework/Globals.h"
#include "main/menus/MenuTask.h"
#include "support/Screen.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <utility>

namespace game {
namespace {

// Adds just the render function that a level needs to be created.
class PlainLevel final : public BaseLevel {
public:
    using BaseLevel::BaseLevel;
    void render(float) override {}
};

/// Counts the updates that the game scheduler gives it.
class CountingTask final : public kesh::Task {
public:
    // Due on the first tick that is not paused.
    explicit CountingTask(kesh::Scheduler* scheduler) : kesh::Task(scheduler, 5) { scheduleIn(0); }
    void updateTask() override {
        ++updates;
        // A task runs once for each time it is scheduled; without this the count would stop at 1.
        scheduleIn(1);
    }
    int updates = 0;
};

// Ends when the test says so and reports its deletion through the flag, which has to outlive the
// menu.
class FinishingMenu final : public MenuTask {
public:
    explicit FinishingMenu(bool* deleted) : MenuTask("test"), deleted(deleted) {}
    ~FinishingMenu() override { *deleted = true; }
    void finish() { done = true; }

private:
    bool* deleted;
};

/// Draws a red square in the middle of the screen.
class DrawnMenu final : public MenuTask {
public:
    DrawnMenu() : MenuTask("test") {}
    void renderMenu() override {
        gorel::drawing::setupShader(kesh::Color4f::RED, nullptr);
        // A menu's origin is the middle of the screen, so this square covers the pixel at (320,
        // 240).
        gorel::drawing::drawQuad(-20, -20, 40, 40);
        gorel::drawing::flush();
    }
};

class BaseLevelTest : public support::WorldTest {
protected:
    BaseLevelTest() { level.setScheduler(&gameScheduler); }

    float state(const char* name) { return vorn::GameStateVar(name).get(); }

    PlainLevel level{"hall"};
    CountingTask world{&gameScheduler};
};

TEST_F(BaseLevelTest, AMenuPausesTheGameUntilItIsDoneAndIsThenDeleted) {
    bool lowerDeleted = false, upperDeleted = false;
    auto lower = std::make_unique<FinishingMenu>(&lowerDeleted);
    auto upper = std::make_unique<FinishingMenu>(&upperDeleted);
    // The level takes ownership on the push, so these are kept for calling finish() and are
    // dangling once the menus are retired.
    FinishingMenu* lowerMenu = lower.get();
    FinishingMenu* upperMenu = upper.get();
    level.pushNewMenu(std::move(lower));
    level.pushNewMenu(std::move(upper));
    level.pushNewMenu(nullptr);
    // The null push changed nothing.
    EXPECT_EQ(level.getActiveMenu(), upperMenu);

    level.runScheduler(1);
    EXPECT_EQ(world.updates, 0) << "paused";
    lowerMenu->finish();
    // Finished menus are removed from the top down, so the lower one has to wait for the upper.
    level.runScheduler(1);
    EXPECT_FALSE(lowerDeleted) << "a finished menu under an open one stays";
    upperMenu->finish();
    level.runScheduler(1);
    EXPECT_TRUE(lowerDeleted && upperDeleted);
    EXPECT_EQ(world.updates, 0) << "the tick that retires them was still paused";
    level.runScheduler(1);
    EXPECT_EQ(world.updates, 1);
}

TEST_F(BaseLevelTest, QueuedDebugTextLastsUntilTheNextRunningTickOrTheLevelsEnd) {
    kesh::DebugDB& texts = kesh::DebugDB::getDebugDB();
    bool menuDeleted = false;
    auto menu = std::make_unique<FinishingMenu>(&menuDeleted);
    FinishingMenu* pauseMenu = menu.get();
    level.pushNewMenu(std::move(menu));
    texts.addText({1, 2, 3}, "paused");
    level.runScheduler(1);
    EXPECT_EQ(texts.getEntries().size(), 1u) << "a paused tick keeps what is to be drawn";
    pauseMenu->finish();
    // The first run only retires the menu and still counts as paused; the second lets the world
    // run and clears the text.
    level.runScheduler(1);
    level.runScheduler(1);
    EXPECT_TRUE(texts.getEntries().empty());
    EXPECT_EQ(world.updates, 1);

    {
        // The text is cleared by the level's destructor at the end of this block, without a tick.
        PlainLevel other{"cellar"};
        texts.addText({0, 0, 0}, "gone with the level");
    }
    EXPECT_TRUE(texts.getEntries().empty());
}

TEST_F(BaseLevelTest, LevelTablesSetTheirGameStatesOnceOrAlways) {
    lua.run(R"(levels = { hall = { gameStatesInitOnce = { doors = 2 }, gameStatesInitAlways = { lamps = 3 } } })");
    level.initGameStates();
    EXPECT_EQ(state("doors"), 2);
    EXPECT_EQ(state("lamps"), 3);
    // Not in the table: initGameStates sets this one itself.
    EXPECT_EQ(state("dof_focal_depth_cm"), 300);

    vorn::GameStateVar::set("doors", 7);
    vorn::GameStateVar::set("lamps", 7);
    level.initGameStates();
    EXPECT_EQ(state("doors"), 7) << "an earlier level's value stays";
    EXPECT_EQ(state("lamps"), 3);

    BaseLevel::clearDynamicGamestates();
    // The value set after the clearing is overwritten, so what counts is whether the level's
    // states were cleared and not whether the variable exists.
    vorn::GameStateVar::set("doors", 7);
    level.initGameStates();
    EXPECT_EQ(state("doors"), 2) << "until the level states are cleared";
}

TEST_F(BaseLevelTest, GoFaderFadesOutOnceAndBackIn) {
    vorn::GameStateVar::set("goFader", 1);
    // This only starts the fade; the ticks carry it out, and 40 of them are enough to finish it.
    level.updateTask();
    tick(40);
    EXPECT_EQ(fader->getColor().a, 1.0f);
    level.updateTask();
    EXPECT_EQ(fader->getColor().a, 1.0f) << "no second fade while it stays set";
    vorn::GameStateVar::set("goFader", 0);
    level.updateTask();
    tick(40);
    EXPECT_EQ(fader->getColor().a, 0.0f);
}

TEST_F(BaseLevelTest, ControllerPauseTicksHoldThePadForExactlyThatManyCalls) {
    // The question itself counts down, so asking more than once a tick shortens the hold. From 3
    // it answers true at 2 and at 1, then false at 0.
    level.controllerPauseTicks = 3;
    EXPECT_TRUE(level.wantControllerPaused());
    EXPECT_TRUE(level.wantControllerPaused());
    EXPECT_FALSE(level.wantControllerPaused()) << "the count reaches 0 on the third call";
}

TEST_F(BaseLevelTest, AHeldPadReadsIdleButForWhatIsInjected) {
    kesh::ControllerState& pad = getGameController();
    pad.mainStick = {0.5f, 0.5f};
    pad.injectedCStick = {0.25f, 0};
    pad.buttons[kesh::Button::A] = 1;
    pad.previousButtons[kesh::Button::A] = 1;
    pad.injectedButtons[kesh::Button::B] = 1;
    pad.rumble = 1;
    // Clears what was read from the pad, including the previous buttons and the rumble, and puts
    // the injected values in its place, so scripted input still works while the player's is held
    // back.
    level.handleControllerPause();
    EXPECT_EQ(pad.mainStick.x, 0.0f);
    EXPECT_EQ(pad.cStick.x, 0.25f);
    EXPECT_EQ(pad.buttons[kesh::Button::A], 0.0f);
    EXPECT_EQ(pad.previousButtons[kesh::Button::A], 0.0f);
    EXPECT_EQ(pad.buttons[kesh::Button::B], 1.0f);
    EXPECT_EQ(pad.rumble, 0.0f);
    // The pad is global; a later test would otherwise start with this input.
    pad = {};
}

TEST_F(BaseLevelTest, AButtonHeldThroughAPauseActsOnlyOncePressedAgain) {
    kesh::ControllerState& pad = getGameController();
    pad.connected = true;
    pad.buttons[kesh::Button::A] = 1;
    level.handleControllerPause();
    pad.buttons[kesh::Button::A] = 1;  // the next read: still held
    EXPECT_FALSE(pad.acknowledge(kesh::Button::A)) << "the press that changed the screen";
    pad.buttons[kesh::Button::A] = 0;
    // The release has to be seen by this update before a new press counts.
    kesh::controllerCommonPostUpdate();
    pad.buttons[kesh::Button::A] = 1;
    EXPECT_TRUE(pad.acknowledge(kesh::Button::A)) << "a new press";
    pad = {};
}

TEST_F(BaseLevelTest, SwitchingToAnotherLevelPostsTheRequest) {
    // A null location is posted as an empty string.
    level.signalLevelSwitch("yard", nullptr);
    ASSERT_NE(sim.signals.pendingLevelSwitch, nullptr);
    EXPECT_STREQ(sim.signals.pendingLevelSwitch->level.c_str(), "yard");
    EXPECT_STREQ(sim.signals.pendingLevelSwitch->location.c_str(), "");
}

TEST_F(BaseLevelTest, AReloadPostsTheWorldsLevelAtItsDefaultStartAndMayForgetTheProgress) {
    // Makes this level the world's current one, which is what a reload asks for.
    level.load(nullptr);
    vorn::GameStateVar::set("mission_step", 2);
    // The round that keeps the progress has to come first, because the other one deletes
    // mission_step.
    for (const bool clear : {false, true}) {
        level.reloadCurrentLevel(clear);
        // Taking the request out leaves the slot empty, so the second round cannot pass on the
        // first one's request.
        const vorn::LevelSwitchRequest* request = std::exchange(sim.signals.pendingLevelSwitch, nullptr);
        ASSERT_NE(request, nullptr);
        EXPECT_STREQ(request->level.c_str(), "hall");
        EXPECT_STREQ(request->location.c_str(), "") << "the level's default start";
        EXPECT_EQ(vorn::SharedValue::find("mission_step") != nullptr, !clear);
    }
}

TEST_F(BaseLevelTest, AMenuIsDrawnOverALevelThatHasNoMenuCell) {
    support::Screen screen;
    // Without a menu cell the level has to draw the menu itself in its final render.
    ASSERT_EQ(globals.menuCell, nullptr);
    level.pushNewMenu(std::make_unique<DrawnMenu>());
    screen.beginFrame();
    level.onFirstRender();
    level.onFinalRender();
    EXPECT_TRUE(support::looksLike(screen.pixel(320, 240), {255, 0, 0}));
}

TEST_F(BaseLevelTest, TheRenderersDepthOfFieldFollowsTheLevelsSharedValues) {
    kesh::DebugOptionShared& blur = *kesh::DebugOption::findShared("render/dof/blur amount");
    kesh::DebugOptionShared& focus = *kesh::DebugOption::findShared("render/dof/focal depth in cm");
    // The options outlive this test, so their values are restored at the end.
    const int blurBefore = blur.value, focusBefore = focus.value;
    // The option holds an integer, so 12.7 is cut to 12.
    vorn::SharedValue::findOrCreate("dof_blur_amount")->value = 12.7f;
    level.onFirstRender();
    EXPECT_EQ(blur.value, 12);
    // The 300 from initGameStates is absent because that was not called here.
    EXPECT_EQ(focus.value, 0) << "a value that does not exist";
    blur.set(blurBefore);
    focus.set(focusBefore);
}

}  // namespace
}  // namespace game
