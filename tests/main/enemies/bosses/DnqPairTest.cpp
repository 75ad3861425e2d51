/*
 * Plays the battle of two women who are led by a third critter, the controller, which owns the
 * count of hits and the stops they travel between. The tests spawn only the child and the
 * controller; the women come from the controller's mission once it has found its stops and both
 * species. They are reached through that mission, which is looked up anew each time because it
 * vanishes when the battle is over.
 */
#include "main/enemies/bosses/DnqPair.h"

#include "main/enemies/bosses/BossWorld.h"
#include "main/hud/HudCharacter.h"
#include "main/hud/InGameHUD.h"
#include "main/hud/MenuItemHUD.h"
#include "main/items/Projectile.h"
#include "main/items/ProjectileData.h"

namespace game {
namespace {

using kesh::Vec3f;
using WomanState = DNQ2BossAttackMission::State;

// The women have 100 hit points so that single blows cannot kill them: the battle is decided by
// the controller's ten hits, not by their health. The child and the controller are the only ones a
// test places itself.
constexpr char kSpecies[] = R"(
local function woman(handler)
    return {resourceName = "boss", specialAI = handler, baseCollisionRadius = 0.5, collisionAspectRatio = 1,
            anchorZ = -0.5, attackSpinRate = 720, hitPoints = 100}
end
species = {
    kid = {resourceName = "hench", baseCollisionRadius = 0.5, hitPoints = 6},
    dnq_control = {resourceName = "boss", baseCollisionRadius = 0.5, collisionAspectRatio = 1, anchorZ = -0.5,
                   detectDistance = 60, detectHalfAngle = 180, vulnerableTime = 1, pauseInMiddle = 0.2,
                   DNQ1AttackFX = "shots/fx_puff", DNQ2AttackFX = "shots/fx_cloud"},
    dunquelle1 = woman("dunquelle1"),
    dunquelle2 = woman("dunquelle2"),
})";

/// Eight stops round a ring of radius 6.
constexpr char kStops[] = R"(
    {"locator", "dnq_attackpos1", localPositionX = 6}, {"locator", "dnq_attackpos2", localPositionX = 4.24, localPositionY = 4.24},
    {"locator", "dnq_attackpos3", localPositionY = 6}, {"locator", "dnq_attackpos4", localPositionX = -4.24, localPositionY = 4.24},
    {"locator", "dnq_attackpos5", localPositionX = -6}, {"locator", "dnq_attackpos6", localPositionX = -4.24, localPositionY = -4.24},
    {"locator", "dnq_attackpos7", localPositionY = -6}, {"locator", "dnq_attackpos8", localPositionX = 4.24, localPositionY = -4.24})";

class DnqPairTest : public BossWorldTest {
protected:
    void SetUp() override {
        disc.load(R"(file:graph{name = "shots/fx_puff", {"transform", "root"}}
                     file:graph{name = "shots/fx_cloud", {"transform", "root"}})");
        lua.run(R"(projectiles = {["shots/fx_puff"] = {damage = 1}, ["shots/fx_cloud"] = {damage = 1}})");
        ProjectileData::init();
        // The flag is a global that the women's missions read, so one left set by an earlier test
        // would reach into the next.
        gbDNQBossBeenHit = false;
    }
    void TearDown() override { Projectile::cleanup(); }

    /// The child and the controller stand at `where`, out of the women's way.
    void begin(const char* speciesText = kSpecies, const char* stops = kStops, Vec3f where = {0, 0, 1}) {
        // Species and level must be in place before the controller spawns, because its mission
        // looks for both when it starts.
        defineSpecies(speciesText);
        loadLevel(stops);
        spawnChild(where);
        controller = &spawnWith("dnq_control", "dnq2_boss", where);
    }

    DNQControlAttackMission* battle() {
        return controller ? findMission<DNQControlAttackMission>(*controller.get()) : nullptr;
    }
    Critter* woman(int index) {
        // There is no woman before the battle has started, and none once the controller is gone;
        // both cases give null.
        DNQ2BossAttackMission* mission = battle() ? battle()->getWoman(index) : nullptr;
        return mission ? mission->getDispatch()->getCritter() : nullptr;
    }

