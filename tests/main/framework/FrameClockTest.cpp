/*
 * Moves the virtual clock by parts of a tick and checks how many whole ticks FrameClock hands out
 * for each pass. The simulation's tick length has to be set first, and one call made to take up
 * the time before the test, so that later calls measure only what pass() adds.
 */
#include "main/framework/FrameClock.h"

#include "elem/vorn/world/Sim.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace game {
namespace {

/// On the virtual clock, with a tick of two 59.94 Hz periods.
class FrameClockTest : public testing::Test {
protected:
    void SetUp() override {
        platform::Clock::setMode(platform::Clock::Mode::Virtual);
        vorn::beginUpdate(kTick, 1.0f / kTick);
        clock.getElapsedTicks();
    }
    void TearDown() override { vorn::endUpdate(); }

    static void pass(float seconds) {
        platform::Clock::waitFor(static_cast<platform::Ticks>(seconds * platform::kTicksPerSecond));
    }

    // About 0.0334 seconds, or 29.97 ticks a second.
    static constexpr float kTick = 2.0f * 1001.0f / 60000.0f;
    FrameClock clock;
};

TEST_F(FrameClockTest, CarriesTheFractionOfATick) {
    // 2.4 ticks give two and leave 0.4 over. More than one tick in a pass counts as a dropped
    // frame.
    pass(2.4f * kTick);
    EXPECT_EQ(clock.getElapsedTicks(), 2);
    EXPECT_TRUE(gDroppedFrame);
    pass(0.6f * kTick);
    EXPECT_EQ(clock.getElapsedTicks(), 1) << "0.4 carried and 0.6 new make one";
}

TEST_F(FrameClockTest, APassShorterThanATickRunsNone) {
    pass(0.5f * kTick);
    EXPECT_EQ(clock.getElapsedTicks(), 0);
    EXPECT_FALSE(gDroppedFrame);
}

TEST_F(FrameClockTest, AStallCountsAsOneTickAndNoPassRunsMoreThanThree) {
    // 0.7 seconds are nearly 21 ticks, yet they are taken as a stall and not caught up.
    pass(0.7f);
    EXPECT_EQ(clock.getElapsedTicks(), 1);
    pass(3.9f * kTick);
    EXPECT_EQ(clock.getElapsedTicks(), 3);
}

TEST(FrameClockPrecisionTest, OneTickLengthIsOneTickAtFiftyHertzToo) {
    const float tick = 2.0f / 50.0f;
    vorn::beginUpdate(tick, 25.0f);
    platform::Clock::setMode(platform::Clock::Mode::Virtual);
    FrameClock clock;
    clock.getElapsedTicks();
    // The cast drops any fraction of a clock tick, and the result must still count as one tick,
    // not none.
    platform::Clock::waitFor(static_cast<platform::Ticks>(tick * platform::kTicksPerSecond));
    EXPECT_EQ(clock.getElapsedTicks(), 1);
    vorn::endUpdate();
}

}  // namespace
}  // namespace game
