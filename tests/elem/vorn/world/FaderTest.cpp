/*
 * Checks how many ticks a fade takes to complete, and its colour and volume on the way.
 */
#include "elem/vorn/world/Fader.h"

#include "support/World.h"

namespace vorn {
namespace {

class FaderTest : public support::WorldTest {
protected:
    // Gives up at 1000, so a fade that never completes fails the test instead of hanging it.
    int ticksToComplete() {
        int ticks = 0;
        for (; !fader->fadeComplete() && ticks < 1000; ++ticks)
            tick();
        return ticks;
    }
};

TEST_F(FaderTest, AFadeCompletesTwoTicksAfterItsLevelArrives) {
    tick(5);
    EXPECT_FALSE(fader->fadeComplete());

    fader->fadeOut(1.0f, kesh::Color4f::RED);
    // One second is 30 ticks, plus two.
    EXPECT_EQ(ticksToComplete(), 32);
    tick(5);
    EXPECT_TRUE(fader->fadeComplete());
    EXPECT_EQ(fader->getColor(), kesh::Color4f(1, 0, 0, 1));

    fader->fadeIn(0.0f, kesh::Color4f::RED);
    EXPECT_EQ(fader->getColor().a, 0.0f);
    EXPECT_EQ(ticksToComplete(), 3);
}

TEST_F(FaderTest, ANewFadeStartsFromItsOwnEnd) {
    fader->fadeOut(1.0f, kesh::Color4f::BLACK);
    tick(15);
    EXPECT_NEAR(fader->getVolume(), -50.0f, 0.01f);
    fader->fadeIn(1.0f, kesh::Color4f::BLACK);
    tick(3);
    // Three of 30 ticks down from 1, not from the half-faded level it interrupts.
    EXPECT_NEAR(fader->getColor().a, 0.9f, 1e-5f);
}

TEST_F(FaderTest, AFadeBeforeTheFirstTickEndsAtOnce) {
    beginUpdate(0.0f, 0.0f);
    fader->fadeIn(0.5f, kesh::Color4f::BLACK);
    // At time 0 the half second is skipped: 3 ticks, as for a fade of no length, instead of 17.
    EXPECT_EQ(ticksToComplete(), 3);
}

}  // namespace
}  // namespace vorn
