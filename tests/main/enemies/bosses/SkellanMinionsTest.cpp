/*
 * Fights two mini-bosses that share one attack mission and differ in when they can be hurt: the
 * act-one minion in his gloat, the pirate while he attacks and also in the gloat after his charge.
 * start() spawns one of them and waits for his mission, and reach() moves the fight on to a wanted
 * state. Every second hit that leaves him alive ends a stage and sends him charging to one of the
 * level's locators.
 */
#include "main/enemies/bosses/SkellanMinions.h"

#include "main/enemies/bosses/BossWorld.h"
#include "main/hud/HudCharacter.h"
#include "main/hud/InGameHUD.h"
#include "main/hud/MenuItemHUD.h"

namespace game {
namespace {

using kesh::Vec3f;
using State = SkellanMinionAttackMission::State;

// Neither boss has hitPoints here: the 6 health that the tests find doesn't come from this table.
constexpr char kSpecies[] = R"(species = {
    kid = {resourceName = "hench", baseCollisionRadius = 0.5, hitPoints = 6},
    minion = {resourceName = "boss", specialAI = "skellan", baseCollisionRadius = 0.5, collisionAspectRatio = 1,
              anchorZ = -0.5, attackSpinRate = 360, detectDistance = 30},
    pirate = {resourceName = "boss", specialAI = "skellan_pirate", baseCollisionRadius = 0.5,
              collisionAspectRatio = 1, anchorZ = -0.5, attackSpinRate = 360, detectDistance = 30},
})";

class SkellanMinionsTest : public BossWorldTest {
protected:
    void SetUp() override {
        defineSpecies(kSpecies);
        // The third locator tests the distance rule. From around x = 0 it is just 3 away and must
        // be refused, while from x = 10 it is 7 away and may be chosen.
        loadLevel(R"({"locator", "playerLocation1", localPositionX = 10, localPositionZ = 0.5},
                     {"locator", "playerLocation2", localPositionX = -10, localPositionZ = 0.5},
                     {"locator", "playerLocation3", localPositionX = 3, localPositionZ = 0.5})");
        spawnChild({0, 5, 1});
    }

    void start(const char* species, const char* missions) {
        boss = &spawnWith(species, missions, {0, 0, 0.5f});
        ASSERT_TRUE(playUntil([&] { return mission() != nullptr; }, 3));
    }
    SkellanMinionAttackMission* mission() { return findMission<SkellanMinionAttackMission>(*boss); }
    bool reach(State state, float seconds = 30) {
        return playUntilState<SkellanMinionAttackMission>(*boss, state, seconds);
    }

    Critter* boss = nullptr;
};

TEST_F(SkellanMinionsTest, TheActOneMiniBossTakesSixHitsInHisGloatsAndChargesAfterEachStage) {
    make_Hud();
    init_Hud();
    HUD_Character& panel = *InGame_HUD::getGlobalInGameHUD()->getCharacter();
    start("minion", "skellan_minion");
    EXPECT_EQ(boss->getHealth(), 6);
    EXPECT_EQ(boss->getMaxHealth(), 6);
    ASSERT_NE(panel.getBossMeter(), nullptr);
    EXPECT_STREQ(panel.bossMeterPath.data(), "characters/skellan_min_act1/fx/fx_boss_hud");
    EXPECT_EQ(panel.getBossMeter()->getMaximum(), 6);
    kesh::WeakPtr<Critter> remains(boss);

    ASSERT_TRUE(reach(State::Attack));
    hit(*boss);
    play(2);
    EXPECT_EQ(boss->getHealth(), 6) << "no hit counts outside the gloat";

    // Six blows in three stages of two, with a charge after the second and the fourth.
    for (int blow = 1; blow <= 6; ++blow) {
        SCOPED_TRACE(blow);
        ASSERT_TRUE(reach(State::Gloat));
        // He is checked and struck one tick after the gloat begins.
        play();
        EXPECT_TRUE(boss->targetable);
        hit(*boss);
        play(2);
        ASSERT_EQ(mission()->getState(), State::HitReaction);
        EXPECT_EQ(boss->getHealth(), 6 - blow);
        play();
        EXPECT_EQ(panel.getBossMeter()->getShown(), 6 - blow) << "whole hits, at once, from the tick after";
        if (blow == 6)
            break;
        // A second blow at once, which must not count while he reacts to the first.
        hit(*boss);
        play(2);
        EXPECT_EQ(boss->getHealth(), 6 - blow) << "a hit during the reaction";
        if (blow % 2 == 1)
            continue;
        // Taken before he sets off, since the rule of at least 6 is measured from here.
        const Vec3f from = boss->getPosition();
        ASSERT_TRUE(reach(State::Charge, 5));
        const Vec3f goal = mission()->getDestination();
        EXPECT_TRUE(goal == Vec3f(10, 0, 0.5f) || goal == Vec3f(-10, 0, 0.5f) || goal == Vec3f(3, 0, 0.5f));
        EXPECT_GT((goal - from).length(), 6) << "a locator at least 6 from where he stood";
        ASSERT_TRUE(reach(State::Gloat, 5));
        EXPECT_LT((boss->getPosition().xy() - goal.xy()).length(), 0.5f);
        hit(*boss);
        play(2);
        EXPECT_EQ(boss->getHealth(), 6 - blow) << "the gloat after a charge is safe";
        // Moves on past the safe gloat. Otherwise the next round's wait would find that gloat
        // still running and its blow would be lost.
        ASSERT_TRUE(reach(State::StartAttack, 5));
    }
    // Three ticks have passed since the sixth hit, so the two checks fall at about 3.0 s and 3.3 s
    // after it.
    seconds(2.9f);
    EXPECT_TRUE(alive(remains)) << "the last hit's slump lasts the recovery time and one second more";
    EXPECT_NE(panel.getBossMeter(), nullptr);
    seconds(0.3f);
    EXPECT_FALSE(alive(remains));
    EXPECT_EQ(panel.getBossMeter(), nullptr) << "the fight is over, and the meter goes";
    delete_Hud();
}

TEST_F(SkellanMinionsTest, ThePirateIsHitWhileHeAttacksAndCanBeHitInTheGloatAfterHisCharge) {
    start("pirate", "skellan_pirate_minion");
    ASSERT_TRUE(reach(State::Attack));
    hit(*boss);
    play(2);
    EXPECT_EQ(mission()->getState(), State::PirateHit);
    EXPECT_EQ(boss->getHealth(), 5);

    // Two hits make a stage, so the next one, from 5 to 4, brings the charge.
    ASSERT_TRUE(reach(State::Attack, 5));
    seconds(1);  // past the safe time after the reaction
    hit(*boss);
    ASSERT_TRUE(reach(State::Charge, 5));
    // The pirate's charge ends in his gloat state, where a blow counts at once.
    ASSERT_TRUE(reach(State::HitReaction, 5));
    hit(*boss);
    play(2);
    EXPECT_EQ(mission()->getState(), State::PirateHit);
    // Three hits have counted, 6 - 3: one in each attack and one in the gloat after the charge.
    EXPECT_EQ(boss->getHealth(), 3);
}

}  // namespace
}  // namespace game