    /// Hits the first gloating woman, if one gloats; which one it was, or -1.
    int hitAGloatingWoman() {
        // Woman 0 is asked first and the search ends with the first blow, so one call strikes one
        // woman at most, even if both gloat.
        for (int index : {0, 1}) {
            if (!battle())
                return -1;
            DNQ2BossAttackMission* mission = battle()->getWoman(index);
            if (mission && mission->getState() == WomanState::Gloat) {
                hit(*mission->getDispatch()->getCritter());
                return index;
            }
        }
        return -1;
    }

    kesh::WeakPtr<Critter> controller;
};

TEST_F(DnqPairTest, WithEightStopsTheWomenStartAtTheSecondAndTheSixthAndReachThemAtOnce) {
    begin();
    ASSERT_TRUE(
        playUntil([&] { return battle() && battle()->getState() == DNQControlAttackMission::State::Battle; }, 2));
    ASSERT_NE(woman(0), nullptr);
    ASSERT_NE(woman(1), nullptr);
    // Counted from zero, the start stops are 1 and 8 / 2 + 1 = 5, the second and the sixth. They
    // lie opposite each other on the ring.
    EXPECT_NEAR(woman(0)->getPosition().x, 4.24f, 0.01f);
    EXPECT_NEAR(woman(0)->getPosition().y, 4.24f, 0.01f);
    EXPECT_NEAR(woman(1)->getPosition().x, -4.24f, 0.01f);
    EXPECT_NEAR(woman(1)->getPosition().y, -4.24f, 0.01f);
    EXPECT_EQ(battle()->getBossHits(), 10);
    EXPECT_TRUE(battle()->getWoman(1)->getCoveringFireState());
    EXPECT_FALSE(battle()->getWoman(0)->getCoveringFireState());
    // The women are made at their first stops, so that journey has no length and two ticks are
    // enough to end it.
    play(2);
    // Each travelled to her own stop first, and stands there.
    EXPECT_NE(battle()->getWoman(0)->getState(), WomanState::Travel);
    EXPECT_NE(battle()->getWoman(1)->getState(), WomanState::Travel);
}

TEST_F(DnqPairTest, TheMeterFallsByOnePerHitInAGloatUntilBothAreDefeatedAndTheControllerGoesTwoSecondsLater) {
    make_Hud();
    init_Hud();
    HUD_Character& panel = *InGame_HUD::getGlobalInGameHUD()->getCharacter();
    begin();
    ASSERT_TRUE(
        playUntil([&] { return battle() && battle()->getState() == DNQControlAttackMission::State::Battle; }, 2));
    ASSERT_NE(panel.getBossMeter(), nullptr);
    EXPECT_STREQ(panel.bossMeterPath.data(), "menus/hud/fx_hud_boss_meter");
    EXPECT_EQ(panel.getBossMeter()->getMaximum(), 10);

    int hits = 0;
    bool spotlit = false;
    const kesh::WeakPtr<Critter> remains = controller;
    // The condition does the fighting: it strikes, plays on inside itself and answers true only
    // when the controller has gone. The limit of 200 seconds counts the outer ticks alone, not
    // those played within the condition.
    ASSERT_TRUE(playUntil(
        [&] {
            if (!battle())
                return true;
            // The lights need not be on at the end, so they are sampled on each tick, here and in
            // the inner wait, and one sighting is enough.
            spotlit = spotlit || gamestate("dnq_spotlights") != 0;
            // After the last hit the battle leaves this state but the controller stays for a
            // while. No more blows are struck then; the loop just waits for it to go.
            if (battle()->getState() != DNQControlAttackMission::State::Battle)
                return false;
            // The count is read before the blow, so that the wait below can look for exactly one
            // less.
            const int before = battle()->getBossHits();
            if (hitAGloatingWoman() < 0)
                return false;
            ++hits;
            // The handler's work runs in the tick after next; the reaction and recovery follow.
            EXPECT_TRUE(playUntil(
                [&] {
                    spotlit = spotlit || gamestate("dnq_spotlights") != 0;
                    return battle()->getBossHits() == before - 1;
                },
                5))
                << "hit " << hits;
            // The speed starts at 6 and gains 1 with each hit: 7 after the first, 16 after the
            // tenth.
            EXPECT_EQ(battle()->getMoveSpeed(), 6.0f + static_cast<float>(hits)) << "faster after every hit";
            // The meter is given one more tick to take over the new count.
            play();
            EXPECT_EQ(panel.getBossMeter()->getTarget(), static_cast<float>(before - 1));
            return false;
        },
        200));
    EXPECT_EQ(hits, 10);
    EXPECT_TRUE(spotlit) << "an exposed woman's stops are lit";
    EXPECT_FALSE(alive(remains)) << "the controller removes itself";
    EXPECT_EQ(panel.getBossMeter(), nullptr) << "and hides the meter";
    delete_Hud();
}

