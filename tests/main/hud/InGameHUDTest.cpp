/*
 * Runs the whole in-game HUD against the shared state values that scripts use to steer it. Setting
 * a launcher value starts or stops a panel within the call, while the remaining time and the
 * action code are picked up on the next tick. Mission details come from Lua tables, and checklists
 * also ask the global inventory, so both must be filled before a launch. Panels belong to the HUD
 * and vanish when their mission stops, so the tests fetch them again afterwards.
 */
#include "main/hud/InGameHUD.h"

#include "elem/vorn/graph/NodeGraph.h"
#include "main/framework/Globals.h"
#include "main/frontend/FrontEnd.h"
#include "main/hud/HudCharacter.h"
#include "main/hud/HudList.h"
#include "main/hud/HudMissionPanels.h"
#include "main/hud/HudMissions.h"
#include "main/hud/MenuItemHUD.h"
#include "main/items/Inventory.h"
#include "main/levels/BaseLevel.h"
#include "main/menus/MenuTask.h"
#include "main/player/Targeter.h"
#include "main/save/SaveGame.h"
#include "platform/Clock.h"
#include "support/World.h"

#include <gmock/gmock.h>

namespace game {
namespace {

class InGameHUDTest : public support::WorldTest {
protected:
    InGameHUDTest() {
        // Emptied before the HUD is made, so that it starts without values left by an earlier
        // test.
        vorn::SharedValue::resetTable();
        make_Hud();
        init_Hud();
    }
    ~InGameHUDTest() override {
        delete_Hud();
        // Targeter and inventory are global and outlive the fixture. Init comes after the Lua
        // table is emptied, because it fills the inventory from that table.
        Targeter::getGlobalTargeter()->actionCode = 0;
        lua.run("inventory = {}");
        Inventory::getGlobalInventory()->init();
    }

    InGame_HUD& hud() { return *InGame_HUD::getGlobalInGameHUD(); }
    float input(const MenuItem* item, int index) { return item->getInput(index); }
    float state(const char* name) { return hudstate::get(name); }
    void set(const char* name, float value) { hudstate::set(name, value); }
    /// What the invention launcher needs: a level, an inventory entry and a mission table.
    void inventionMission() {
        sim.levelGraph = new vorn::NodeGraph(&gameScheduler, 0);
        // Both missions use the kite. Invention2 claims nine components without naming any, which
        // is enough to test the limit on rows.
        lua.run(R"(
            inventory = { kite = { component1 = { name = "string", quantity = 1 },
                                   component2 = { name = "paper", quantity = 1 },
                                   component3 = { name = "stick", quantity = 1 } } }
            invention_mission_launcher = { Invention1 = { name = "kite", num_component = 3,
                component1 = "icons/string", component2 = "icons/paper", component3 = "icons/stick" },
                Invention2 = { name = "kite", num_component = 9 } })");
        Inventory::getGlobalInventory()->init();
    }
};

TEST_F(InGameHUDTest, TheActionButtonFollowsTheTargeterButNotCodesNineAndEleven) {
    Targeter& targeter = *Targeter::getGlobalTargeter();
    const HUD_ActionItem* button = hud().getCharacter()->getActionButton();
    // The steps run in order on one HUD: 5 is shown, the offers of 9, 11 and 10 leave it standing,
    // and 0 clears it.
    struct Step {
        int offered;
        float shown;
    };
    // Without a child holding the inhaler bag, 10 leaves any other code standing.
    for (const Step& step : {Step{5, 5}, Step{9, 5}, Step{11, 5}, Step{10, 5}, Step{0, 0}}) {
        targeter.actionCode = step.offered;
        tick();
        EXPECT_EQ(input(button, 6), step.shown) << "offered " << step.offered;
    }
}

TEST_F(InGameHUDTest, TheTimerPanelFollowsTheRemainingTime) {
    set(hudstate::kTimeRemain, 30);
    EXPECT_EQ(hud().getTimer(), nullptr) << "made on the next tick";
    tick();
    ASSERT_NE(hud().getTimer(), nullptr);
    EXPECT_EQ(hud().getTimer()->getTime(), 30.0f);
    set(hudstate::kTimerLauncher, 0);
    tick();
    // A launch with 0 is not a stop: the time goes to 0 and the panel remains.
    EXPECT_EQ(state(hudstate::kTimeRemain), 0.0f);
    EXPECT_NE(hud().getTimer(), nullptr) << "0 leaves the panel alone";
    set(hudstate::kTimerLauncher, -1);
    EXPECT_EQ(hud().getTimer(), nullptr) << "a negative launch stops it at once";
    // A stopped timer leaves -1, which tells it apart from one whose time is 0.
    EXPECT_EQ(state(hudstate::kTimeRemain), -1.0f);
}

TEST_F(InGameHUDTest, TheItemCounterStopsItselfWhenTheLastItemIsFound) {
    // The launcher's number picks the entry, so 2 reads mission2 and its need of 3.
    lua.run(R"(icounter_mission_launcher = { mission2 = { num_need = 3, name = "rats" } })");
    set(hudstate::kICounterLauncher, 2);
    HUD_ItemCounter* counter = hud().getItemCounter();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->neededCount, 3);
    EXPECT_EQ(state(hudstate::kICounterEnd), 0.0f);
    EXPECT_EQ(state(hudstate::kItemCounterItem), 2.0f);

