/*
 * Calls the game's Lua globals from short chunks and checks what they return, what they print and
 * what they do to critters, camera, controller, inventory and generators. The fixture defines one
 * species, "hench", and tests that need a place start a graph with the locator "spot" at x = 4.
 * Commands that make a script wait run in a task made by startScript, whose `finished` flag turns
 * true only if the script was resumed after the command. Output collects in `printed`, so a test
 * clears it before comparing a later line.
 */
#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/memory/StackMem.h"
#include "elem/records/NodeGraphResource.h"
#include "elem/vorn/graph/NodeGraph.h"
#include "elem/vorn/graph/NodeReference.h"
#include "elem/vorn/resource/FindResource.h"
#include "elem/vorn/script/LuaTask.h"
#include "elem/vorn/world/AICookie.h"
#include "elem/vorn/world/HelpTextManager.h"
#include "main/camera/PlayerCamera.h"
#include "main/camera/WendleCamStack.h"
#include "main/critter/Critter.h"
#include "main/critter/CritterControl.h"
#include "main/critter/CritterInit.h"
#include "main/critter/Species.h"
#include "main/framework/GameController.h"
#include "main/items/Inventory.h"
#include "main/levels/BaseLevel.h"
#include "main/objects/CritterGeneratorNode.h"
#include "main/player/SquadController.h"
#include "support/game/ScriptWorld.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <utility>

namespace game {
namespace {

class ScriptGlobalsTest : public support::ScriptWorldTest {
protected:
    void SetUp() override {
        // The base class sets up the world first; the species is defined in it.
        ScriptWorldTest::SetUp();
        // The tests count on these numbers: the half height is 0.5 * 2 = 1, so a hench stands on
        // the floor at z = 1, and its walk speed of 3 sets how many ticks the moves take.
        defineSpecies(R"(species = {hench = {baseCollisionRadius = 0.5, collisionAspectRatio = 2, hitPoints = 5,
                                              walkSpeed = 3, runSpeed = 5}})");
    }

    /// A level graph with a locator "spot" at (4, 0, 0) and, when given, more nodes.
    void startGraph(const std::string& nodes = "") {
        // `nodes` goes into the graph's table as it stands, so it must be complete entries. Lua
        // allows the trailing comma that some callers leave.
        startLevelGraph(R"(file:graph{name = "level", {"transform", "place", translateX = 4, {"locator", "spot"}}, )" +
                        nodes + "}");
    }

    std::string idOf(const Critter& critter) { return std::to_string(critter.getUniqueId()); }
};

TEST_F(ScriptGlobalsTest, AnErrorLineIsCutTo158Characters) {
    luaScriptPrintf("%s", std::string(200, 'x').c_str());
    EXPECT_EQ(printed, std::string(158, 'x'));
}

TEST_F(ScriptGlobalsTest, TheGamesPlaySoundReplacesTheHostsAndMissingSoundsGiveZero) {
    lua.run("result = play_sound('nothing_here also_missing')");
    // Only the last word tried is named in the warning; the failure of "nothing_here" prints
    // nothing.
    EXPECT_EQ(lua.eval("result"), "0");
    // The first word that is no keyword is the sound; what follows a failed lookup is tried too.
    EXPECT_EQ(printed, "Warning: play_sound(also_missing) couldn't find resource\n");
    printed.clear();
    // Both words are keywords, so no word is left to be the line.
    EXPECT_EQ(lua.eval("play_dialog('wait music')"), "0");
    EXPECT_EQ(printed, "Warning: play_dialog() needs a valid string\n");
}

TEST_F(ScriptGlobalsTest, SetSolidSwitchesSolidInvulnerableAndTargetableTogether) {
    Critter& critter = spawn("hench");
    struct Case {
        std::string arguments;
        bool solid;
    };
    // A missing argument means solid. The number 0 switches it off although Lua itself treats 0 as
    // true, and any text counts as true.
    for (const Case& c :
         {Case{"", true}, Case{", 0", false}, Case{", true", true}, Case{", false", false}, Case{", 'abc'", true}}) {
        lua.run("set_solid(" + idOf(critter) + c.arguments + ")");
        EXPECT_EQ(critter.solid, c.solid) << c.arguments;
        EXPECT_EQ(critter.invulnerable, !c.solid) << c.arguments;
        EXPECT_EQ(critter.targetable, c.solid) << c.arguments;
        // Being invulnerable through this call must not make the critter flash.
        EXPECT_FALSE(critter.flashEnabled);
    }
}

