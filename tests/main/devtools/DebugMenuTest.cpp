/*
 * Opens the debug menu through a CheatHandler and checks both the item texts and what a choice
 * leaves in the simulation, such as a pending level switch, a pending teleport or a changed shared
 * value. open() puts the main page on the handler's menu stack, line() finds an item by the start
 * of its text, and onSelect() on a list item opens it or, when it is open, closes it. Tests that
 * edit a value also set the physical controller's state and call run(), since the stack reads
 * input only on a tick. Shared values, the debug options and the controller are global, so tests
 * set them up or put them back.
 */
#include "main/devtools/DebugMenu.h"

#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/util/DebugOption.h"
#include "elem/records/LevelResource.h"
#include "elem/vorn/debug/GameStateMenu.h"
#include "elem/vorn/debug/NodeGraphMenu.h"
#include "elem/vorn/script/SharedValue.h"
#include "main/devtools/CheatHandler.h"
#include "mkdisc/MetaInfoWriter.h"
#include "support/GraphTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace game {
namespace {

using testing::ElementsAre;

// Indexed by the option's value: s_named starts at 1 and so shows "two". The null entry follows
// the last name.
constexpr const char* kNames[] = {"one", "two", nullptr};
// The upper bound 2 is left out of the range, so stepping up from 0 gives 1 and then 0 again.
kesh::DebugOption s_shown("zz test/stepper", 0, 0, 2, kesh::DebugOptionShowBuild::Shown);
kesh::DebugOption s_named("zz test/named", 1, 0, 2, kNames, kesh::DebugOptionShowBuild::Shown);
// The page keeps the first 60 characters of this name, up to and including the space after "what
// a", and then appends ": 0".
kesh::DebugOption s_long("zz test/a name that goes on and on and on far beyond what a line of the page shows", 0, 0, 2,
                         kesh::DebugOptionShowBuild::Shown);

// Copies the texts of the direct children in page order. Items inside an opened child are left
// out, so a result describes one level of the tree.
std::vector<std::string> texts(const vorn::MenuItem& item) {
    std::vector<std::string> lines;
    for (const auto& child : item.getChildren())
        lines.emplace_back(child->getText());
    return lines;
}

// Matches on the start because an item's text can carry a changing value, as in "zz test/stepper:
// 0". The result is a plain pointer that holds no reference, so it must not be used after the list
// has been closed or rebuilt. It is null when no child matches.
vorn::MenuItem* line(const vorn::MenuItem& item, const std::string& start) {
    for (const auto& child : item.getChildren())
        if (std::string(child->getText()).starts_with(start))
            return child.get();
    return nullptr;
}

class DebugMenuTest : public support::GraphTest {
protected:
    DebugMenuTest() { sim.setLevelName("levels/test/hall"); }
    ~DebugMenuTest() override {
        // Runs before the handler and the base fixture are destroyed, so the pages go while the
        // simulation they refer to still exists.
        handler.getMenuStack().clear();
        // The controller is shared by the whole process. The editing tests end with A or B held
        // down, and the next test would read that as input.
        kesh::getPhysicalController(0).initControllerState();
    }

    // The cast is unchecked and relies on openDebugMenu() leaving a DebugMenu on top of the stack.
    DebugMenu& open() {
        openDebugMenu(handler);
        return *static_cast<DebugMenu*>(handler.getMenuStack().top());
    }

    /// Ticks of the top page with the stick where it is.
    void run(int ticks, float dt = 0.1f) {
        for (int i = 0; i < ticks; ++i)
            handler.getMenuStack().handleInput(dt);
    }