    set(hudstate::kRatCounter, -1);
    EXPECT_EQ(counter->getRemaining(), 3) << "a negative count is ignored";
    set(hudstate::kRatCounter, 1);
    // The count is of items found, and the panel shows those still missing: 3 - 1 = 2.
    EXPECT_EQ(counter->getRemaining(), 2);
    EXPECT_EQ(counter->getCounter()->getCount(), 2);

    // Three found of three needed ends the mission inside this call. The counter pointer from
    // above must not be used after it.
    hud().itemcounter_update(3);
    EXPECT_EQ(hud().getItemCounter(), nullptr);
    // The end flag rises from 0 to 1, while mission number and counts go back to 0 so that the
    // next mission does not inherit them.
    EXPECT_EQ(state(hudstate::kICounterEnd), 1.0f);
    EXPECT_EQ(state(hudstate::kItemCounterItem), 0.0f);
    EXPECT_EQ(state(hudstate::kItemCounterCount), 0.0f);
    EXPECT_EQ(state(hudstate::kRatCounter), 0.0f);
}

TEST_F(InGameHUDTest, ACounterMissionWithoutAnEntryStillCountsAndANegativeOneDoesNothing) {
    set(hudstate::kICounterLauncher, -3);
    // The number is recorded although no counter is made for it, so a nonzero value here does not
    // prove that a panel exists.
    EXPECT_EQ(state(hudstate::kItemCounterItem), -3.0f);
    EXPECT_EQ(hud().getItemCounter(), nullptr);
    set(hudstate::kICounterLauncher, 7);
    ASSERT_NE(hud().getItemCounter(), nullptr);
    // No table describes mission 7, so its need is 0; the panel exists all the same.
    EXPECT_EQ(hud().getItemCounter()->neededCount, 0);
}

TEST_F(InGameHUDTest, TheInventionLauncherStartsTheChecklistAndPopsItIn) {
    inventionMission();
    set(hudstate::kInventionLauncher, 1);
    HUD_Invention* list = hud().getInventionList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getRowCount(), 3);
    // Rows count from 0 and the Lua names from 1, so row 2 is component3.
    EXPECT_EQ(list->getComponentName(2), "stick");
    EXPECT_EQ(list->getState(), Hud_InOutControl::State::PopInRequested);
    EXPECT_EQ(state(hudstate::kInventionType), 1.0f);

    set(hudstate::kInventionLauncher, 2);
    EXPECT_EQ(hud().getInventionList()->getRowCount(), 7) << "a list holds seven rows at most";

    set(hudstate::kInventionLauncher, 0);
    // Launching 0 drops the list and clears the type, so scripts no longer see a running mission.
    EXPECT_EQ(hud().getInventionList(), nullptr);
    EXPECT_EQ(state(hudstate::kInventionType), 0.0f);
}

TEST_F(InGameHUDTest, AChecklistTicksOffEachComponentOnce) {
    inventionMission();
    // Collected before the launch, so the list has to learn of the paper from the inventory and
    // not from an update call.
    Inventory::getGlobalInventory()->collectComponent("paper", 1);
    set(hudstate::kInventionLauncher, 1);
    HUD_Invention& list = *hud().getInventionList();
    tick(7);
    const Hud_ListItem& rows = *list.getListItem();
    // The flags follow the order string, paper, stick; only the paper is ticked so far.
    EXPECT_THAT((std::array{rows.getGotFlag(0), rows.getGotFlag(1), rows.getGotFlag(2)}),
                testing::ElementsAre(0, 1, 0));
    EXPECT_EQ(rows.getRowPath(1), "icons/paper");

    // The stick is on the list and not yet ticked, so it brings the panel in with its special
    // pop-in.
    hud().updateHudInvention("stick");
    EXPECT_EQ(list.getState(), Hud_InOutControl::State::SpecialPopInRequested);
    // Replaces the pending pop-in with another request. If one of the names below asked for a
    // pop-in again, the state would no longer be FlyOffRequested.
    list.setFlyOff();
    for (const char* again : {"stick", "paper", "kettle", ""})
        hud().updateHudInvention(again);
    EXPECT_EQ(list.getState(), Hud_InOutControl::State::FlyOffRequested) << "no second pop-in";
}

