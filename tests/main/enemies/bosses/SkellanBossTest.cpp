/*
 * Plays the skellan boss through three phases that he and the level pass back and forth in
 * boss_battle_state: the level writes 1, 3 and 5 to start a fight, he writes 2, 4 and 6 when one
 * is won. start() loads an arena, spawns the child and then the boss; reach() waits for a state
 * and strike() for a moment when a hit counts. Other tests cover the cap on frogs, his block, his
 * ground ring and an arena without teleport spots. TearDown() clears the variable, which would
 * otherwise start the next test in the middle of the battle.
 */
#include "main/enemies/bosses/SkellanBoss.h"

#include "elem/vorn/graph/EffectGraph.h"
#include "elem/vorn/resource/FindResource.h"
#include "main/critter/CritterAnim.h"
#include "main/critter/Species.h"
#include "main/enemies/bosses/BossWorld.h"
#include "main/hud/HudCharacter.h"
#include "main/hud/InGameHUD.h"
#include "main/hud/MenuItemHUD.h"
#include "main/items/Inhaler.h"

#include <algorithm>

namespace game {
namespace {

using kesh::Vec3f;
using Boss = AISkellanBossMission;

// With 9 hit points and blows of 2 his health runs 9, 7, 5, 3, 1, 0. The first phase ends at 5 and
// the second at 3.
constexpr char kSpecies[] = R"(species = {
    kid = {resourceName = "hench", baseCollisionRadius = 0.5, hitPoints = 6},
    skellan = {resourceName = "boss", specialAI = "skellan_boss", baseCollisionRadius = 0.5, collisionAspectRatio = 1,
               anchorZ = -0.5, hitPoints = 9, turnSpeed = 360, attackSpinRate = 360, bossTeleportTime = 1,
               bossStartupDelay = 1},
    frog = {resourceName = "boss", baseCollisionRadius = 0.3, collisionAspectRatio = 1, anchorZ = -0.3},
})";

/// Home in the middle, a spot and a frog generator on each side.
constexpr char kArena[] = R"(
    {"locator", "teleport0"},
    {"playerLocation", "teleport1", localPositionX = -8},
    {"playerLocation", "teleport2", localPositionX = 8},
    {"critterGenerator", "frog01", subject = "frog", enable = false, points = {{-8, 2, 0.3}}},
    {"critterGenerator", "frog02", subject = "frog", enable = false, points = {{8, 2, 0.3}}})";

class SkellanBossTest : public BossWorldTest {
protected:
    void SetUp() override { defineSpecies(kSpecies); }
    void TearDown() override { vorn::GameStateVar::set("boss_battle_state", 0); }

    // Any phase set before this call is one he finds on his first tick, as in a resumed battle.
    void start(const char* level = kArena) {
        loadLevel(level);
        spawnChild({0, 6, 1});
        boss = &spawnWith("skellan", "skellan_boss", {0, 0, 0.5f});
        remains = boss;
        play();
    }
    // The weak pointer is asked first, because boss is a raw pointer that dangles once he is
    // removed.
    Boss* mission() { return alive(remains) ? findMission<Boss>(*boss) : nullptr; }
    // -2 means that there is no mission, so a wait for a real state goes on until its time is up.
    int state() { return mission() ? mission()->getState() : -2; }
    // Returns at once if he is already in the state. Waiting for the same fight again therefore
    // counts on a hit having taken him out of it first.
    bool reach(int wanted, float seconds = 30) {
        return playUntil([&] { return state() == wanted; }, seconds);
    }
    /// Waits for the fight and its safe time to pass, then hits.
    void strike(int amount) {
        // Being in a fight state isn't enough: for three seconds after a hit he is invulnerable
        // and a blow would be lost.
        ASSERT_TRUE(playUntil([&] {
            const int now = state();
            return (now == Boss::kFight1 || now == Boss::kFight2 || now == Boss::kFight3) && !boss->invulnerable;
        }));
        hit(*boss, amount);
        play(2);
    }
    static int frogs() { return Species::byName("frog")->getLiveCritterCount(); }
    static void setPhase(float value) { vorn::GameStateVar::set("boss_battle_state", value); }

    Critter* boss = nullptr;
    kesh::WeakPtr<Critter> remains;
};

