#include "main/levels/HWCheckLevel.h"

#include "support/World.h"

#include <gtest/gtest.h>

#include <cstring>

namespace game {
namespace {

class HWCheckLevelTest : public support::WorldTest {
protected:
    const vorn::LevelSwitchRequest* tickUntilSwitch(HWCheckLevel& level, int limit) {
        for (int tick = 1; tick <= limit; ++tick) {
            level.updateTask();
            if (sim.signals.pendingLevelSwitch)
                return sim.signals.pendingLevelSwitch;
        }
        return nullptr;
    }
};

TEST_F(HWCheckLevelTest, SwitchesToTheNextLevelOnItsFourthTickWithoutWaitingForInput) {
    lua.run("levels = { check = { nextLevel = 'movie', nextStartspot = 'plStart' } }");
    HWCheckLevel level("check");
    level.setScheduler(&gameScheduler);
    for (int tick = 1; tick <= 3; ++tick) {
        level.updateTask();
        EXPECT_EQ(sim.signals.pendingLevelSwitch, nullptr) << "tick " << tick;
    }
    level.updateTask();
    ASSERT_NE(sim.signals.pendingLevelSwitch, nullptr);
    EXPECT_STREQ(sim.signals.pendingLevelSwitch->level.c_str(), "movie");
    EXPECT_STREQ(sim.signals.pendingLevelSwitch->location.c_str(), "plStart");

    sim.signals.pendingLevelSwitch = nullptr;
    level.updateTask();
    EXPECT_NE(sim.signals.pendingLevelSwitch, nullptr) << "it signals again until the switch is taken";
}

TEST_F(HWCheckLevelTest, WithoutANextLevelItSignalsTheDefaultLevel) {
    lua.run("levels = { check = {} }");
    HWCheckLevel level("check");
    level.setScheduler(&gameScheduler);
    const vorn::LevelSwitchRequest* request = tickUntilSwitch(level, 4);
    ASSERT_NE(request, nullptr);
    EXPECT_STREQ(request->level.c_str(), "");
}

}  // namespace
}  // namespace game