    CheatHandler handler;
};

TEST_F(DebugMenuTest, TheMainPageOffersEveryTool) {
    DebugMenu& page = open();
    EXPECT_STREQ(page.getText(), "Wendle build #442 (41108 Release)");
    // No level graph has been started here, which is why the NodeGraph line reports a deleted
    // graph and -1 nodes.
    EXPECT_THAT(texts(page), ElementsAre("Change level...", "Reload level: levels/test/hall",
                                         "Reset all gamestates and reload current level", "Teleport player...",
                                         "Character preview...", "Test Sound...", "Debug options...",
                                         "GameState variables...", "Level NodeGraph debug... [deleted graph] -1 nodes",
                                         "Dynamic NodeGraph debug...", "Memory allocation report"));
    // The disc holds no level list in this test, so the opened item gets a single line with the
    // message in place of levels.
    line(page, "Change level")->onSelect();
    EXPECT_THAT(texts(*page.getChildren()[0]), ElementsAre("Couldn't get level list resource."));
}

TEST_F(DebugMenuTest, CancelLeavesTheMenusWithTheEffectListClosedAndTheyComeBackAsTheyWere) {
    DebugMenu& page = open();
    EXPECT_TRUE(handler.inMenu());
    vorn::MenuItem& effects = *line(page, "Dynamic NodeGraph");
    effects.onSelect();
    ASSERT_TRUE(effects.expanded);
    page.moveSelection(0);
    // Counting from 0, item 3 is "Teleport player...", the line that must still be selected after
    // the menu is reopened.
    page.moveSelection(3);
    page.cancelCallback(&page, page.cancelData);
    EXPECT_EQ(handler.mode, CheatHandler::Mode::Watching);
    EXPECT_FALSE(effects.expanded);
    EXPECT_STREQ(effects.getText(), "Dynamic NodeGraph debug...");
    // The same page object comes back, and with it the selection.
    EXPECT_EQ(&open(), &page);
    EXPECT_STREQ(page.getSelection()->getText(), "Teleport player...");
}

TEST_F(DebugMenuTest, OptionsStepRoundTheirRangeBothWays) {
    // This page is never put on the menu stack, so the reference held here is what keeps it alive.
    kesh::ref<DebugOptionsMenu> options = new DebugOptionsMenu();
    options->onSelect();
    vorn::MenuItem* stepper = line(*options, "zz test/stepper");
    ASSERT_NE(stepper, nullptr);
    EXPECT_STREQ(stepper->getText(), "zz test/stepper: 0");
    // With just the values 0 and 1, both directions alternate: up from 0 gives 1, 0, 1, and down
    // from there gives 0, 1, 0. The option is global, and the last step returns it to its starting
    // value.
    const int upwards[] = {1, 0, 1};
    for (int expected : upwards) {
        stepper->onSelect();
        EXPECT_EQ(s_shown.get(), expected);
    }
    const int downwards[] = {0, 1, 0};
    for (int expected : downwards) {
        stepper->onSelectNeg();
        EXPECT_EQ(s_shown.get(), expected);
    }
    EXPECT_STREQ(line(*options, "zz test/named")->getText(), "zz test/named: two");
    EXPECT_STREQ(line(*options, "zz test/a name")->getText(),
                 "zz test/a name that goes on and on and on far beyond what a : 0");
    // A second select closes the page and drops its children, so stepper must not be used from
    // here on.
    options->onSelect();
    EXPECT_TRUE(options->getChildren().empty());
}

TEST_F(DebugMenuTest, OnlyTheResettingReloadClearsTheGameStates) {
    vorn::SharedValue::findOrCreate("progress")->set(3);
    DebugMenu& page = open();
    line(page, "Reload level")->onSelect();
    ASSERT_NE(sim.signals.pendingLevelSwitch, nullptr);
    EXPECT_STREQ(sim.signals.pendingLevelSwitch->level.c_str(), "levels/test/hall");
    EXPECT_TRUE(sim.signals.pendingLevelSwitch->location.empty());
    EXPECT_EQ(vorn::SharedValue::find("progress")->value, 3);
    // Cleared so that the next check can pass only through a switch made by the resetting item.
    sim.signals.pendingLevelSwitch = nullptr;
    line(page, "Reset all gamestates")->onSelect();
    EXPECT_NE(sim.signals.pendingLevelSwitch, nullptr);
    // The reset removes the value from the table; it does not merely set it to 0.
    EXPECT_EQ(vorn::SharedValue::find("progress"), nullptr);
}

TEST_F(DebugMenuTest, TeleportsListThePlayerLocationsAndGoNowhereAfterALevelChange) {
    DebugMenu& page = open();
    vorn::MenuItem& teleports = *line(page, "Teleport player");
    teleports.onSelect();
    EXPECT_TRUE(teleports.getChildren().empty()) << "no level graph";
    // Closes the list. Its entries are made when it is opened, so it has to be closed and reopened
    // to see a newly started graph.
    teleports.onSelect();
    start(R"({"timer", "clock"})");
    teleports.onSelect();
    EXPECT_THAT(texts(teleports), ElementsAre("No PlayerLocation nodes in level"));
    teleports.onSelect();

    // The nodes are given as b, a to show that the list is sorted by name.
    start(R"({"playerLocation", "spot_b"}, {"playerLocation", "spot_a"})");
    teleports.onSelect();
    EXPECT_THAT(texts(teleports), ElementsAre("spot_a", "spot_b"));
    // Starts an equal graph while the list stays open. The entries still belong to the graph
    // before, so choosing one requests nothing and the menu stays up, even though the names match.
    start(R"({"playerLocation", "spot_b"}, {"playerLocation", "spot_a"})");
    teleports.getChildren()[0]->onSelect();
    EXPECT_EQ(sim.signals.pendingTeleport, nullptr) << "the list was made for the level before";
    EXPECT_TRUE(handler.inMenu());
    // The first select closes the outdated list and the second builds one from the current graph.
    teleports.onSelect();
    teleports.onSelect();
    teleports.getChildren()[0]->onSelect();
    EXPECT_NE(sim.signals.pendingTeleport, nullptr);
    EXPECT_EQ(handler.mode, CheatHandler::Mode::Watching);
}

// Leaves "All variables..." open with item pointing at the line for "!edited", whose stored value
// is 1.
class GameStatePageTest : public DebugMenuTest {
protected:
    GameStatePageTest() {
        // The table is static, so values made by earlier tests would otherwise still be listed.
        vorn::SharedValue::resetTable();
        vorn::SharedValue::findOrCreate("!edited")->set(1);
        DebugMenu& page = open();
        vorn::MenuItem& states = *line(page, "GameState variables");
        states.onSelect();
        // Fatal gtest assertions can't be used in a constructor. A missing line therefore leaves
        // item null, which the first test checks before using it.
        EXPECT_THAT(texts(states), ElementsAre("Referenced in current level...", "All variables..."));
        all = line(states, "All variables");
        all->onSelect();
        item = line(*all, "!edited");
        run(2);
    }