TEST_F(ScriptGlobalsTest, BadArgumentsRaiseThePartsErrors) {
    struct Case {
        const char* chunk;
        const char* error;
    };
    // No graph is started here, so "spot" does not exist either: the complaint about 'nobody'
    // shows that the species is checked before the locator. `2 == 2` stands for a boolean, since
    // Lua would accept a number where a string is expected.
    for (const Case& c : {
             Case{"set_solid()", "set_solid: needs a critter as a parameter"},
             Case{"set_solid('x')", "set_solid: first arg must be critter id"},
             Case{"delete_critter('x')", "deleteCritter requires a critter id"},
             Case{"tell_critter('x', 'idle')", "tellCritter: first arg must be critter id"},
             Case{"tell_critter(1, {})", "tellCritter: second arg must be string"},
             Case{"tell_critter(1, '')", "tellCritter: you need to tell the critter to do *something*!"},
             Case{"move_critter('x')", "move_critter: first arg must be critter id"},
             Case{"critter_look_at()", "critter_look_at: first arg must be critter id"},
             Case{"activate_invention(1, {})", "activate_invention: second arg must be string"},
             Case{"deactivate_invention()", "deactivate_invention: first arg must be critter id"},
             Case{"kill_all({})", "kill_all: invalid species name - must be a string"},
             Case{"attach_to_critter()", "attach_to_critter: first arg must be critter id"},
             Case{"make_critter()", "invalid species - name must be a string"},
             Case{"make_critter('nobody', 'spot')", "invalid species 'nobody'"},
             Case{"make_critter('hench')", "invalid locator - name must be a string"},
             Case{"make_critter('hench', 'nowhere')", "locator 'nowhere' not found"},
             Case{"reset_navigation('spot')", "reset_navigation: needs a critter id"},
             Case{"find_node()", "find_node: No node name supplied!"},
             Case{"switchStreamingMusic('a')",
                  "switchStreamingMusic: this function is no longer supported.  Please use play_music_theme"},
             Case{"set_lock_on_thing(1)", "set_lock_on_thing: current camera is not a playercamera"},
             Case{"warp_critter('x', 'spot')", "bad argument #1 to 'warp_critter' (number expected"},
             Case{"warp_critter(1, 2 == 2)", "bad argument #2 to 'warp_critter' (string expected"},
             Case{"find_critter({})", "bad argument #1 to 'find_critter' (string expected"},
             Case{"find_critter('gen', 'one')", "bad argument #2 to 'find_critter' (number expected"},
             Case{"is_critter_live('x')", "bad argument #1 to 'is_critter_live' (number expected"},
             Case{"enable_target()", "bad argument #1 to 'enable_target' (number expected"},
         }) {
        // Only part of the message is compared, because Lua puts the chunk's position in front
        // and, for its own argument errors, the type it got behind.
        EXPECT_NE(lua.errorOf(c.chunk).find(c.error), std::string::npos) << c.chunk << ": " << lua.errorOf(c.chunk);
    }
}

TEST_F(ScriptGlobalsTest, MissingCrittersPrintALineAndReturnNothing) {
    struct Case {
        const char* chunk;
        const char* line;
    };
    // The arguments here have the right types and only the thing they name is missing. That prints
    // a line and lets the script go on, unlike the errors above.
    for (const Case& c : {
             Case{"return delete_critter(99999)", "deleteCritter(99999) - critter does not exist\n"},
             Case{"return critter_look_at(99999, 5)", "critter_look_at(99999 5) - 1st critter does not exist\n"},
             Case{"return set_solid(99999)", "set_solid: critter id 99999 invalid\n"},
             Case{"return kill_all('nobody')", "kill_all: species nobody not found\n"},
             Case{"return find_critter('gen', 2)", "Warning: find_critter(gen, 2) couldn't find your critter\n"},
             Case{"return find_critter('gen', nil)", "Warning: find_critter(gen) couldn't find your critter\n"},
             Case{"return disable_target(99999)",
                  "Warning: could not disable targeting on critter because critter does not exist\n"},
             Case{"return find_tobrek()", "Warning: find_tobrek() couldn't find your critter\n"},
             Case{"return attach_to_critter(99999, nil, 'fx')",
                  "attach_to_critter(99999 (unknown), nil, 'fx') - Critter does not exist\n"},
         }) {
        printed.clear();
        // select('#') counts the returned values, so it tells nothing at all from a returned nil.
        EXPECT_EQ(lua.eval("select('#', (function() " + std::string(c.chunk) + " end)())"), "0") << c.chunk;
        EXPECT_EQ(printed, c.line) << c.chunk;
    }
    printed.clear();
    // move_critter differs from the commands above: it gives a 0 that a script can yield on.
    EXPECT_EQ(lua.eval("move_critter(99999, 'spot')"), "0");
    EXPECT_EQ(printed, "move_critter(99999 (unknown), ...) - Critter does not exist\n");
}

TEST_F(ScriptGlobalsTest, PimsCarriedFormIsFoundOnlyWhenThePartyHasOne) {
    EXPECT_EQ(lua.eval("select('#', find_pim_pack())"), "0") << "no party";
    // Constructing the controller is enough to give the game a party; nothing else has to be set.
    const SquadController party;
    EXPECT_EQ(lua.eval("select('#', find_pim_pack())"), "0") << "a party without the carried form";
}

