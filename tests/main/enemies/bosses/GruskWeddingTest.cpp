/*
 * Drives the wedding boss through the game variable gruskBattleState and checks his wave odds, his
 * hiding places and the damage he takes. A test calls begin() with a battle state, which spawns
 * him, then reads his mission through a weak pointer that turns null when he is gone. The variable
 * outlives the critter, so TearDown() puts it back to 0 for the next test.
 */
#include "main/enemies/bosses/GruskWedding.h"

#include "main/enemies/bosses/BossWorld.h"
#include "main/hud/HudCharacter.h"
#include "main/hud/InGameHUD.h"
#include "main/hud/MenuItemHUD.h"

namespace game {
namespace {

using State = AIGruskBossMission::State;

// The five locator sets all name the same pair, left1 and left2, so he lands at x = -4 or x = 4
// whichever set the battle state picks.
constexpr char kSpecies[] = R"(species = {
    kid = {resourceName = "hench", baseCollisionRadius = 0.5, hitPoints = 6},
    grusk = {resourceName = "boss", specialAI = "grusk_wedding_boss", baseCollisionRadius = 0.5,
             collisionAspectRatio = 1, anchorZ = -0.5, hitPoints = 9, waitInvisibleTime = 0.5,
             bossLocatorPrefix1 = "left", prefix1SetSize = 2, bossLocatorPrefix2 = "left", prefix2SetSize = 2,
             bossLocatorPrefix3 = "left", prefix3SetSize = 2, bossLocatorPrefix4 = "left", prefix4SetSize = 2,
             bossLocatorPrefix5 = "left", prefix5SetSize = 2},
})";

class GruskWeddingTest : public BossWorldTest {
protected:
    void SetUp() override {
        defineSpecies(kSpecies);
        loadLevel(R"({"locator", "left1", localPositionX = -4}, {"locator", "left2", localPositionX = 4})");
        spawnChild({0, 8, 1});
    }
    void TearDown() override { vorn::GameStateVar::set("gruskBattleState", 0); }

    void begin(float battleState) {
        // Written before the spawn, so that his mission finds the wanted state from its first
        // tick.
        vorn::GameStateVar::set("gruskBattleState", battleState);
        boss = &spawnWith("grusk", "grusk_boss", {0, 0, 0.5f});
        play(2);
    }
    AIGruskBossMission* mission() { return boss ? findMission<AIGruskBossMission>(*boss.get()) : nullptr; }

    kesh::WeakPtr<Critter> boss;
};

TEST_F(GruskWeddingTest, TheWaveChanceAndLengthFollowTheBattleState) {
    struct Case {
        float battleState, wave, waveTime;
    };
    // The wave time falls by 0.6 s a state: 4 - 0.6 * 2 = 2.8, and 4 - 0.6 * 5 = 1.0. The chance
    // follows no such line. Each round removes its boss, so the next begin() starts with a new
    // one.
    for (const Case& c : {Case{0, 1.0f, 4.0f}, Case{1, 0.2f, 3.4f}, Case{2, 0.15f, 2.8f}, Case{5, 0.12f, 1.0f}}) {
        SCOPED_TRACE(c.battleState);
        begin(c.battleState);
        ASSERT_NE(mission(), nullptr);
        EXPECT_NEAR(mission()->waveChance(), c.wave, 1e-6f);
        EXPECT_NEAR(mission()->calcWaveTime(), c.waveTime, 1e-6f);
        removeCritters();
    }
}

TEST_F(GruskWeddingTest, HeHidesAndShowsAgainAtALocatorOfHisSet) {
    begin(0);
    EXPECT_EQ(boss->alpha, 0) << "invisible while he moves";
    // Just past his waitInvisibleTime of 0.5 s.
    seconds(0.6f);
    EXPECT_EQ(boss->alpha, 1);
    // Either locator passes. He was spawned at x = 0, so a distance of 4 shows that he moved.
    EXPECT_NEAR(std::abs(boss->getPosition().x), 4, 0.01f);
}

TEST_F(GruskWeddingTest, EveryThirdHitTakenInAWaveAdvancesTheBattleAndTheMeterShowsHisHealth) {
    make_Hud();
    init_Hud();
    HUD_Character& panel = *InGame_HUD::getGlobalInGameHUD()->getCharacter();
    const auto meter = [&] { return panel.getBossMeter(); };
    begin(0);
    ASSERT_NE(meter(), nullptr) << "the meter shows from the start";
    EXPECT_STREQ(panel.bossMeterPath.data(), "menus/hud/fx_hud_boss_meter");
    EXPECT_EQ(meter()->getMaximum(), 9);
    EXPECT_EQ(meter()->getTarget(), 9);
    int hits = 0;
    // Indexed by the hits already counted: the third, sixth and ninth blows, at indices 2, 5 and
    // 8, are the ones that raise the state.
    const float expected[] = {0, 0, 1, 1, 1, 2, 2, 2, 3};
    ASSERT_TRUE(playUntil(
        [&] {
            // Only a waving Grusk can be hurt: a blow at any other time is dropped.
            if (boss->invulnerable || !boss->targetable) {
                // Struck on purpose while protected. Were such a blow to count, the health check
                // after the next real hit would fail: with hits = 2 it must read exactly 6.
                hit(*boss.get());
                return false;
            }
            hit(*boss.get());
            play(3);
            EXPECT_EQ(boss->getHealth(), 8 - hits);
            EXPECT_EQ(meter()->getTarget(), 8 - hits);
            EXPECT_EQ(gamestate("gruskBattleState"), expected[hits]) << "after hit " << hits + 1;
            EXPECT_TRUE(boss->invulnerable) << "he ducks, protected";
            ++hits;
            return hits == 9;
        },
        600));
    EXPECT_EQ(mission()->getBattleState(), 3);
    removeCritters();
    EXPECT_EQ(meter(), nullptr) << "the meter goes with him";
    delete_Hud();
}

}  // namespace
}  // namespace game