TEST_F(InGameHUDTest, TheIngredientLauncherStartsItsChecklistTicksItAndAnUnknownMissionStopsIt) {
    sim.levelGraph = new vorn::NodeGraph(&gameScheduler, 0);
    lua.run(R"(
        inventory = { cake = { component1 = { name = "egg", quantity = 1 }, component2 = { name = "flour", quantity = 1 } } }
        item_mission_launcher = { Item1 = { name = "cake", num_component = 2,
                                            component1 = "icons/egg", component2 = "icons/flour" } })");
    Inventory::getGlobalInventory()->init();
    g_fromFEndPageID = kFromExtrasPage;
    set(hudstate::kItemLauncher, 1);
    EXPECT_EQ(hud().getIngredientList(), nullptr) << "ignored while the front end's extras browse";
    // Put back before the second launch, which would otherwise be ignored too, and so that the
    // page does not leak into later tests.
    g_fromFEndPageID = kFromNowhere;

    set(hudstate::kItemLauncher, 1);
    HUD_List* list = hud().getIngredientList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getRowCount(), 2);
    EXPECT_EQ(list->getComponentName(1), "flour");
    EXPECT_EQ(state(hudstate::kItemType), 1.0f);
    EXPECT_EQ(hud().getInventionList(), nullptr) << "the other checklist is not touched";
    hud().updateHudIngredient("egg");
    EXPECT_EQ(list->getState(), Hud_InOutControl::State::SpecialPopInRequested);

    set(hudstate::kItemLauncher, 5);
    // Unlike a counter mission, a checklist without an entry does not start; the launch even
    // removes the list that was running.
    EXPECT_EQ(hud().getIngredientList(), nullptr);
    EXPECT_EQ(state(hudstate::kItemType), 0.0f);
}

TEST_F(InGameHUDTest, TheCharacterPanelKeepsItsBarsToTheirRules) {
    HUD_Character& panel = *hud().getCharacter();
    panel.setHealth(-1.0f);
    EXPECT_EQ(input(panel.getBackground(), 6), 0.0f) << "ignored, without a pulse";
    panel.setHealth(4.0f);
    EXPECT_EQ(input(panel.getBackground(), 6), 1.0f);
    // The hearts are given 4 as their target, and the background gets a pulse on input 6 to mark
    // the change.
    EXPECT_EQ(panel.getHearts()->getTarget(), 4.0f);

    // The path is a fixed array, so it is filled with a bounded print that ends it with a zero. It
    // is set before the meter is first shown.
    std::snprintf(panel.bossMeterPath.data(), panel.bossMeterPath.size(), "menus/hud/fx_hud_boss_meter");
    panel.showBossHealth(true, 80.0f, 100.0f);
    const HUD_HealthItem* meter = panel.getBossMeter();
    ASSERT_NE(meter, nullptr);
    EXPECT_FLOAT_EQ(input(meter, 6), 0.8f);
    panel.showBossHealth(true, 10.0f, 50.0f);
    EXPECT_EQ(panel.getBossMeter(), meter);
    // Had the second call counted, the share would be 10 / 50 = 0.2.
    EXPECT_FLOAT_EQ(input(meter, 6), 0.8f) << "a second show changes nothing";
    panel.updateBossHealth(30.0f, false);
    // The maximum of the first show still holds: 30 / 100 = 0.3, where 50 would have given 0.6.
    EXPECT_FLOAT_EQ(input(meter, 6), 0.3f);
    panel.showBossHealth(false, 0, 0);
    EXPECT_EQ(panel.getBossMeter(), nullptr);
}

TEST_F(InGameHUDTest, MetersAreMadeOnceAndAnIdleHUDHasNoChecklistMoving) {
    HUD_HealthItem* meter = hud().makeFakeHealthMeter("menus/gallery/fx_meter");
    // The path matters only for the first call; later ones return the meter that exists, with its
    // old path.
    EXPECT_EQ(hud().makeFakeHealthMeter("menus/other"), meter);
    EXPECT_EQ(meter->getMaximum(), 100.0f);
    EXPECT_TRUE(hud().isIdle());
    hud().setToken(4);
    EXPECT_EQ(hud().getToken()->getTokenCount(), 4) << "a level without pieces keeps only the count";
    EXPECT_EQ(hud().getToken()->getTokenItem(), nullptr);
}

// A level that draws nothing. While it lives, the HUD takes its level data from the Lua entry of
// the same name.
class PlainLevel final : public BaseLevel {
public:
    using BaseLevel::BaseLevel;
    void render(float) override {}
};