TEST_F(ScriptGlobalsTest, TargetingLivenessAndDeletionFollowTheCritter) {
    Critter& critter = spawn("hench");
    const std::string id = idOf(critter);
    EXPECT_EQ(lua.eval("disable_target(" + id + ")"), id);
    EXPECT_FALSE(critter.targetable);
    EXPECT_EQ(lua.eval("enable_target(" + id + ")"), id);
    EXPECT_TRUE(critter.targetable);
    EXPECT_EQ(lua.eval("is_critter_live(" + id + ")"), "1");
    // The critter still exists, but one that no touch can hurt counts as not live. The answer is
    // -1, while a deleted critter gives no value at all.
    critter.noTouchDamage = true;
    EXPECT_EQ(lua.eval("is_critter_live(" + id + ")"), "-1");
    lua.run("delete_critter(" + id + ")");
    // The deletion takes effect in the update. From here on only the id may be used, since
    // `critter` refers to an object that is gone.
    tick();
    EXPECT_EQ(Critter::findCritter(static_cast<std::uint32_t>(std::stoul(id))), nullptr);
    EXPECT_EQ(lua.eval("select('#', is_critter_live(" + id + "))"), "0");
}

TEST_F(ScriptGlobalsTest, TheLockOnFollowsItsArgumentOnThePlayerCamera) {
    startGraph();
    WendleCamStack stack;
    // The stack is a local of this test, so the old pointer is kept and put back at the end;
    // otherwise the simulation would be left pointing at a dead object.
    vorn::CameraStack* const previous = std::exchange(sim.cameraStack, &stack);
    PlayerCamera camera;
    stack.setDefaultCamera(&camera);
    Critter& target = spawn("hench", {2, 0, 1});

    lua.run("set_lock_on_thing(" + idOf(target) + ")");
    EXPECT_EQ(camera.getLockOnTarget(), &target);
    lua.run("set_lock_on_thing('spot')");
    ASSERT_NE(camera.getLockOnNode(), nullptr);
    // The node and the thing are held separately: a locator's name sets only the node, while nil
    // clears both.
    EXPECT_EQ(camera.getLockOnTarget(), &target) << "a locator leaves the thing";
    lua.run("set_lock_on_thing(nil)");
    EXPECT_EQ(camera.getLockOnTarget(), nullptr);
    EXPECT_EQ(camera.getLockOnNode(), nullptr);
    // An id without a critter raises no error and leaves no target, whereas an unknown locator
    // name raises one.
    lua.run("set_lock_on_thing(99999)");
    EXPECT_EQ(camera.getLockOnTarget(), nullptr);
    EXPECT_NE(
        lua.errorOf("set_lock_on_thing('nowhere')").find("set_lock_on_thing: you didn't pass a valid locator node!"),
        std::string::npos);
    EXPECT_NE(
        lua.errorOf("set_lock_on_thing({})").find("set_lock_on_thing: arg must be a player locator or critter id"),
        std::string::npos);
    sim.cameraStack = previous;
}

