/*
 * Plays each boss battle in one shared arena, breaks it off at a chosen moment and checks that
 * nothing is left behind. A run goes begin(), fight(), leaveLevel(); the same level description
 * serves them all. The phase of a battle lives in game state variables that outlast a run, so the
 * tests set them on purpose, either to start afresh or to resume from a saved figure. A last test
 * needs no world and only looks up the registered names.
 */
#include "main/ai/AIDispatch.h"
#include "main/critter/Species.h"
#include "main/enemies/bosses/BossWorld.h"
#include "main/items/Projectile.h"
#include "main/items/ProjectileData.h"

#include <string>
#include <vector>

namespace game {
namespace {

// The Lua helper fills in the fields that the bosses share, then lets the second argument
// overwrite them: tkb starts from hitPoints 6 and ends with 3. The delays given are short, so that
// a few seconds of play get through several steps of a battle.
constexpr char kSpecies[] = R"(
local function boss(handler, extra)
    local entry = {resourceName = "boss", specialAI = handler, baseCollisionRadius = 0.5, collisionAspectRatio = 1,
                   anchorZ = -0.5, attackSpinRate = 360, turnSpeed = 360, detectDistance = 40, hitPoints = 6}
    for key, value in pairs(extra or {}) do entry[key] = value end
    return entry
end
species = {
    kid = {resourceName = "hench", baseCollisionRadius = 0.5, hitPoints = 6},
    skellan = boss("skellan_boss", {bossTeleportTime = 0.5, bossStartupDelay = 0.5}),
    tkb = boss("tkb_boss", {hitPoints = 3, numTeleports = 4, barrelDropRows = 2, barrelDropCols = 2}),
    hallway = boss("hook"),
    minion = boss("skellan"),
    pirate = boss("skellan_pirate"),
    mommy = boss("mommy_spider", {numHitsToKill = 2}),
    spider = boss("spider", {hitPoints = 1}),
    frog = {resourceName = "boss", baseCollisionRadius = 0.3},
    dnq_control = boss("", {detectHalfAngle = 180}),
    dunquelle1 = boss("dunquelle1", {hitPoints = 100}),
    dunquelle2 = boss("dunquelle2", {hitPoints = 100}),
    dnq1 = boss("dnq1minion", {detectHalfAngle = 180, recoveryTime = 0.5, pauseAfterAttack = 0.5}),
    dnq2 = boss("min_dnq2", {detectHalfAngle = 180, recoveryTime = 0.5, pauseAfterAttack = 0.5}),
    grusk = boss("grusk_wedding_boss", {hitPoints = 9, waitInvisibleTime = 0.5, bossLocatorPrefix1 = "playerLocation",
                 prefix1SetSize = 3, bossLocatorPrefix2 = "playerLocation", prefix2SetSize = 3}),
})";

/// Every place that any of the battles looks for, in one level.
constexpr char kArena[] = R"(
    {"locator", "teleport0"}, {"playerLocation", "teleport1", localPositionX = -8},
    {"playerLocation", "teleport2", localPositionX = 8},
    {"critterGenerator", "frog01", subject = "frog", enable = false, points = {{-8, 2, 0.3}}},
    {"critterGenerator", "frog02", subject = "frog", enable = false, points = {{8, 2, 0.3}}},
    {"playerLocation", "tkb_boss1", localPositionX = -6, localPositionY = -6},
    {"playerLocation", "tkb_boss2", localPositionX = 6, localPositionY = -6},
    {"playerLocation", "tkb_boss3", localPositionX = 6, localPositionY = 6},
    {"playerLocation", "tkb_boss4", localPositionX = -6, localPositionY = 6},
    {"locator", "safe_spot", localPositionY = -20},
    {"effect", "fxTKBBossFallingBarrel1", effect = "fx_drop", localPositionX = -2},
    {"effect", "fxTKBBossFallingBarrel2", effect = "fx_drop", localPositionX = 2},
    {"effect", "fxTKBBossFallingBarrel3", effect = "fx_drop", localPositionY = 2},
    {"effect", "fxTKBBossFallingBarrel4", effect = "fx_drop", localPositionY = -2},
    {"locator", "tkb_second_pos", localPositionY = 30},
    {"locator", "playerLocation1", localPositionX = 10}, {"locator", "playerLocation2", localPositionX = -10},
    {"locator", "playerLocation3", localPositionY = 10},
    {"locator", "dnq_attackpos1", localPositionX = 6}, {"locator", "dnq_attackpos2", localPositionX = 4, localPositionY = 4},
    {"locator", "dnq_attackpos3", localPositionY = 6}, {"locator", "dnq_attackpos4", localPositionX = -4, localPositionY = 4},
    {"locator", "dnq_attackpos5", localPositionX = -6}, {"locator", "dnq_attackpos6", localPositionX = -4, localPositionY = -4})";

