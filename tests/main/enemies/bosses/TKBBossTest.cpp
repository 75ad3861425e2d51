/*
 * Plays the boss battle in small levels written as Lua text and checks it through the mission's
 * state and numbers, the HUD's boss meter and game state variables. SetUp() prepares graphs,
 * projectile data and species, then start() loads a level, places the child and the boss and plays
 * on briefly. From there watchUntil() and reach() run the simulation to a wanted state, where the
 * tests hit him or read results. The mission is looked up at each use, since it is gone once the
 * battle ends.
 */
#include "main/enemies/bosses/TKBBoss.h"

#include "main/enemies/bosses/BossWorld.h"
#include "main/framework/Globals.h"
#include "main/hud/HudCharacter.h"
#include "main/hud/InGameHUD.h"
#include "main/hud/MenuItemHUD.h"
#include "main/items/Projectile.h"
#include "main/items/ProjectileData.h"

#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

using kesh::Vec3f;

constexpr char kSpecies[] = R"(species = {
    kid = {resourceName = "hench", baseCollisionRadius = 0.5, hitPoints = 6},
    tkb = {resourceName = "boss", specialAI = "tkb_boss", baseCollisionRadius = 0.5, collisionAspectRatio = 1,
           anchorZ = -0.5, hitPoints = 3, numTeleports = 4, barrelDropRows = 2, barrelDropCols = 2,
           barrelDropCount = 3},
    two = {resourceName = "boss", specialAI = "tkb_boss", baseCollisionRadius = 0.5, collisionAspectRatio = 1,
           anchorZ = -0.5, hitPoints = 3, numTeleports = 1},
})";

/// Four doors at the corners of a square 12 wide, the hiding place south of it and a grid of drop nodes 4 wide.
constexpr char kArena[] = R"(
    {"playerLocation", "tkb_boss1", localPositionX = -6, localPositionY = -6},
    {"playerLocation", "tkb_boss2", localPositionX = 6, localPositionY = -6},
    {"playerLocation", "tkb_boss3", localPositionX = 6, localPositionY = 6},
    {"playerLocation", "tkb_boss4", localPositionX = -6, localPositionY = 6},
    {"locator", "safe_spot", localPositionY = -20},
    {"effect", "fxTKBBossFallingBarrel1", effect = "fx_falling_barrel", localPositionX = -2, localPositionY = -2},
    {"effect", "fxTKBBossFallingBarrel2", effect = "fx_falling_barrel", localPositionX = 2, localPositionY = -2},
    {"effect", "fxTKBBossFallingBarrel3", effect = "fx_falling_barrel", localPositionX = -2, localPositionY = 2},
    {"effect", "fxTKBBossFallingBarrel4", effect = "fx_falling_barrel", localPositionX = 2, localPositionY = 2})";

class TKBBossTest : public BossWorldTest {
protected:
    void SetUp() override {
        disc.load(R"(file:graph{name = "characters/tkb_boss/fx_barrel", {"transform", "root"}}
                     file:graph{name = "fx_falling_barrel", {"transform", "root"}})");
        lua.run(R"(projectiles = {["characters/tkb_boss/fx_barrel"] = {damage = 1}})");
        ProjectileData::init();
        defineSpecies(kSpecies);
        globals.setGroupHealth(globals.maxGroupHealth);
    }
    void TearDown() override {
        Projectile::cleanup();
        // Two of the tests stop in mid-battle; setting the variable back to 0 keeps their progress
        // out of the next test.
        vorn::GameStateVar::set("tkb_saved boss_state", 0);
    }

    // The boss starts at y = -20, which in kArena is the hiding place. The closing play() matters,
    // as the first test reads mission() without a null check right after this.
    void start(const char* species, const std::string& level, const Vec3f& child) {
        loadLevel(level);
        player = &spawnChild(child);
        boss = &spawnWith(species, "tkb_boss", {0, -20, 0.5f});
        play();
    }
    TKBBossMission* mission() { return findMission<TKBBossMission>(*boss); }
    // -2 stands for no mission, so the state can be asked for even after the battle has ended.
    int state() { return mission() ? mission()->getState() : -2; }
    bool reach(int wanted, float seconds = 30) { return playUntilState<TKBBossMission>(*boss, wanted, seconds); }

    /// The doors that the wave throws from, and the drop nodes that let a barrel fall, up to `until`.
    void watchUntil(int until, std::vector<int>* doors, std::vector<int>* drops = nullptr) {
        // Starting from the present state means that only an entry into the throw counts: a throw
        // lasting many checks adds one door, and one already under way adds none.
        int last = state();
        playUntil([&] {
            if (state() == TKBBossMission::kThrowFromDoor && last != TKBBossMission::kThrowFromDoor)
                doors->push_back(mission()->getDoorIndex());
            // Unlike a door, a node is added at every check that finds its attribute above 0, so
            // one drop must raise it for a single check to be counted once. Without a list the
            // nodes are not looked up, which lets levels without them use this method.
            for (int i = 1; drops && i <= 4; ++i)
                if (node("fxTKBBossFallingBarrel" + std::to_string(i)).attr(4) > 0)
                    drops->push_back(i);
            last = state();
            return last == until;
        });
    }
    vorn::Node& node(const std::string& name) { return *sim.getNodeByName(name.c_str()); }