TEST_F(ScriptGlobalsTest, CrittersAreMadeAndWarpedToLocatorsStandingOnThem) {
    startGraph();
    // eval gives the result as text, so the id has to be turned back into a number before the
    // lookup.
    const std::string id = lua.eval("make_critter('hench', 'spot')");
    Critter* made = Critter::findCritter(static_cast<std::uint32_t>(std::stoul(id)));
    ASSERT_NE(made, nullptr);
    // The centre stands the half height (radius 0.5 times aspect 2) above the locator.
    EXPECT_FLOAT_EQ(made->getPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(made->getPosition().z, 1.0f);

    // It starts at a different x and z from the locator's, so both checks below show that the warp
    // moved it.
    Critter& other = spawn("hench", {-3, 0, 5});
    lua.run("warp_critter(" + idOf(other) + ", 'spot')");
    EXPECT_FLOAT_EQ(other.getPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(other.getPosition().z, 1.0f);
    EXPECT_NE(lua.errorOf("warp_critter(" + idOf(other) + ", 'nowhere')")
                  .find("locator does not exist or node is not a locator"),
              std::string::npos);
}

TEST_F(ScriptGlobalsTest, CrittersLookAtEachOtherResetTheirNavigationAndDieWithTheirSpecies) {
    Critter& watcher = spawn("hench");
    Critter& watched = spawn("hench", {3, 0, 0});
    lua.run("critter_look_at(" + idOf(watcher) + ", " + idOf(watched) + ")");
    EXPECT_EQ(watcher.getTargetThing(), &watched);
    // Leaving out the second critter ends the look.
    lua.run("critter_look_at(" + idOf(watcher) + ")");
    EXPECT_EQ(watcher.getTargetThing(), nullptr);

    lua.run("reset_navigation(" + idOf(watcher) + ")");
    EXPECT_EQ(printed, "Resetting navigation for hench...\n");
    printed.clear();
    // The critter is valid and only the effect is missing, so the line names the species where a
    // missing critter gives "(unknown)".
    lua.run("attach_to_critter(" + idOf(watcher) + ", 'head', 'no_such_effect')");
    EXPECT_EQ(printed, "attach_to_critter(" + idOf(watcher) +
                           " (hench), 'head', 'no_such_effect') - Could not find the effect\n");

    sim.activePlayer = &watched;
    EXPECT_EQ(lua.eval("find_player()"), idOf(watched));
    // The pointer is cleared before the critters are killed, so that it does not outlive the one
    // it points to.
    sim.activePlayer = nullptr;

    lua.run("kill_all('hench')");
    // As with a single deletion, the critters leave the list in the update.
    tick();
    EXPECT_TRUE(Critter::getCritterList().empty());
}

TEST_F(ScriptGlobalsTest, ResourcesItemsAndEffectsByName) {
    disc.load(R"(file:script{name = "lua/yard_extra", text = "extra = 1"})");
    EXPECT_EQ(lua.eval("does_resource_exist('lua/yard_extra')"), "true");
    // A value that is not a name is answered with false and raises no error.
    EXPECT_EQ(lua.eval("does_resource_exist(7)"), "false");
    EXPECT_EQ(lua.eval("acquire_item('key')"), "key");
    lua.run("inventory = {kite = {component1 = {name = 'kite_string', quantity = 2}}}");
    Inventory& inventory = *Inventory::getGlobalInventory();
    // init() reads the Lua table, so the table must be set first.
    inventory.init();
    // A number names no item: it is handed back and nothing is added.
    EXPECT_EQ(lua.eval("type(acquire_item(7))"), "number");
    EXPECT_EQ(inventory.getItemQuantity("kite"), 0);
    lua.run("acquire_item('kite')");
    EXPECT_EQ(inventory.getItemQuantity("kite"), 1);
    // Acquiring an item also adds its components in the quantities the table gives, here two
    // strings for one kite.
    EXPECT_EQ(inventory.getComponentQuantity("kite_string"), 2);
    // The inventory is global, so it is read again without a table to leave nothing of the kite
    // for later tests.
    lua.run("inventory = nil");
    inventory.init();
    lua.run("preload_species('hench')");
    EXPECT_EQ(printed, "");
    // These calls answer a missing argument with a printed line that has no line break, and the
    // script goes on.
    lua.run("preload_species('')");
    EXPECT_EQ(printed, "preload_species (): No name supplied");
    printed.clear();
    lua.run("init_hud_effect()");
    EXPECT_EQ(printed, "init_hud_effect: no pathname parameter!");
    printed.clear();
    lua.run("yield_seconds()");
    EXPECT_EQ(printed, "yield_seconds (): No parameter supplied");
}

/// Starts a script task that runs `body` and then sets `finished`.
void startScript(kesh::Scheduler& scheduler, support::LuaState& lua, const std::string& body) {
    // `finished` is set back to false here, so a true seen after a second start comes from that
    // script. The last statement is reached only if whatever the body yielded on lets the script
    // go on.
    lua.run("finished = false\nfunction scripted() " + body + " finished = true end");
    // ASSERT returns from the function it stands in, so this helper has to return void.
    ASSERT_TRUE(vorn::LuaTask::start(&scheduler, 0, "scripted"));
}

TEST_F(ScriptGlobalsTest, ACommandThatRunsNothingResumesTheScriptOnTheCrittersNextUpdate) {
    Critter& critter = spawn("hench");
    const std::string id = idOf(critter);
    startScript(gameScheduler, lua, "tell_critter(" + id + ", 'wait')");
    tick(4);
    EXPECT_EQ(lua.eval("finished"), "true");
    // "WAIT" in any case waits; any other word hands the script the reference at once.
    startScript(gameScheduler, lua, "tell_critter(" + id + ", 'no_such_mission', 'WAIT')");
    tick(4);
    EXPECT_EQ(lua.eval("finished"), "true");
    startScript(gameScheduler, lua,
                "reference = tell_critter(" + id +
                    ", 'no_such_mission', 'later') yield_seconds(0.2) "
                    "coroutine.yield(reference)");
    // The pause of 0.2 seconds is 6 ticks at 30 a second. The command is long over when the script
    // yields on its reference, and that late wait must still end; 12 ticks leave room for both.
    tick(12);
    EXPECT_EQ(lua.eval("finished"), "true");
    EXPECT_EQ(lua.eval("type(reference)"), "userdata");
}

TEST_F(ScriptGlobalsTest, IdleEndsTheWholeThreadSoTheScriptIsNeverResumed) {
    Critter& critter = spawn("hench");
    startScript(gameScheduler, lua, "tell_critter(" + idOf(critter) + ", 'idle', 'wait')");
    // A command that runs nothing let its script finish within 4 ticks, so 6 are enough to show
    // that this one stays stopped.
    tick(6);
    EXPECT_EQ(lua.eval("finished"), "false");
}

TEST_F(ScriptGlobalsTest, AScriptWaitingOnADeletedCritterIsAbortedNotResumed) {
    Critter& critter = spawn("hench");
    startGraph();
    startScript(gameScheduler, lua, "tell_critter(" + idOf(critter) + ", 'play_anim idle loop', 'wait')");
    // The script must already be waiting on the looping animation when its critter goes.
    tick(3);
    critter.destroyThing();
    tick(5);
    // Had the script been resumed, it would have set the flag and gone on with a critter that no
    // longer exists.
    EXPECT_EQ(lua.eval("finished"), "false") << printed;
}

TEST_F(ScriptGlobalsTest, AMoveOpensUnsafeCellsWhileItRunsAndThenResumesTheScript) {
    addFloor(0);
    startGraph();
    Critter& critter = spawn("hench", {0, 0, 1});
    startScript(gameScheduler, lua, "move_critter(" + idOf(critter) + ", 'spot walk', 'wait')");
    tick(2);
    // The count is raised while the move runs and must be back at 0 after it, or the critter would
    // keep walking through unsafe cells.
    EXPECT_EQ(critter.navUnsafe, 1);
    EXPECT_EQ(lua.eval("finished"), "false");
    // Four units at 3 a second take about 40 ticks; the bound of 300 only stops a move that never
    // arrives.
    for (int i = 0; i < 300 && lua.eval("finished") == "false"; ++i)
        tick();
    EXPECT_EQ(lua.eval("finished"), "true") << printed;
    EXPECT_EQ(critter.navUnsafe, 0);
}

TEST_F(ScriptGlobalsTest, ACrawlHalvesTheSpeciesCapsuleGoesAtWalkSpeedAndRestoresTheCapsuleAtTheEnd) {
    addFloor(0);
    startGraph();
    Critter& critter = spawn("hench", {0, 0, 1});
    // The capsule belongs to the species and is held by reference, so the checks below see the
    // crawl change it and put it back.
    Popsicle& capsule = critter.getSpecies().popsicle;
    capsule = {.centre = {0, 0, 1}, .size = {1, 1, 2}, .stickLength = 0.4f};
    startScript(gameScheduler, lua, "move_critter(" + idOf(critter) + ", 'spot crawl_in', 'wait')");
    tick(2);
    // Half the box and the stick; the box's centre drops by half its new height plus the new stick.
    EXPECT_FLOAT_EQ(capsule.size.z, 1.0f);
    EXPECT_FLOAT_EQ(capsule.size.x, 0.5f);
    EXPECT_FLOAT_EQ(capsule.stickLength, 0.2f);
    // The centre goes from 1 to 1 - (1.0 / 2 + 0.2) = 0.3.
    EXPECT_FLOAT_EQ(capsule.centre.z, 0.3f);
    // Without "crawlSpeed" in its table the species crawls at its walk speed, 3 a second: 4 units take 40 ticks.
    int ticks = 0;
    for (; ticks < 300 && lua.eval("finished") == "false"; ++ticks)
        tick();
    ASSERT_EQ(lua.eval("finished"), "true") << printed;
    // Two of the 40 ticks passed before the count began, which leaves 38. Arriving sooner would
    // mean a speed above the walk.
    EXPECT_GE(ticks, 38);
    EXPECT_NEAR(critter.getPosition().x, 4.0f, 0.05f);
    EXPECT_FLOAT_EQ(capsule.size.z, 2.0f);
    EXPECT_FLOAT_EQ(capsule.stickLength, 0.4f);
    EXPECT_FLOAT_EQ(capsule.centre.z, 1.0f);
    // A crawl opens the unsafe cells as a walk does and must close them again.
    EXPECT_EQ(critter.navUnsafe, 0);
}

/// Keeps the help texts that a spoken line shows and hides, in order.
struct SpokenLines : vorn::HelpTextManager {
    // Both calls go into one string with a sign in front, so a single comparison checks the names,
    // their order and that nothing came twice.
    void enable(const char* name, int) override { calls += "+" + std::string(name); }
    void disable(const char* name) override { calls += "-" + std::string(name); }
    std::string calls;
};

TEST_F(ScriptGlobalsTest, TalkSpeaksItsFirstWordAndTheScriptWaitsForTheLine) {
    auto* lines = new SpokenLines;
    // The simulation owns the object from here on. `lines` is kept only to read the calls, and the
    // reset at the end of the test deletes what it points to.
    sim.helpText.reset(lines);
    Critter& critter = spawn("hench");
    startScript(gameScheduler, lua,
                "talk_critter(" + idOf(critter) + ", 'loopAnim greeting anim=wave farewell', 'wait')");
    for (int i = 0; i < 10 && lua.eval("finished") == "false"; ++i)
        tick();
    EXPECT_EQ(lua.eval("finished"), "true") << printed;
    // "loopAnim" is the keyword and "anim=wave" the parameter. Only the first plain word is
    // spoken, so "farewell" does not appear either.
    EXPECT_EQ(lines->calls, "+greeting-greeting") << "the keyword and the parameter are not the line";
    EXPECT_EQ(lua.eval("talk_critter(99999, 'greeting')"), "0");
    sim.helpText.reset();
}

TEST_F(ScriptGlobalsTest, CommandsWithoutALocatorOrNavigationPushNothing) {
    startGraph();
    Critter& critter = spawn("hench");
    // "speed=3" is a parameter, so no word is left to name the locator.
    EXPECT_EQ(lua.eval("move_critter(" + idOf(critter) + ", 'speed=3')"), "0");
    EXPECT_EQ(printed, "move_critter(" + idOf(critter) + " (hench), ...) - No locator supplied\n");
    printed.clear();
    EXPECT_EQ(lua.eval("orient_critter(" + idOf(critter) + ", 'nowhere')"), "0");
    EXPECT_EQ(printed, "orient_critter(" + idOf(critter) + " (hench), nowhere) - Locator could not be found\n");
    printed.clear();
    // The locator exists here, so the refusal is about the critter and not about the name.
    EXPECT_EQ(lua.eval("navigate_critter(" + idOf(critter) + ", 'spot')"), "0");
    EXPECT_EQ(printed,
              "navigate_critter(" + idOf(critter) + " (hench), ...) - Navigation not available for this critter\n");
}

TEST_F(ScriptGlobalsTest, NodesAreFoundByNameAndMissingOnesGiveNil) {
    startGraph();
    EXPECT_EQ(lua.eval("find_shapenode('spot') ~= nil"), "true");
    EXPECT_EQ(lua.eval("find_node('place') ~= nil"), "true");
    // A missing node gives nil, a real value, where a missing critter gives no value.
    EXPECT_EQ(lua.eval("find_node('nothing')"), "nil");
    // The whole text is compared, so this also shows that the two successful searches printed
    // nothing.
    EXPECT_EQ(printed, "Warning: find_node(nothing) couldn't find your node\n");
}

TEST_F(ScriptGlobalsTest, AScriptObjectsOwnGraphIsSearchedBeforeTheWorld) {
    addFloor(0);
    startGraph();
    // A second graph, outside the world's search, with a "spot" of its own at x = 9 and a "gate" node.
    disc.load(R"(file:graph{name = "shed", {"transform", "gate", translateX = 9, {"locator", "spot"}}})");
    vorn::NodeGraph shed(&gameScheduler, 9);
    ASSERT_TRUE(
        shed.init(vorn::findResource<plim::NodeGraphResource>("shed"), nullptr, {}, nullptr, sim.highPriAllocator));
    // The new graph gets two ticks to run before its nodes are used.
    tick(2);
    // make leaves the reference on the Lua stack, and lua_setglobal takes it off and gives it a
    // name, so the stack ends as it began.
    vorn::NodeReference::make(vorn::g_LuaState, shed.getNodeByName("gate"));
    lua_setglobal(vorn::g_LuaState, "shedScript");

    EXPECT_EQ(lua.eval("tostring(find_node('gate', shedScript))"), "gate");
    EXPECT_EQ(lua.eval("find_node('gate')"), "nil") << "the world does not know the shed";
    EXPECT_EQ(lua.eval("tostring(find_node('place', shedScript))"), "place") << "the world is searched after it";
    Critter& critter = spawn("hench", {0, 0, 1});
    // Both graphs have a "spot", so the x tells which was searched first: 9 is the shed's and 4
    // the world's.
    lua.run("warp_critter(" + idOf(critter) + ", 'spot', shedScript)");
    EXPECT_NEAR(critter.getPosition().x, 9.0f, 0.01f);
    lua.run("warp_critter(" + idOf(critter) + ", 'spot')");
    EXPECT_NEAR(critter.getPosition().x, 4.0f, 0.01f);
    // A value that is not a script object gives no graph.
    lua.run("warp_critter(" + idOf(critter) + ", 'spot', {})");
    EXPECT_NEAR(critter.getPosition().x, 4.0f, 0.01f);
}

TEST_F(ScriptGlobalsTest, CutSceneTimeAndFadeGlobals) {
    EXPECT_EQ(lua.eval("ticks_per_second()"), "30");
    // The result is the length of the fade in ticks: without an argument one second, 30 ticks, and
    // for the 2 seconds below 60.
    EXPECT_EQ(lua.eval("fade_out()"), "30");
    tick(40);  // the second and the settling ticks after it
    EXPECT_TRUE(fader->fadeComplete());
    EXPECT_EQ(lua.eval("fade_in(2)"), "60");
    // The call only starts the fade, and no tick has run since.
    EXPECT_FALSE(fader->fadeComplete());
    EXPECT_EQ(lua.eval("does_resource_exist('lua/none')"), "false");
    printed.clear();
    lua.run("yield_seconds('soon')");
    EXPECT_EQ(printed, "yield_seconds (): Parameter must be a number");
    printed.clear();
    lua.run("preload_species('nobody')");
    EXPECT_EQ(printed, "preload_species (nobody): Species not found!");
}

TEST_F(ScriptGlobalsTest, TheScriptsOwnSchedulerGivesTheTickRate) {
    menuScheduler.setFrameTiming(1.0f / 60, 60);
    lua_State* state = vorn::g_LuaState;
    // A script finds its scheduler through this global, as a plain pointer that Lua neither owns
    // nor frees.
    lua_pushlightuserdata(state, &menuScheduler);
    lua_setglobal(state, "__scheduler");
    EXPECT_EQ(getSchedulerForThread(state), &menuScheduler);
    EXPECT_EQ(lua.eval("ticks_per_second()"), "60");
    // Half a second at 60 ticks a second is 30; the game scheduler's rate would have given 15.
    EXPECT_EQ(lua.eval("fade_out(0.5)"), "30");
    // A value that is not a scheduler pointer is passed over, and the game scheduler is used.
    lua.run("__scheduler = 'not a scheduler'");
    EXPECT_EQ(getSchedulerForThread(state), &gameScheduler);
}

TEST_F(ScriptGlobalsTest, ACutSceneIsMarkedOnTheActiveLevel) {
    // This small level adds only the render method, so that it can be constructed. Constructing it
    // makes it the active level, which the script calls then mark.
    struct Level final : BaseLevel {
        using BaseLevel::BaseLevel;
        void render(float) override {}
    } level("levels/scene");
    lua.run("__c_begin_cutscene()");
    EXPECT_TRUE(level.inCutscene);
    lua.run("__c_end_cutscene()");
    EXPECT_FALSE(level.inCutscene);
    EXPECT_EQ(printed, "Beginning a cutscene...\nEnding a cutscene...\n");
}

TEST_F(ScriptGlobalsTest, AFakeButtonIsDownForItsTicksAndAFakeStickEasesInAndOut) {
    // Scripts name buttons through this table, which gives each name its button number.
    lua.run("gameController = {jump = 0, last = 12, broken = 40}");
    kesh::ControllerState& pad = getGameController();
    // A script that runs between ticks queues its task for the tick after next.
    lua.run("fake_button_press(0.05, 'jump')");  // two ticks of a thirtieth
    // 0.05 seconds are 1.5 ticks, which count as 2: the button is down after the second and third
    // tick and up after the fourth.
    tick(2);
    EXPECT_EQ(pad.buttons[kesh::Button::A], 1.0f);
    tick();
    EXPECT_EQ(pad.buttons[kesh::Button::A], 1.0f);
    tick();
    EXPECT_EQ(pad.buttons[kesh::Button::A], 0.0f);
    // The injected value must be cleared as well, or it would press the button again in a later
    // update.
    EXPECT_EQ(pad.injectedButtons[kesh::Button::A], 0.0f);
    // The thirteenth button, which no hardware button sets, is there to press; a number past it is no button.
    const kesh::Button last = kesh::buttonFromNumber(12);
    lua.run("fake_button_press('last')");
    // Without a time the press lasts a single tick.
    tick(2);
    EXPECT_EQ(pad.buttons[last], 1.0f);
    tick();
    EXPECT_EQ(pad.buttons[last], 0.0f);
    lua.run("fake_button_press('broken')");
    tick(2);
    // A number past the end must not be cut down to the last button either.
    EXPECT_EQ(pad.buttons[last], 0.0f);

    lua.run("fake_stick_press('left y=1 easeIn=1 easeOut=2')");
    tick(17);  // it sits out a tick, and then its sixteenth run is half a second in
    EXPECT_NEAR(pad.mainStick.y, 0.5f, 1e-5f);
    EXPECT_NEAR(pad.injectedMainStick.y, 0.5f, 1e-5f);
    // Run 46 is 45 ticks, or 1.5 seconds, from the start: the rise took 1 second, and 0.5 of the 2
    // seconds down leaves 1 - 0.25 = 0.75.
    tick(30);  // half a second into the ramp down
    EXPECT_NEAR(pad.mainStick.y, 0.75f, 1e-5f);
    // At 3.5 seconds the 3 seconds of the whole movement are over, and the stick has been let go.
    tick(60);
    EXPECT_EQ(pad.injectedMainStick.y, 0.0f);
}

TEST_F(ScriptGlobalsTest, AGeneratorFillsAtOnceAndCountsItsDead) {
    startGraph(R"({"critterGenerator", "gen", subject = "hench", maxGenerated = -2,
                   points = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}},)");
    // The cast is to a reference, so a node of another type throws here and is not used as a
    // generator.
    auto& generator = dynamic_cast<CritterGeneratorNode&>(*sim.getNodeByName("gen"));
    tick(2);
    // -2 per point with three points.
    EXPECT_EQ(generator.attr(CritterGeneratorNode::NumGenerated), 6.0f);
    EXPECT_EQ(generator.attr(CritterGeneratorNode::NumAlive), 6.0f);
    EXPECT_EQ(lua.eval("find_critter('gen', 1) ~= nil"), "true");
    // The generator is told of a death directly, without a critter dying, so only its own counting
    // is tested.
    generator.countDeadCritter(1);
    EXPECT_EQ(generator.attr(CritterGeneratorNode::NumAlive), 5.0f);
    EXPECT_EQ(generator.attr(CritterGeneratorNode::NumDead), 1.0f);
    // An index of -1 wraps round to the last point, at x = 10.
    EXPECT_EQ(generator.getPathPoint(-1).position.x, 10.0f);
}

