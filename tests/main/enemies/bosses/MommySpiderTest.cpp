/*
 * Wakes the spider boss with a hit and follows her cycle: a volley of spits, a taunt in which she
 * can be hurt, then a wait on the wall until her brood is dead. The tests step through it with
 * spitsUntilVulnerable(), a hit, and blows on what brood() returns. Progress shows in her
 * mission's state, in the spiderBoss game variables, in the boss meter and in the global count
 * giNumSpidersActive. SetUp() marks the tutorial as done, since without that she stops after
 * landing until a script moves her on.
 */
#include "main/enemies/bosses/MommySpider.h"

#include "main/critter/Species.h"
#include "main/enemies/DroppingSpider.h"
#include "main/enemies/bosses/BossWorld.h"
#include "main/hud/HudCharacter.h"
#include "main/hud/InGameHUD.h"
#include "main/hud/MenuItemHUD.h"
#include "main/items/Projectile.h"
#include "main/items/ProjectileData.h"

#include <vector>

namespace game {
namespace {

using kesh::Vec3f;
using State = MommySpiderAttackMission::State;

// Her hitPoints of 10 don't decide the fight: "mommy" falls to three hits, and "mommy4" raises
// that number to four through numHitsToKill.
constexpr char kSpecies[] = R"(species = {
    kid = {resourceName = "hench", baseCollisionRadius = 0.5, hitPoints = 6},
    mommy = {resourceName = "boss", specialAI = "mommy_spider", baseCollisionRadius = 0.5, collisionAspectRatio = 1,
             anchorZ = -0.5, attackSpinRate = 720, detectDistance = 30, hitPoints = 10, attackFX = "shots/fx_spit"},
    mommy4 = {resourceName = "boss", specialAI = "mommy_spider", baseCollisionRadius = 0.5, collisionAspectRatio = 1,
              anchorZ = -0.5, attackSpinRate = 720, detectDistance = 30, hitPoints = 10, numHitsToKill = 4},
})";
// Kept apart from kSpecies so that wake() can leave the brood's species undefined.
constexpr char kSpiders[] =
    R"(species.spider = {resourceName = "boss", specialAI = "spider", baseCollisionRadius = 0.3, collisionAspectRatio = 1,
              anchorZ = -0.3, attackSpinRate = 360, detectDistance = 50, hitPoints = 1})";

class MommySpiderTest : public BossWorldTest {
protected:
    void SetUp() override {
        // The graph, the projectiles entry and attackFX in kSpecies share one name, which ties her
        // spit to its effect and damage. The Lua table is filled before ProjectileData::init()
        // runs.
        disc.load(R"(file:graph{name = "shots/fx_spit", {"transform", "root"}})");
        lua.run(R"(projectiles = {["shots/fx_spit"] = {damage = 1}})");
        ProjectileData::init();
        vorn::GameStateVar::set("spiderBossDoneTutorial", 1);
    }
    void TearDown() override {
        Projectile::cleanup();
        vorn::GameStateVar::set("spiderBossDoneTutorial", 0);
    }

    MommySpiderAttackMission* mission() { return findMission<MommySpiderAttackMission>(*boss); }
    // Asleep also stands for having no mission, so the state can be polled at any time while she
    // exists.
    State state() { return mission() ? mission()->getState() : State::Asleep; }

    void wake(const char* species, bool withBrood = true) {
        defineSpecies(std::string(kSpecies) + (withBrood ? kSpiders : ""));
        spawnChild({0, 9, 1});
        boss = &spawnWith(species, "mommy_spider", {0, 0, 4});
        ASSERT_TRUE(playUntil([&] { return mission() != nullptr; }, 2));
        play(2);
        // This hit wakes her and costs her nothing: the meter still asks for three hits
        // afterwards.
        hit(*boss);
        play(2);
    }

    /// Plays into her taunt and counts the spits of the volley on the way.
    int spitsUntilVulnerable() {
        int spits = 0;
        // Counts entries into Spitting, not ticks spent in it. A spit already under way at the
        // call is taken as the starting state and isn't counted.
        State last = state();
        playUntil([&] {
            if (state() == State::Spitting && last != State::Spitting)
                ++spits;
            // A running maximum over all calls in a test, since nothing sets it back.
            mostInFlight = std::max(mostInFlight, Projectile::liveCount());
            last = state();
            return last == State::Vulnerable;
        });
        // One more tick, so that callers find her taunt under way when they read targetable or
        // strike.
        play();
        return spits;
    }

    std::vector<Critter*> brood() {
        std::vector<Critter*> spiders;
        // Spiders at no health are skipped, as a dead one may still be in the list. The result is
        // a separate vector, so callers can strike its members without walking the live critter
        // list.
        for (Critter* critter : Critter::getCritterList())
            if (critter->getSpecies().name == "spider" && critter->getHealth() > 0)
                spiders.push_back(critter);
        return spiders;
    }

    Critter* boss = nullptr;
    int mostInFlight = 0;  ///< of her spits
};