// One battle to play: the species entry in kSpecies, and the mission that the boss is spawned
// with, which need not have the same name.
struct Battle {
    const char* species;
    const char* missions;
    float height;  ///< where the boss is put
};

// The saved state test takes entries 0 and 1 and the last one by position, as skellan, tkb and
// grusk. Put a new battle between those, or change the indices there too.
constexpr Battle kBattles[] = {
    {"skellan", "skellan_boss", 0.5f},
    {"tkb", "tkb_boss", 0.5f},
    {"hallway", "tkb_hallway", 0.5f},
    {"minion", "skellan_minion", 0.5f},
    {"pirate", "skellan_pirate_minion", 0.5f},
    {"mommy", "mommy_spider", 4.0f},
    {"dnq_control", "dnq2_boss", 0.5f},
    {"dnq1", "dnq1minion", 0.5f},
    {"dnq2", "dnq2minion", 0.5f},
    {"grusk", "grusk_boss", 0.5f},
};

class BattleLifecycleTest : public BossWorldTest {
protected:
    void SetUp() override {
        disc.load(R"(file:graph{name = "fx_drop", {"transform", "root"}}
                     file:graph{name = "characters/hook/fx_barrel", {"transform", "root"}}
                     file:graph{name = "characters/tkb_boss/fx_barrel", {"transform", "root"}})");
        lua.run(R"(projectiles = {["characters/hook/fx_barrel"] = {damage = 1},
                                  ["characters/tkb_boss/fx_barrel"] = {damage = 1}})");
        ProjectileData::init();
        defineSpecies(kSpecies);
        // The graph is only put on the disc here. begin() starts it anew by name, so that many
        // runs in one test share a single description.
        arena = describeLevel(kArena);
    }
    void TearDown() override {
        Projectile::cleanup();
        // These variables are global and leaveLevel() does not touch them. Without the reset a
        // later test would begin in the middle of a battle.
        for (const char* name :
             {"boss_battle_state", "tkb_saved boss_state", "spiderBossDoneTutorial", "gruskBattleState"})
            vorn::GameStateVar::set(name, 0);
    }

    void begin(const Battle& battle) {
        // The level comes first because it holds the places that the missions look for, and the
        // child comes before the boss so that there is a player from the boss's first tick.
        startLevel(arena);
        child = &spawnChild({0, 5, 1});
        boss = &spawnWith(battle.species, battle.missions, {0, 0, battle.height});
        vorn::GameStateVar::set("spiderBossDoneTutorial", 1);
    }

    /// Plays on while every boss, spider and frog takes a blow twice a second, and the level moves the phases on.
    void fight(float seconds) {
        // With 30 ticks to the second, fight(0.3f) plays 9 ticks and fight(2) plays 60. The blows
        // fall on ticks 0, 15, 30 and so on, so even the shortest fight has one.
        for (int tick = 0; tick < static_cast<int>(seconds * kTicksPerSecond); ++tick) {
            if (tick % 15 == 0) {
                // A blow can remove critters, and with them entries of the list, so the targets
                // are copied before the first blow. The weak pointers then show which of them are
                // still there when their turn comes.
                std::vector<kesh::WeakPtr<Critter>> targets;
                for (Critter* critter : Critter::getCritterList())
                    if (critter != child)
                        targets.emplace_back(critter);
                for (const kesh::WeakPtr<Critter>& target : targets)
                    if (target.get())
                        hit(*target.get(), 2);
                // Nothing in the arena raises the phase, so the even phases 0, 2 and 4 are moved
                // on to 1, 3 and 5 here. The odd ones are left for the battle itself to end. The
                // check runs only on the ticks with blows, so an even phase can last up to 15
                // ticks.
                const float phase = gamestate("boss_battle_state");
                if (phase == 0 || phase == 2 || phase == 4)
                    vorn::GameStateVar::set("boss_battle_state", phase + 1);
            }
            play();
        }
    }

    void leaveLevel() {
        // The critters go while the level still stands, then the graph goes. The three ticks give
        // work that was still scheduled a chance to run with both gone, which is where a stale
        // pointer would show.
        removeCritters();
        unloadLevel();
        play(3);
    }

    std::string arena;
    Critter* child = nullptr;
    Critter* boss = nullptr;
};