TEST_F(ScriptGlobalsTest, AfterItsFirstFillAGeneratorReplacesTheDeadAfterItsDelay) {
    // A maximum of 0 sets no limit on the total, so only maxAlive holds the generator at one
    // critter.
    startGraph(R"({"critterGenerator", "gen", subject = "hench", maxGenerated = 0, maxAlive = 1, emitDelay = 1},)");
    auto& generator = dynamic_cast<CritterGeneratorNode&>(*sim.getNodeByName("gen"));
    tick(2);
    EXPECT_EQ(generator.attr(CritterGeneratorNode::NumGenerated), 1.0f);
    Critter::findByGenerator("gen", Critter::kAnySlot)->destroyThing();
    // Twenty ticks are less than the delay of one second, so the death is counted but nothing new
    // has come yet.
    tick(20);
    EXPECT_EQ(generator.attr(CritterGeneratorNode::NumAlive), 0.0f);
    EXPECT_EQ(generator.attr(CritterGeneratorNode::NumDead), 1.0f);
    EXPECT_EQ(generator.attr(CritterGeneratorNode::NumGenerated), 1.0f);
    // Now 35 ticks have passed since the death, more than the 30 of the delay.
    tick(15);  // a second after the death
    EXPECT_EQ(generator.attr(CritterGeneratorNode::NumGenerated), 2.0f);
    EXPECT_EQ(generator.attr(CritterGeneratorNode::NumAlive), 1.0f);
}

