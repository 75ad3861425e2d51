/*
 * Fights each of the two minions with single blows and follows her through gloats, hit reactions
 * and runs. The tests wait for a state, strike, and give the blow a few ticks to arrive before
 * they look at health, meter or state. The mission is looked up afresh for every question, because
 * it goes away together with the minion.
 */
#include "main/enemies/bosses/DnqMinions.h"

#include "main/enemies/bosses/BossWorld.h"
#include "main/hud/HudCharacter.h"
#include "main/hud/InGameHUD.h"
#include "main/hud/MenuItemHUD.h"
#include "main/items/Projectile.h"
#include "main/items/ProjectileData.h"

namespace game {
namespace {

using kesh::Vec3f;
using State = DNQMinionAttackMission::State;

// hitPoints is 1 here, yet the first test finds a health of 6: the battle sets its own figure. The
// recoveryTime of 1 is part of the two seconds that she remains after the last hit.
constexpr char kSpecies[] = R"(
local function minion(handler)
    return {resourceName = "boss", specialAI = handler, baseCollisionRadius = 0.5, collisionAspectRatio = 1,
            anchorZ = -0.5, attackSpinRate = 720, detectDistance = 60, detectHalfAngle = 180, hitPoints = 1,
            missileFX = "shots/fx_puff", pauseAfterAttack = 1, recoveryTime = 1, pauseAfterCharge = 0.5}
end
species = {
    kid = {resourceName = "hench", baseCollisionRadius = 0.5, hitPoints = 6},
    first = minion("dnq1minion"),
    second = minion("min_dnq2"),
})";

// The two groups can be told apart by one coordinate: the player's places have x = 10, x = -10 or
// y = 10, her own have y of -10 or less or x = 12.
constexpr char kPlaces[] = R"(
    {"locator", "playerLocation1", localPositionX = 10}, {"locator", "playerLocation2", localPositionX = -10},
    {"locator", "playerLocation3", localPositionY = 10}, {"locator", "plDNQExplorer01", localPositionY = -10},
    {"locator", "plDNQExplorer02", localPositionY = -12}, {"locator", "plDNQExplorer03", localPositionX = 12})";

class DnqMinionsTest : public BossWorldTest {
protected:
    void SetUp() override {
        disc.load(R"(file:graph{name = "shots/fx_puff", {"transform", "root"}})");
        lua.run(R"(projectiles = {["shots/fx_puff"] = {damage = 1}})");
        ProjectileData::init();
        defineSpecies(kSpecies);
        loadLevel(kPlaces);
        // Out of the way of every run between the places.
        spawnChild({-6, -6, 1});
    }
    void TearDown() override { Projectile::cleanup(); }

    DNQMinionAttackMission* mission() { return minion ? findMission<DNQMinionAttackMission>(*minion.get()) : nullptr; }
    // WindUp is only a filler for when there is no mission. No test waits for it, so a missing
    // mission cannot pass for the awaited state.
    State state() { return mission() ? mission()->getState() : State::WindUp; }

    kesh::WeakPtr<Critter> minion;
};

TEST_F(DnqMinionsTest, TheFirstMinionIsFoughtInThreeStagesOfTwoHitsEachTakenOnlyInHerGloats) {
    // The HUD has to exist before the minion starts, since the boss meter is shown on its panel.
    make_Hud();
    init_Hud();
    HUD_Character& panel = *InGame_HUD::getGlobalInGameHUD()->getCharacter();
    minion = &spawnWith("first", "dnq1minion", {0, 0, 1});
    ASSERT_EQ(minion->getHealth(), 6) << "three stages of two hits";
    ASSERT_NE(panel.getBossMeter(), nullptr);
    EXPECT_STREQ(panel.bossMeterPath.data(), "characters/dnq1_min_act3/fx/fx_boss_hud");
    EXPECT_EQ(panel.getBossMeter()->getMaximum(), 6);

    int projectiles = 0;
    ASSERT_TRUE(playUntil([&] {
        // The highest count is kept on each tick because the shots may be gone again when the
        // gloat begins.
        projectiles = std::max(projectiles, Projectile::liveCount());
        return state() == State::Gloat;
    }));
    EXPECT_GT(projectiles, 0) << "a volley before the gloat";

    for (int blow = 1; blow <= 6; ++blow) {
        SCOPED_TRACE(blow);
        ASSERT_TRUE(playUntil([&] { return state() == State::Gloat; }, 30));
        play();
        EXPECT_TRUE(minion->targetable);
        hit(*minion.get());
        // A blow is seen in the tick after next, so three ticks are enough for it to count and for
        // the reaction to start.
        play(3);
        EXPECT_EQ(minion->getHealth(), 6 - blow);
        EXPECT_EQ(panel.getBossMeter()->getTarget(), static_cast<float>(6 - blow));
        ASSERT_EQ(state(), State::HitReaction);
        if (blow == 6)
            break;
        // A blow in the reaction is not a hit.
        hit(*minion.get());
        play(3);
        EXPECT_EQ(minion->getHealth(), 6 - blow);
        // Blows 2 and 4 each end a stage; blow 6 has already left the loop. The places are all 10
        // or more from the middle, so a target beyond 6 is one of them.
        if (blow % 2 == 0) {
            ASSERT_TRUE(playUntil([&] { return state() == State::Run; }, 5)) << "a stage over, she runs";
            EXPECT_GT((mission()->getRunTarget() - Vec3f{0, 0, 1}).horizontal().length(), 6);
        }
    }
    EXPECT_TRUE(minion->noTouchDamage) << "the last hit leaves her harmless";
    // The three ticks since the blow took 0.1 s, so this looks at about 2.0 s and the next check
    // at about 2.3 s. Her two seconds start only when the blow is seen, a little after it was
    // struck.
    seconds(1.9f);
    EXPECT_TRUE(alive(minion)) << "recovery time and one second";
    seconds(0.3f);
    EXPECT_FALSE(alive(minion));
    delete_Hud();
}

TEST_F(DnqMinionsTest, TheSecondMinionRunsFirstAndLaterToHerOwnPlaces) {
    minion = &spawnWith("second", "dnq2minion", {0, 0, 1});
    ASSERT_TRUE(playUntil([&] { return mission() != nullptr; }, 3));
    ASSERT_EQ(state(), State::Run);
    const Vec3f first = mission()->getRunTarget();
    EXPECT_TRUE(first.x == 10 || first.x == -10 || first.y == 10) << "the player's places first";
    for (int blow = 1; blow <= 2; ++blow) {
        ASSERT_TRUE(playUntil([&] { return state() == State::Gloat; }, 30));
        hit(*minion.get());
        // The ticks also take her out of this gloat, so that the next wait needs a new one.
        play(3);
    }
    ASSERT_TRUE(playUntil([&] { return state() == State::Run; }, 5));
    const Vec3f later = mission()->getRunTarget();
    EXPECT_TRUE(later.y <= -10 || later.x == 12) << "her own places after a stage";
}

}  // namespace
}  // namespace game
