/*
 * Exercises the bobble-head throwing game at three levels: the meter alone, the game level, and
 * the target mission registered with it. Meter tests place the head and the zone by hand, or let
 * time pass, and read back positions and scores. In the level tests a call to newLevel stands for
 * a hit: it raises the score variable, gives the zone a new place from the round's Lua table and
 * moves the target's stage on. The target's own updates then carry it through the stages that play
 * a move.
 */
#include "main/minigames/BobbleHeadGameLevel.h"

#include "elem/vorn/script/GameStateVar.h"
#include "main/hud/InGameHUD.h"
#include "main/minigames/BobbleHeadMeter.h"
#include "support/World.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The level is a fixture member, so it outlives a target declared in a test body; such a target is
// destroyed first and has to be forgotten by the level.
class BobbleHeadGameTest : public support::WorldTest {
protected:
    BobbleHeadGameTest() { level.setScheduler(&gameScheduler); }

    float score() { return vorn::GameStateVar("mini_mission_score").get(); }

    BobbleHeadGameLevel level{"levels/test"};
};

// The zone runs from -0.5 - 0.25 = -0.75 to -0.5 + 0.25 = -0.25, and both ends count as a catch,
// which scores 0. Above it the score is a flat 1, whether the head is 0.05 or 0.25 away. Below it
// the score is the signed distance to the lower edge: -1.05 + 0.75 = -0.3.
TEST_F(BobbleHeadGameTest, TheZoneCatchesTheHeadOnItsEdgesAndScoresMissesByTheirSide) {
    BobbleHeadMeter meter;
    meter.getZone().center = -0.5f;
    meter.getZone().zoneSize = 0.25f;
    const struct {
        float pos;
        float score;
    } cases[] = {{-0.25f, 0.0f}, {-0.75f, 0.0f}, {-0.5f, 0.0f}, {-0.2f, 1.0f}, {0.0f, 1.0f}, {-1.05f, -0.3f}};
    for (const auto& c : cases) {
        meter.getHead().pos = c.pos;
        EXPECT_NEAR(meter.getScore(), c.score, 1e-6f) << c.pos;
    }
}

TEST_F(BobbleHeadGameTest, TheHeadRunsTheScaleBothWaysAndWaitsForTheZone) {
    BobbleHeadMeter meter;
    meter.getHead().speed = 1.0f;
    meter.update(1.0f, false);
    EXPECT_FLOAT_EQ(meter.getHead().pos, -1.0f);
    // Another full second would take the head to -2, but the scale ends at -1.5. The overshoot is
    // dropped rather than reflected, or the head would already be back at -1.
    meter.update(1.0f, false);
    EXPECT_FLOAT_EQ(meter.getHead().pos, -1.5f) << "it stops at the end";
    meter.update(0.5f, false);
    EXPECT_FLOAT_EQ(meter.getHead().pos, -1.0f) << "and turns round";
    meter.update(0.5f, true);
    EXPECT_FLOAT_EQ(meter.getHead().pos, -1.0f) << "a throw in progress holds it";

    meter.setupMeter(1.0f, 0.0f, 2.0f);
    EXPECT_FLOAT_EQ(meter.getZone().targetCenter, -1.5f) << "a centre of 1 is the bottom of the scale";
    EXPECT_TRUE(meter.isTransitioning());
    meter.update(0.5f, false);
    EXPECT_FLOAT_EQ(meter.getZone().center, -0.8f) << "the zone slides at its reposition rate";
    EXPECT_FLOAT_EQ(meter.getHead().pos, -1.0f) << "the head waits while the zone moves";
    meter.update(1.0f, false);
    EXPECT_FALSE(meter.isTransitioning());
    // The head kept its upward direction during the wait, so 0.25 s at the speed of 2 given to
    // setupMeter takes it from -1 to -0.5.
    meter.update(0.25f, false);
    EXPECT_FLOAT_EQ(meter.getHead().pos, -0.5f) << "at the new speed";
}

TEST_F(BobbleHeadGameTest, EveryThirdHitMovesTheTargetAndTheNinthFinishesTheGame) {
    // A centre of 0.5 lies halfway down a scale 1.5 long, which puts the zone's target at -0.75
    // after the first hit.
    lua.run("BopperHeadGame = {BHG_round_1 = {redzone_center = 0.5, speed = 3}}");
    EXPECT_EQ(score(), 0.0f);
    level.start("startspot", false);
    ASSERT_NE(level.getMeter(), nullptr);
    TrackSwitchMission target;
    level.registerTrackSwitch(&target);
    target.stage = 0;
    level.newLevel();
    EXPECT_EQ(score(), 1.0f);
    EXPECT_FLOAT_EQ(level.getMeter()->getZone().targetCenter, -0.75f);
    EXPECT_FLOAT_EQ(level.getMeter()->getHead().speed, 3.0f);
    EXPECT_TRUE(level.isTransition()) << "the zone slides to its new place";

    // The stage after each hit; a stage that plays a move goes on to the next once the move is over.
    const int stages[] = {0, 1, 2, 2, 3, 4, 4, 5};
    // Hits 3, 6 and 9 raise the stage to 1, 3 and 5. The update after hits 3 and 6 carries it on
    // to 2 and 4, where the next two hits leave it.
    for (int hit = 2; hit <= 9; ++hit) {
        level.newLevel();
        EXPECT_EQ(target.stage, stages[hit - 2]) << hit;
        target.update();
    }
    EXPECT_EQ(score(), 9.0f);
    // No more hits follow: the target's own updates bring it to its last stage and the score from
    // 9 to 11.
    target.update();
    EXPECT_EQ(target.stage, TrackSwitchMission::kLastStage);
    target.update();
    EXPECT_EQ(score(), 11.0f);
}

// Rounds 0 to 2 use the bare name. Integer division by three fits the rest: 3 / 3 = 1 gives _2 and
// 8 / 3 = 2 gives _3, and from 9 on the suffix stays at _3.
TEST_F(BobbleHeadGameTest, ThrowsPastTheNinthKeepTheLastSetOfAnimations) {
    const struct {
        int round;
        const char* anim;
    } cases[] = {{0, "fire_hit"},   {2, "fire_hit"},   {3, "fire_hit_2"},
                 {8, "fire_hit_3"}, {9, "fire_hit_3"}, {40, "fire_hit_3"}};
    for (const auto& c : cases)
        EXPECT_STREQ(BobbleHeadMission::throwAnim("fire_hit", c.round).c_str(), c.anim) << c.round;
}

TEST_F(BobbleHeadGameTest, ATargetThatGoesFirstIsForgotten) {
    auto target = std::make_unique<TrackSwitchMission>();
    level.registerTrackSwitch(target.get());
    target.reset();
    EXPECT_EQ(level.getTrackSwitch(), nullptr);
    level.newLevel();
    EXPECT_EQ(score(), 1.0f);
}

// The level is never started, so it has no meter, and its score of 0 is the same value a head
// inside the zone gets.
TEST_F(BobbleHeadGameTest, WithoutAMeterEveryThrowHits) {
    EXPECT_EQ(level.getScore(), 0.0f);
    level.hit(true);
    level.newLevel();
    EXPECT_EQ(score(), 1.0f);
    EXPECT_EQ(level.isBobbleHeadGameLevel(), &level);
}

}  // namespace
}  // namespace game