    /// Selects the variable and lets the page hand its input over.
    void startEditing() {
        // Selecting alone does not bring input to the item; the tick after it does.
        item->onSelect();
        run(1);
    }

    vorn::MenuItem* all = nullptr;
    vorn::MenuItem* item = nullptr;
};

TEST_F(GameStatePageTest, TheStickStepsTheValueAndChangesTheStep) {
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->getText(), "!edited: 1.000000");
    startEditing();
    kesh::ControllerState& pad = kesh::getPhysicalController(0);
    pad.mainStick = {0, 1};
    // Two ticks of stick up raise the step from 1 to 10.
    run(2);
    pad.mainStick = {1, 0};
    // Ten ticks of stick right make five steps, so the text goes from 1 to 1 + 5 * 10 = 51.
    run(10);
    // The stick is centred before A is pressed, or the confirming tick could step the value again.
    pad.mainStick = {};
    EXPECT_STREQ(item->getText(), "!edited: 51.000000 (x10)");
    EXPECT_EQ(vorn::SharedValue::find("!edited")->value, 1) << "nothing is written before OK";
    pad.buttons[kesh::Button::A] = 1;
    run(1);
    EXPECT_EQ(vorn::SharedValue::find("!edited")->value, 51);
    EXPECT_STREQ(item->getText(), "!edited: 51.000000");
}