TEST_F(SkellanBossTest, TheThreePhasesRunInOrderAndTheLevelHearsEachOneWon) {
    make_Hud();
    init_Hud();
    HUD_Character& panel = *InGame_HUD::getGlobalInGameHUD()->getCharacter();
    const auto meter = [&] { return panel.getBossMeter(); };
    start();
    ASSERT_TRUE(reach(Boss::kWait1, 1));
    // Longer than his bossTeleportTime of 1 s, so the jump home is over.
    seconds(1.2f);
    EXPECT_NEAR(boss->getPosition().x, 0, 0.01f) << "at home after the teleport";
    EXPECT_NEAR(boss->getPosition().z, 0.5f, 0.01f);
    seconds(3);
    EXPECT_EQ(state(), Boss::kWait1) << "he waits for the level";

    setPhase(1);
    ASSERT_TRUE(reach(Boss::kFight1, 5));
    // Both spots are 8 from home and 10 from the child at (0, 6), so the distance can't decide
    // between them. Index 0 is teleport1, at x = -8.
    EXPECT_EQ(mission()->getTeleportIndex(), 0) << "the spots are alike far: the lower-numbered one";
    EXPECT_NEAR(boss->getPosition().x, -8, 0.01f);
    EXPECT_EQ(frogs(), 3);
    ASSERT_NE(meter(), nullptr) << "the meter shows while he fights";
    EXPECT_EQ(meter()->getMaximum(), 9);
    EXPECT_EQ(meter()->getTarget(), 9);

    strike(2);
    EXPECT_EQ(mission()->getShownHealth(), 7);
    EXPECT_EQ(meter()->getTarget(), 7);
    ASSERT_TRUE(reach(Boss::kFight1));
    EXPECT_EQ(frogs(), 6) << "another wave at 7/9 of his health";
    // Thrown without strike(), so that it falls inside the safe time.
    hit(*boss, 2);
    play(2);
    EXPECT_EQ(boss->getHealth(), 7) << "safe for three seconds after a hit";

    strike(2);
    ASSERT_TRUE(reach(Boss::kWait2));
    EXPECT_EQ(gamestate("boss_battle_state"), 2);
    EXPECT_EQ(frogs(), 0) << "the frogs go between phases";
    EXPECT_EQ(meter(), nullptr) << "and so does the meter";

    setPhase(3);
    ASSERT_TRUE(reach(Boss::kFight2));
    // The opening waves grow with the phase: 3, 4 and 5 frogs. The frogs of the phase before are
    // gone by then, so the count is that of the new wave.
    EXPECT_EQ(frogs(), 4);
    strike(2);
    ASSERT_TRUE(reach(Boss::kWait3));
    EXPECT_EQ(gamestate("boss_battle_state"), 4);

    setPhase(5);
    ASSERT_TRUE(reach(Boss::kFight3));
    EXPECT_EQ(frogs(), 5);
    strike(2);
    ASSERT_TRUE(reach(Boss::kFight3));
    // Takes 2 from the 1 he has left; the health shown stops at 0.
    strike(2);
    EXPECT_EQ(state(), Boss::kDefeated);
    EXPECT_EQ(mission()->getShownHealth(), 0);
    ASSERT_TRUE(playUntil([&] { return !alive(remains); }));
    EXPECT_EQ(gamestate("boss_battle_state"), 6);
    EXPECT_EQ(skellanBossCritter, nullptr);
    EXPECT_EQ(meter(), nullptr);
    delete_Hud();
}

TEST_F(SkellanBossTest, AResumedFirstPhaseStartsAtItsFrogsAndKeepsOneCombatThread) {
    // Set before start(), so he skips the wait for the level.
    setPhase(1);
    start();
    ASSERT_TRUE(reach(Boss::kFight1, 5));
    EXPECT_EQ(frogs(), 3);
    // If the entry code ran on each tick, the threads it starts would pile up during these two
    // seconds.
    const int threads = threadCount(*boss);
    seconds(2);
    EXPECT_EQ(state(), Boss::kFight1);
    EXPECT_EQ(threadCount(*boss), threads) << "the fight's entry runs once";
}