    Critter* player = nullptr;
    Critter* boss = nullptr;
};

TEST_F(TKBBossTest, TheBattleDropsBarrelsThrowsWavesAwayFromThePlayerAndEndsAtTheThirdHit) {
    make_Hud();
    init_Hud();
    HUD_Character& panel = *InGame_HUD::getGlobalInGameHUD()->getCharacter();
    // The child stands about 1.4 from the door at (6, 6), which has index 2, and about 11 from the
    // next nearest ones. Of the drop nodes, number 4 at (2, 2) is closest to her.
    start("tkb", kArena, {5, 5, 1});
    EXPECT_EQ(TKBBossMission::stateName(mission()->getState()), std::string("kGoOffscreen"));
    ASSERT_NE(panel.getBossMeter(), nullptr);
    EXPECT_EQ(panel.getBossMeter()->getTarget(), 3);

    std::vector<int> doors, drops;
    watchUntil(TKBBossMission::kStartWave, &doors, &drops);
    ASSERT_EQ(drops.size(), 3u);
    EXPECT_NE(drops[0], 4) << "never first on the cell nearest the player";
    for (std::size_t i = 1; i < drops.size(); ++i)
        EXPECT_NE(drops[i], drops[i - 1]);
    hit(*boss);
    play(2);
    EXPECT_EQ(boss->getHealth(), 3) << "no damage while he hides";

    watchUntil(TKBBossMission::kGloat, &doors);
    EXPECT_EQ(doors.size(), 4u) << "the first wave";
    EXPECT_EQ(std::set<int>(doors.begin(), doors.end()).count(2), 0u) << "never the door by the player";
    EXPECT_EQ(Projectile::liveCount() > 0, true);

    play();
    // Door indexes count from 0 and the variables from 1, so index 0 goes with trap_doors1.
    EXPECT_EQ(gamestate(("trap_doors" + std::to_string(mission()->getDoorIndex() + 1)).c_str()), 1)
        << "his door is open";
    // A hit during the gloat does count: health goes from 3 to 2, and the next round grows from 3
    // drops to 4 and from 4 throws to 5.
    hit(*boss);
    play(2);
    EXPECT_EQ(mission()->getShownHealth(), 2);
    EXPECT_EQ(panel.getBossMeter()->getTarget(), 2);
    EXPECT_EQ(mission()->getWaveSize(), 5);
    EXPECT_EQ(mission()->getDropCount(), 4);
    EXPECT_FLOAT_EQ(mission()->getBarrelSpeed(), 13);
    ASSERT_TRUE(reach(TKBBossMission::kDropBarrels, 5));

    // The critter is removed some time after its defeat, so the weak pointer is taken while he
    // lives and asked at the end instead of the raw one.
    kesh::WeakPtr<Critter> remains(boss);
    for (int health : {1, 0}) {
        ASSERT_TRUE(reach(TKBBossMission::kGloat));
        play();
        hit(*boss);
        play(2);
        EXPECT_EQ(boss->getHealth(), health);
    }
    EXPECT_EQ(mission(), nullptr) << "the battle is over";
    EXPECT_EQ(panel.getBossMeter(), nullptr);
    EXPECT_EQ(gamestate("tkb_saved boss_state"), 0);
    seconds(5);
    EXPECT_FALSE(alive(remains));
    delete_Hud();
}

TEST_F(TKBBossTest, APlayerNearEveryDoorStillGetsAThrowFromTheFarthest) {
    // Each door is 1.5 away on both axes, so all four lie about 2.1 from the child and none is
    // farther than another.
    start("tkb", R"({"playerLocation", "tkb_boss1", localPositionX = -1.5, localPositionY = -1.5},
                    {"playerLocation", "tkb_boss2", localPositionX = 1.5, localPositionY = -1.5},
                    {"playerLocation", "tkb_boss3", localPositionX = 1.5, localPositionY = 1.5},
                    {"playerLocation", "tkb_boss4", localPositionX = -1.5, localPositionY = 1.5},
                    {"locator", "safe_spot", localPositionY = -20})",
          {0, 0, 1});
    std::vector<int> doors;
    watchUntil(TKBBossMission::kChooseGloatDoor, &doors);
    EXPECT_EQ(doors, (std::vector<int>{0, 0, 0, 0})) << "all alike far: the first, after one round of the others";
}

TEST_F(TKBBossTest, FewerDoorsThanFourAreTakenInTurnAndNoDoorsLeaveHimWaiting) {
    start("two", R"({"playerLocation", "tkb_boss1", localPositionX = -6}, {"locator", "safe_spot"})", {6, 0, 1});
    std::vector<int> doors;
    watchUntil(TKBBossMission::kGloat, &doors);
    EXPECT_EQ(doors, (std::vector<int>{0, 0, 0, 0})) << "the one door, though the player comes near it";

    unloadLevel();
    start("two", R"({"locator", "safe_spot"})", {6, 0, 1});
    Critter* doorless = boss;
    // With no door to go to, the mission must still be in its first state after three seconds.
    seconds(3);
    EXPECT_EQ(findMission<TKBBossMission>(*doorless)->getState(), TKBBossMission::kFirstInit);
}

}  // namespace
}  // namespace game