TEST_F(ScriptGlobalsTest, AMarkerGeneratorLeavesACookiePerPointAndNoneWithoutAJar) {
    startGraph(R"({"critterGenerator", "spawns", subject = "AICookie/spawn", points = {{1, 0, 0}, {2, 0, 0}}},)");
    // Without a jar there is nowhere to leave the markers, so the generator switches itself off.
    EXPECT_EQ(sim.getNodeByName("spawns")->attr(CritterGeneratorNode::Enable), 0.0f);
    unloadLevel();

    // The jar comes from make() and has to go back through destroy(), so the pointer carries that
    // function as its deleter.
    std::unique_ptr<vorn::AICookieJar, void (*)(vorn::AICookieJar*)> jar(vorn::AICookieJar::make(),
                                                                         vorn::AICookieJar::destroy);
    // The jar must be in place before the graph starts, since the generator needs it when it sets
    // up.
    sim.cookieJar = jar.get();
    startGraph(R"({"critterGenerator", "spawns", subject = "AICookie/spawn", points = {{1, 0, 0}, {2, 0, 0}}},)");
    kesh::StackArray<vorn::AICookie*> found;
    EXPECT_EQ(jar->findCookiesExact("spawn", &found), 2);
    // The level is unloaded while the jar still exists, because the generator takes its cookies
    // out of it on the way.
    unloadLevel();
    EXPECT_EQ(jar->findCookiesExact("spawn", &found), 0) << "the generator takes its cookies with it";
    // The jar is destroyed when the test ends, so the simulation must let go of it first.
    sim.cookieJar = nullptr;
}