TEST_F(SkellanBossTest, AWaveNeverTakesTheFrogsPastTheCap) {
    start();
    setPhase(1);
    ASSERT_TRUE(reach(Boss::kFight1, 8));
    ASSERT_EQ(frogs(), 3);
    // Adds four frogs by hand from the pen he isn't using, which makes 3 + 4 = 7. The cap is on
    // the live count of the whole species, so these count too.
    auto& otherPen = dynamic_cast<CritterGeneratorNode&>(*sim.getNodeByName("frog02"));
    for (int i = 0; i < 4; ++i)
        otherPen.emit();
    mission()->spawnFrogs(3);
    EXPECT_EQ(frogs(), 8) << "one more of the five, to the cap of eight";
    // At the cap a wave adds nothing at all.
    mission()->spawnFrogs(2);
    EXPECT_EQ(frogs(), 8);
}

TEST_F(SkellanBossTest, AShotAtTheWaitingBossIsBlocked) {
    start();
    ASSERT_TRUE(reach(Boss::kWait1, 1));
    seconds(2);
    // The warning is sent straight to him and no shot is fired, so the block must come from the
    // message alone.
    boss->onMessage(vorn::Message(Inhaler::kShotWarning));
    play(2);
    EXPECT_TRUE(boss->blocking);
    const int anim = boss->getAnimId();
    // Either of the two block animations will do.
    EXPECT_TRUE(anim == critteranim::find("block_1") || anim == critteranim::find("block_2"));
}

TEST_F(SkellanBossTest, AClosePlayerGetsTheGroundRingOnceAndThenOnlyEveryFourSeconds) {
    disc.load(R"(file:graph{name = "characters/skellan/fx/fx_ring_damage", {"transform", "root"}})");
    const auto* ring = vorn::findResource<plim::NodeGraphResource>("characters/skellan/fx/fx_ring_damage");
    const auto rings = [&] {
        // Stopped graphs may still be in the list, so just the running rings are counted.
        return std::ranges::count_if(sim.effectGraphs, [&](const vorn::EffectGraph* graph) {
            return graph->getResource() == ring && !graph->isStopped();
        });
    };
    start();
    setPhase(1);
    ASSERT_TRUE(reach(Boss::kFight1, 8));
    seconds(0.5f);  // the turn to the player and the first blast, if any, from afar
    Critter* child = dynamic_cast<Critter*>(sim.activePlayer);
    ASSERT_NE(child, nullptr);
    // Two units away is close enough for the ring. The added 0.5 brings the child to z = 1, the
    // height at which he was spawned.
    child->warp(boss->getPosition() + Vec3f{2, 0, 0.5f}, child->getOrient(), nullptr);
    const int slam = critteranim::findOrAdd("attack_2");
    ASSERT_TRUE(playUntil([&] { return boss->getAnimId() == slam; }, 1));
    // His position is the middle of his body, so its z radius is taken off to find the floor.
    const Vec3f ground = boss->getPosition() - Vec3f{0, 0, boss->bodyZRadius()};
    EXPECT_EQ(rings(), 0) << "the damage point is the end of the slam";
    ASSERT_TRUE(playUntil([&] { return rings() == 1; }, 0.6f));
    EXPECT_NEAR((sim.effectGraphs.back()->getEffectOrigin().translation() - ground).length(), 0, 0.05f)
        << "on the ground under him";
    ASSERT_TRUE(playUntil([&] { return boss->getAnimId() == critteranim::findOrAdd("idle_2"); }, 1));
    // The two waits bracket the four seconds: no slam in the first 3.0 s of idling, and one before
    // 4.5 s.
    EXPECT_FALSE(playUntil([&] { return boss->getAnimId() == slam; }, 3.0f)) << "the ring's four seconds";
    EXPECT_TRUE(playUntil([&] { return boss->getAnimId() == slam; }, 1.5f));
}

TEST_F(SkellanBossTest, WithoutSpotsHeTeleportsInPlace) {
    // The level has neither teleport spots nor frog generators. He must still pass through his
    // teleport state into the fight, with no frogs and at x = 0, and again after a hit.
    start(R"({"locator", "elsewhere"})");
    setPhase(1);
    ASSERT_TRUE(reach(Boss::kFight1, 8));
    EXPECT_NEAR(boss->getPosition().x, 0, 0.01f);
    EXPECT_EQ(frogs(), 0);
    strike(2);
    ASSERT_TRUE(reach(Boss::kFight1));
    EXPECT_NEAR(boss->getPosition().x, 0, 0.01f);
}

}  // namespace
}  // namespace game
