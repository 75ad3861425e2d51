/*
 * Checks the plain timer and the tree of profile timers against a clock that the tests move on
 * themselves. Each simulated frame spends known times inside and outside nested timers, so the
 * report can be compared as exact text.
 */
#include "elem/kesh/util/Timer.h"
#include "elem/kesh/util/ProfileTimer.h"
#include "support/Fatal.h"

#include <string>

namespace kesh {
namespace {

using platform::millisecondsToTicks;

void spend(int milliseconds) {
    platform::Clock::waitFor(millisecondsToTicks(milliseconds));
}

TEST(Timer, CountsSecondsSinceItsLastStart) {
    Timer timer;
    spend(1000);
    EXPECT_EQ(timer.getElapsedTime(), 1.0f);
    timer.start();
    spend(250);
    EXPECT_EQ(timer.getElapsedTime(), 0.25f);
}

class ProfileTimerTest : public testing::Test {
    // Profile timers are reached through static functions and outlast a test, so each test has to
    // clear them.
    void TearDown() override { ProfileTimer::cleanUp(); }
};

TEST_F(ProfileTimerTest, ChargesEachMomentOnceAndReportsTheLastTenFrames) {
    // Getting a child first also creates its parent, which the later get(\"draw\") returns.
    ProfileTimer* sky = ProfileTimer::get("draw.sky");
    ProfileTimer* hud = ProfileTimer::get("draw.hud");
    ProfileTimer* draw = ProfileTimer::get("draw");
    ProfileTimer::get("idle");
    EXPECT_EQ(sky->getParent(), draw);

    for (int frame = 1; frame <= 12; ++frame) {
        ProfileTimer::newFrame();
        spend(1);
        draw->start();
        spend(2);
        sky->start();
        // The only time that varies. Frames 3 to 12 are the last ten, so the mean is 75 / 10 =
        // 7.5, the least 3 and the most 12. The idle timer never runs and isn't listed.
        spend(frame);
        sky->stop();
        hud->start();
        spend(4);
        hud->stop();
        draw->stop();
    }
    EXPECT_EQ(ProfileTimer::report(), "root:\n"
                                      "  draw:\n"
                                      "    hud:                                    4.000    4.000    4.000\n"
                                      "    sky:                                    7.500    3.000   12.000\n"
                                      "    other:                                  2.000    2.000    2.000\n"
                                      "    total:                                 13.500    9.000   18.000\n"
                                      "  other:                                    1.000    1.000    1.000\n"
                                      "  total:                                   14.500   10.000   19.000\n");
}

TEST_F(ProfileTimerTest, CutsLongNamesAndDiesWhenNestedTooDeeply) {
    ProfileTimer* timer = ProfileTimer::get(std::string(100, 'x').c_str());
    EXPECT_EQ(timer, ProfileTimer::get(std::string(63, 'x').c_str()));
    // One timer may be started again while it runs; each start goes a level deeper, and the
    // twentieth is fatal.
    for (int depth = 0; depth < 19; ++depth)
        timer->start();
    EXPECT_DIES(timer->start(), "nested too deeply");
}

}  // namespace
}  // namespace kesh