TEST_F(InGameHUDTest, TheTokenPanelShowsOnlyTheLevelsKindOfPiece) {
    // Five different counts, so the number shown reveals which entry was read: kind 3 must take
    // the third. Kinds outside 1 to 5 have no piece and show 0.
    globals.puzzlePieceCounts = {1, 2, 3, 4, 5};
    struct Case {
        int kind;
        bool shown;
        int count;
    };
    for (const Case& c :
         {Case{0, false, 0}, Case{3, true, 3}, Case{5, true, 5}, Case{6, false, 0}, Case{-1, false, 0}}) {
        lua.run("levels = { hall = { puzzlepiecetype = " + std::to_string(c.kind) + " } }");
        // Built anew in each round, after the table has been replaced, so no round sees the kind
        // of the one before.
        PlainLevel level("hall");
        HUD_Token token;
        token.init();
        EXPECT_EQ(token.getTokenItem() != nullptr, c.shown) << "kind " << c.kind;
        EXPECT_EQ(token.getTokenCount(), c.count) << "kind " << c.kind;
        if (c.shown) {
            EXPECT_EQ(token.getState(), Hud_InOutControl::State::PopInRequested);
        }
    }
    globals.puzzlePieceCounts = {};
}

TEST_F(InGameHUDTest, ACollectedPieceShowsItsCountPlaysTheTokenSequenceOnceAndLeavesAfterTwoSeconds) {
    lua.run("levels = { hall = { puzzlepiecetype = 2 } }");
    PlainLevel level("hall");
    // The fixture set up the HUD before there was a level, which leaves the token panel without an
    // item. A second init lets it find kind 2.
    hud().init();
    HUD_Token& token = *hud().getToken();
    HUD_TokenItem& item = *token.getTokenItem();
    // Both are sent out first, so that the collected piece has to bring the panel in.
    item.flyOff(MenuItemDirection::FlyOff);
    token.flyOff(MenuItemDirection::FlyOff);

    hud().setToken(4);
    EXPECT_EQ(token.getTokenCount(), 4);
    EXPECT_EQ(item.getCount(), 4);
    token.update();
    EXPECT_EQ(token.getDirection(), MenuItemDirection::FlyOn);
    // The first update flew the panel in and this one starts the sequence. The next finds it done
    // and begins the stay.
    token.update();
    ASSERT_EQ(token.getState(), Hud_InOutControl::State::Special);
    vorn::EffectIOArray seen{};
    item.getEffectIOArrayInput(&seen);
    EXPECT_EQ(seen[kInputFree6], 1.0f) << "the token sequence starts";
    item.getEffectIOArrayInput(&seen);
    EXPECT_EQ(seen[kInputFree6], 0.0f) << "and is read once";
    token.update();
    EXPECT_EQ(token.getState(), Hud_InOutControl::State::Staying);
    platform::Clock::waitFor(static_cast<platform::Ticks>(1.9f * platform::kTicksPerSecond));
    token.update();
    EXPECT_EQ(token.getState(), Hud_InOutControl::State::Staying);
    // 1.9 and 0.2 seconds add up to 2.1, just over the stay of two seconds; two updates then cover
    // its end and the departure.
    platform::Clock::waitFor(static_cast<platform::Ticks>(0.2f * platform::kTicksPerSecond));
    token.update();
    token.update();
    EXPECT_EQ(token.getDirection(), MenuItemDirection::FlyOff);
}

class ClosingMenu final : public MenuTask {
public:
    using MenuTask::MenuTask;
    // Only marks the menu as done. The level removes it when its scheduler next runs.
    void close() { done = true; }
};

TEST_F(InGameHUDTest, TheClockIsHeldWhileAMenuIsOpen) {
    PlainLevel level("hall");
    level.setScheduler(&gameScheduler);
    set(hudstate::kTimerLauncher, 60);
    HUD_Timer& timer = *hud().getTimer();
    auto menu = std::make_unique<ClosingMenu>("menu");
    // Taken before the move, because the level owns the menu from then on. It must not be used
    // once the scheduler has run below.
    ClosingMenu& open = *menu;
    level.pushNewMenu(std::move(menu));
    tick();
    EXPECT_FALSE(timer.isRunning());
    // Input 9 tells the clock's effect that time is held: 1 while paused, 0 while running.
    EXPECT_EQ(timer.getClock()->getInput(9), 1.0f);
    open.close();
    level.runScheduler(1);
    // Asserted, since the timer may resume only when the menu is really gone and the checks below
    // would otherwise mislead.
    ASSERT_FALSE(level.isMenuPresent());
    tick();
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(timer.getClock()->getInput(9), 0.0f);

    // A menu that stops the clock itself holds it only until the first tick with nothing holding the game.
    hud().pauseTimerMission();
    // The pause works at once, without a tick, and the next tick lifts it because no menu is open
    // any more.
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.getClock()->getInput(9), 1.0f);
    tick();
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(timer.getClock()->getInput(9), 0.0f);
}

}  // namespace
}  // namespace game