TEST_F(BattleLifecycleTest, EveryBattleLosesItsPlayerOrItsLevelAtAnyMomentCleanly) {
    for (const Battle& battle : kBattles) {
        // Ten battles, six moments and two endings make 120 runs. The moments are spread out so
        // that the break falls in different steps of a battle.
        for (float seconds : {0.3f, 2.0f, 5.0f, 9.0f, 14.0f, 22.0f}) {
            for (bool playerDies : {false, true}) {
                SCOPED_TRACE(std::string(battle.species) + " after " + std::to_string(seconds) + " s" +
                             (playerDies ? ", the player gone" : ""));
                begin(battle);
                // The run before may have left the phase as high as it got, so it is put back
                // before the first tick of the fight.
                vorn::GameStateVar::set("boss_battle_state", 0);
                fight(seconds);
                if (playerDies) {
                    // The simulation must let go of the player before she is destroyed, or it
                    // would keep a pointer to a critter that is gone. The three seconds after that
                    // make the missions run on without a player.
                    sim.activePlayer = nullptr;
                    child->destroyThing();
                    fight(3);
                }
                leaveLevel();
                // This takes in whatever the battle spawned on its own, not just the boss and the
                // child.
                EXPECT_TRUE(Critter::getCritterList().empty());
            }
        }
    }
}

TEST_F(BattleLifecycleTest, EverySavedBattleStateResumesCleanly) {
    for (int saved = 0; saved <= 6; ++saved) {
        SCOPED_TRACE("boss_battle_state " + std::to_string(saved));
        // The state is set before begin(), unlike in the test above, so that the mission finds it
        // when it starts. The even figures 0, 2 and 4 are moved on by the first tick of fight(): a
        // saved 2 is soon 3, while 6 stays as it is.
        vorn::GameStateVar::set("boss_battle_state", static_cast<float>(saved));
        begin(kBattles[0]);
        fight(6);
        leaveLevel();
    }
    // The range starts at -1 so that a figure below zero has to be coped with as well.
    for (int saved = -1; saved <= 20; ++saved) {
        SCOPED_TRACE("tkb_saved boss_state " + std::to_string(saved));
        vorn::GameStateVar::set("tkb_saved boss_state", static_cast<float>(saved));
        begin(kBattles[1]);
        fight(6);
        leaveLevel();
    }
    for (int saved = -1; saved <= 6; ++saved) {
        SCOPED_TRACE("gruskBattleState " + std::to_string(saved));
        vorn::GameStateVar::set("gruskBattleState", static_cast<float>(saved));
        begin(kBattles[std::size(kBattles) - 1]);
        fight(6);
        leaveLevel();
    }
}

// No fixture is used: the names must be registered without a world or a level having been set up.
TEST(BossRegistrations, EveryBossNameIsRegistered) {
    for (const char* mission :
         {"skellan_boss", "skellan_minion", "skellan_pirate_minion", "tkb_boss", "tkb_hallway", "mommy_spider",
          "dropping_spider", "dnq2_boss", "dnq1minion", "dnq2minion", "grusk_boss", "finale_r1_run", "finale_r1_pose",
          "finale_r1_scarper", "finale_r1_flash", "finale_r2_prop", "finale_r2_grusk", "finale_r2_prop_update"})
        EXPECT_NE(AIDispatch::findMissionFactory(mission), nullptr) << mission;
    // Apart from dunque_boss_state, these are specialAI values with "_message" added: "hook" in a
    // species needs "hook_message" here. Renaming one side without the other breaks the link.
    for (const char* handler : {"skellan_boss_message", "skellan_message", "skellan_pirate_message", "tkb_boss_message",
                                "hook_message", "mommy_spider_message", "spider_message", "dunquelle1_message",
                                "dunquelle2_message", "dunque_boss_state", "dnq1minion_message", "min_dnq2_message",
                                "grusk_wedding_boss_message", "finale_henchman_message", "finale_propguy_message"})
        EXPECT_NE(AIDispatch::findMessageMissionFactory(handler), nullptr) << handler;
}

}  // namespace
}  // namespace game