TEST_F(DnqPairTest, AHitOutsideTheGloatIsDroppedOnTheWomansNextTick) {
    begin();
    ASSERT_TRUE(
        playUntil([&] { return battle() && battle()->getState() == DNQControlAttackMission::State::Battle; }, 2));
    // Invulnerable outside her gloat, she does not even hear a small blow; a flag set by hand is cleared.
    gbDNQBossBeenHit = true;
    giBossType = 0;
    // The battle has only just begun, so neither woman gloats yet and the flag must be cleared
    // without costing a hit.
    play(2);
    EXPECT_FALSE(gbDNQBossBeenHit);
    EXPECT_EQ(battle()->getBossHits(), 10);
}

TEST_F(DnqPairTest, WithoutStopsOrWithoutASpeciesTheBattleDoesNotStart) {
    // The level has a locator, but none with a stop's name. The mission is there and keeps waiting
    // in Start, and no woman is made.
    begin(kSpecies, R"({"locator", "elsewhere"})");
    ASSERT_TRUE(playUntil([&] { return battle() != nullptr; }, 3));
    play(10);
    EXPECT_EQ(battle()->getState(), DNQControlAttackMission::State::Start);
    EXPECT_EQ(woman(0), nullptr);
    removeCritters();

    // Here the default stops are present and only dunquelle2 is missing, so the first woman can be
    // made and the second cannot. The two critters left are the child and the controller.
    begin(R"(species = {kid = {resourceName = "hench", baseCollisionRadius = 0.5},
                         dnq_control = {resourceName = "boss", baseCollisionRadius = 0.5, detectDistance = 60,
                                        detectHalfAngle = 180},
                         dunquelle1 = {resourceName = "boss", specialAI = "dunquelle1", baseCollisionRadius = 0.5}})");
    ASSERT_TRUE(playUntil([&] { return battle() != nullptr; }, 3));
    play(10);
    EXPECT_EQ(battle()->getState(), DNQControlAttackMission::State::Start);
    EXPECT_EQ(Critter::getCritterList().size(), 2u) << "the one woman made is taken away again";
}

TEST_F(DnqPairTest, WithThreeStopsTheStopsAreTakenRoundThoseFound) {
    // The straight way from the first stop to the third runs through the middle, so the child and
    // the controller stand at y = -8 instead.
    begin(kSpecies,
          R"({"locator", "dnq_attackpos1", localPositionX = 6}, {"locator", "dnq_attackpos2", localPositionY = 6},
                       {"locator", "dnq_attackpos3", localPositionX = -6})",
          {0, -8, 1});
    ASSERT_TRUE(
        playUntil([&] { return battle() && battle()->getState() == DNQControlAttackMission::State::Battle; }, 2));
    // Woman two's start stop, 3 / 2 + 1 = 2, is the third.
    EXPECT_NEAR(woman(1)->getPosition().x, -6, 0.01f);
    // One blow in each gloat, until the battle is won.
    EXPECT_TRUE(playUntil(
        [&] {
            // The ticks let the blow arrive before the condition looks again; otherwise the same
            // gloat would be struck a second time.
            if (hitAGloatingWoman() >= 0)
                play(3);
            return battle() == nullptr;
        },
        120));
}

}  // namespace
}  // namespace game