TEST_F(ScriptGlobalsTest, ACritterThatNoDispatchControlsCannotBeCommanded) {
    // A control of a plain kind, which is not the one that script commands go through.
    struct Puppet final : CritterControl {};
    CritterInit init;
    init.species = findSpecies("hench");
    init.control = new Puppet;
    Critter* puppet = newCritter(init);
    ASSERT_NE(puppet, nullptr);
    const std::string id = idOf(*puppet);
    EXPECT_EQ(lua.eval("select('#', tell_critter(" + id + ", 'wait'))"), "0");
    // The critter does exist, but to the script commands one they cannot control is the same as
    // none; the line below even gives its species as unknown.
    EXPECT_EQ(printed, "tellCritter(" + id + ",'wait') - critter does not exist\n");
    printed.clear();
    EXPECT_EQ(lua.eval("move_critter(" + id + ", 'spot')"), "0");
    EXPECT_EQ(printed, "move_critter(" + id + " (unknown), ...) - Critter does not exist\n");
}

TEST_F(ScriptGlobalsTest, AGeneratorWithoutLimitsStopsAtAHundred) {
    // With both limits at 0 nothing in the graph stops the generator, so the number it ends on is
    // its built-in cap, reached within 5 ticks.
    startGraph(R"({"critterGenerator", "gen", subject = "hench", maxGenerated = 0, maxAlive = 0},)");
    auto& generator = dynamic_cast<CritterGeneratorNode&>(*sim.getNodeByName("gen"));
    tick(5);
    EXPECT_EQ(generator.attr(CritterGeneratorNode::NumGenerated), 100.0f);
}

TEST_F(ScriptGlobalsTest, AGeneratorOfAnUnknownSpeciesOrWithoutPointsMakesNothing) {
    // Both generators stand in one graph, so neither the unknown species nor the empty list of
    // points may keep the level from running.
    startGraph(R"({"critterGenerator", "ghost", subject = "nobody"}, {"critterGenerator", "empty", subject = "hench",
                   points = {}},)");
    tick(3);
    EXPECT_EQ(sim.getNodeByName("ghost")->attr(CritterGeneratorNode::NumGenerated), 0.0f);
    EXPECT_EQ(sim.getNodeByName("empty")->attr(CritterGeneratorNode::NumGenerated), 0.0f);
}

}  // namespace
}  // namespace game