TEST_F(MommySpiderTest, EachHitBringsALargerBroodAndLongerVolleysUntilTheLastDefeatsHer) {
    make_Hud();
    init_Hud();
    HUD_Character& panel = *InGame_HUD::getGlobalInGameHUD()->getCharacter();
    const auto meter = [&] { return panel.getBossMeter(); };
    wake("mommy");
    ASSERT_NE(meter(), nullptr) << "the meter comes with her waking";
    EXPECT_STREQ(panel.bossMeterPath.data(), "menus/hud/fx_hud_boss_meter");
    EXPECT_EQ(meter()->getMaximum(), 3);
    EXPECT_EQ(meter()->getTarget(), 3);
    EXPECT_EQ(state(), State::Waking);
    EXPECT_EQ(gamestate("spiderBossState"), 1);
    EXPECT_EQ(gamestate("spiderBossInProgress"), 1);

    // One spit more after each hit. There are two broods for three volleys because the third hit
    // ends the fight before another brood comes.
    const int expectedSpits[] = {3, 4, 5};
    const std::size_t expectedBrood[] = {4, 5};
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        EXPECT_EQ(spitsUntilVulnerable(), expectedSpits[cycle]);
        EXPECT_TRUE(boss->targetable) << "she can be hit while she taunts";
        if (cycle == 0) {
            // With the tutorial done she gets to 3 without the script, which has to set that value
            // in the tutorial test below.
            EXPECT_EQ(gamestate("spiderBossState"), 3);
            EXPECT_GT(mostInFlight, 0) << "the spit flies";
        }
        hit(*boss);
        play(2);
        EXPECT_EQ(meter()->getTarget(), 2 - cycle) << "the hits still needed";
        if (cycle == 2)
            break;
        ASSERT_EQ(state(), State::Hurt);
        ASSERT_TRUE(playUntilState<MommySpiderAttackMission>(*boss, State::OnWall));
        std::vector<Critter*> spiders = brood();
        EXPECT_EQ(spiders.size(), expectedBrood[cycle]);
        EXPECT_EQ(giNumSpidersActive, static_cast<int>(expectedBrood[cycle]));
        // Long enough to show that the living brood holds her there; once it is dead she must come
        // down within 5 s.
        seconds(3);
        EXPECT_EQ(state(), State::OnWall) << "she waits while her brood lives";
        for (Critter* spider : spiders)
            hit(*spider);
        ASSERT_TRUE(playUntilState<MommySpiderAttackMission>(*boss, State::ClimbingDown, 5));
        EXPECT_EQ(giNumSpidersActive, 0);
        EXPECT_TRUE(brood().empty());
    }
    EXPECT_EQ(state(), State::Defeated);
    EXPECT_EQ(gamestate("spiderBossInProgress"), 2);
    // Taken while she still exists; the raw boss pointer can't tell whether she has been removed.
    kesh::WeakPtr<Critter> remains(boss);
    // Two ticks have passed since the hit, so this ends near 2.97 s, and the 0.2 s below carries
    // it past three.
    seconds(2.9f);
    EXPECT_TRUE(alive(remains));
    EXPECT_NE(meter(), nullptr);
    seconds(0.2f);
    EXPECT_FALSE(alive(remains)) << "removed three seconds after the last hit";
    EXPECT_EQ(meter(), nullptr) << "and the meter with her";
    delete_Hud();
}

TEST_F(MommySpiderTest, HitsOutsideHerTauntAreIgnoredAndTheMaximaHold) {
    // Needs four hits, so she survives the third and the growth can be seen to stop. Her volley
    // goes 3, 4, 5 and stays at 5 where another step would give 6, and one of the four hits is
    // left.
    wake("mommy4");
    ASSERT_TRUE(playUntilState<MommySpiderAttackMission>(*boss, State::BeforeSpit));
    hit(*boss);
    play(2);
    EXPECT_EQ(mission()->getHitsLeft(), 4) << "a hit before the taunt";
    for (int cycle = 0; cycle < 3; ++cycle) {
        spitsUntilVulnerable();
        hit(*boss);
        ASSERT_TRUE(playUntilState<MommySpiderAttackMission>(*boss, State::OnWall));
        for (Critter* spider : brood())
            hit(*spider);
        ASSERT_TRUE(playUntilState<MommySpiderAttackMission>(*boss, State::ClimbingDown, 5));
    }
    EXPECT_EQ(mission()->getBroodSize(), 5);
    EXPECT_EQ(mission()->getVolleySize(), 5);
    EXPECT_EQ(mission()->getHitsLeft(), 1);
}

TEST_F(MommySpiderTest, WithoutTheTutorialDoneSheWaitsForTheScriptAfterLanding) {
    // Undoes the value from SetUp(), and must come before wake() so that she lands with the
    // tutorial still open.
    vorn::GameStateVar::set("spiderBossDoneTutorial", 0);
    wake("mommy");
    ASSERT_TRUE(playUntilState<MommySpiderAttackMission>(*boss, State::WalkingIn));
    EXPECT_EQ(gamestate("spiderBossState"), 2);
    const Vec3f landed = boss->getPosition();
    seconds(3);
    EXPECT_EQ(state(), State::WalkingIn);
    EXPECT_EQ(boss->getPosition(), landed);
    // Plays the script's part: 3 is the value that lets her walk on.
    vorn::GameStateVar::set("spiderBossState", 3);
    ASSERT_TRUE(playUntilState<MommySpiderAttackMission>(*boss, State::BeforeSpit, 2));
    // 0.5 s * 2 = 1 unit along y. The tolerance leaves room for about a tick of walking, some 0.07
    // units.
    EXPECT_NEAR(boss->getPosition().y - landed.y, 1.0f, 0.1f) << "half a second's walk at 2 a second";
}

TEST_F(MommySpiderTest, ABroodOfAMissingSpeciesCountsNoSpiders) {
    // The spider species stays undefined, so no brood can be spawned. Had the count been raised
    // all the same, she would wait on the wall for spiders that can't die.
    wake("mommy", false);
    spitsUntilVulnerable();
    hit(*boss);
    ASSERT_TRUE(playUntilState<MommySpiderAttackMission>(*boss, State::OnWall));
    EXPECT_EQ(giNumSpidersActive, 0);
    play();
    EXPECT_EQ(state(), State::ClimbingDown) << "with no brood she comes down again at once";
}

}  // namespace
}  // namespace game