TEST_F(GameStatePageTest, CancelKeepsTheValueAndAValueSetElsewhereShows) {
    startEditing();
    kesh::ControllerState& pad = kesh::getPhysicalController(0);
    pad.mainStick = {1, 0};
    // Four ticks at the starting step of 1 make two steps, from 1 to 3.
    run(4);
    pad.mainStick = {};
    EXPECT_STREQ(item->getText(), "!edited: 3.000000 (x1)");
    // A write from elsewhere replaces the edit in progress: the text turns to 7 and loses its step
    // suffix without a tick in between.
    vorn::SharedValue::find("!edited")->set(7);
    EXPECT_STREQ(item->getText(), "!edited: 7.000000");
    pad.buttons[kesh::Button::B] = 1;
    // B writes nothing, so neither the edited 3 nor the original 1 overwrites the 7.
    run(1);
    EXPECT_EQ(vorn::SharedValue::find("!edited")->value, 7);
    EXPECT_STREQ(item->getText(), "!edited: 7.000000");
}

TEST_F(GameStatePageTest, TheReferencedListHoldsTheValuesOfTheLevelsLatchesAndStates) {
    // The parent of "All variables..." is the GameState item, whose first child is the referenced
    // list.
    vorn::MenuItem& referenced = *all->getParent()->getChildren()[0];
    referenced.onSelect();
    EXPECT_THAT(texts(referenced), ElementsAre("None referenced"));
    referenced.onSelect();
    // The list shows the shared names, not the node names, and sorts them across both nodes.
    // "!edited" is in the table but stays out, as no node refers to it.
    start(R"({"latch", "door_latch", shared = "door"}, {"gameState", "flags", shared = {"b_flag", "a_flag"}})");
    referenced.onSelect();
    EXPECT_THAT(texts(referenced), ElementsAre("a_flag: 0.000000", "b_flag: 0.000000", "door: 0.000000"));
}

TEST_F(DebugMenuTest, TheLevelListIsAFolderTreeAndAChoiceSwitches) {
    mkdisc::ResourceWriter file;
    mkdisc::Catalogue catalogue;
    // Deliberately unsorted, with one name used in two folders and one entry outside "levels/".
    for (const char* name : {"levels/act1/lab", "levels/lab", "levels/act1/attic", "movies/scenes/intro"})
        catalogue["levels.res"].push_back({name, plim::LevelResource::kTypeCode});
    mkdisc::addMetaInfo(file, "levellist", catalogue);
    disc.write("levellist.res", file);

    vorn::LevelMenu levels;
    levels.onSelect();
    // The "levels/" prefix is dropped while "movies" stays as a folder. Folders come before
    // levels, and a plus marks a closed one.
    EXPECT_THAT(texts(levels), ElementsAre("+act1", "+movies", "lab"));
    vorn::MenuItem& act1 = *levels.getChildren()[0];
    EXPECT_EQ(act1.colorIndex, vorn::MenuRenderAttr::kParent);
    act1.onSelect();
    EXPECT_STREQ(act1.getText(), "-act1");
    EXPECT_THAT(texts(act1), ElementsAre("attic", "lab"));
    act1.getChildren()[1]->onSelect();
    ASSERT_NE(sim.signals.pendingLevelSwitch, nullptr);
    EXPECT_STREQ(sim.signals.pendingLevelSwitch->level.c_str(), "levels/act1/lab");
    EXPECT_TRUE(sim.signals.pendingLevelSwitch->cutScene.empty());
    act1.onSelect();
    EXPECT_STREQ(act1.getText(), "+act1");
    EXPECT_TRUE(act1.getChildren().empty());

    vorn::MenuItem& movies = *levels.getChildren()[1];
    movies.onSelect();
    vorn::MenuItem& scenes = *movies.getChildren()[0];
    scenes.onSelect();
    EXPECT_STREQ(scenes.getText(), "-scenes");
    // An entry under "movies/" is requested as a cutscene and leaves the level name empty. It
    // replaces the level switch still pending from above.
    scenes.getChildren()[0]->onSelect();
    EXPECT_STREQ(sim.signals.pendingLevelSwitch->cutScene.c_str(), "movies/scenes/intro");
    EXPECT_TRUE(sim.signals.pendingLevelSwitch->level.empty());
}

}  // namespace
}  // namespace game
