/*
 * Drives memory ranges through activation and unloading, frame by frame on the system scheduler,
 * and reads the order of listener calls from recorded letters. Each test has one listener on the
 * range and one for all ranges. The fixture activates the range before adding either, so that
 * activation is not recorded.
 */
#include "RecordingListener.h"
#include "elem/kesh/task/Scheduler.h"

#include <gtest/gtest.h>

#include <memory>

namespace kesh {
namespace {

void runFrames(int count) {
    getSystemScheduler().runTo(getSystemScheduler().getNextFrame() + count);
}

class MonitoredMemoryRangeTest : public testing::Test {
protected:
    MonitoredMemoryRangeTest() {
        runFrames(2);  // lets the unloader fall dormant
        range.activate();
        range.addListener(&own);
        MemoryListener::addGlobalListener(&global);
    }

    MonitoredMemoryRange range;
    RecordingListener own, global;
};

TEST_F(MonitoredMemoryRangeTest, AnImmediateUnloadTellsOwnThenGlobalListenersOnce) {
    own.whenGone = [&] { EXPECT_EQ(global.calls, ""); };
    EXPECT_TRUE(range.unload(UnloadSpeed::Immediate));
    EXPECT_TRUE(range.unload(UnloadSpeed::Immediate));
    runFrames(3);
    // The temporary is destroyed while active, yet adds only its activation to the log.
    MonitoredMemoryRange().activate();
    EXPECT_EQ(own.calls, "I");
    EXPECT_EQ(global.calls, "IA");
}

TEST_F(MonitoredMemoryRangeTest, ASlowUnloadWaitsForEveryListenerAndThenTwoFinishedFramesInARow) {
    own.slowFinished = false;
    EXPECT_FALSE(range.unload(UnloadSpeed::Slow));
    runFrames(2);
    EXPECT_EQ(global.takeCalls(), "SS");

    own.slowFinished = true;
    runFrames(1);
    // Once the slow stage finishes, the fast stage starts in the same frame.
    EXPECT_EQ(global.takeCalls(), "SF");

    // The unfinished answer breaks the run begun by the F above, so counting starts again and one
    // more finished frame is not enough.
    own.fastFinished = false;
    runFrames(1);
    own.fastFinished = true;
    runFrames(1);
    EXPECT_FALSE(range.isUnloaded());
    runFrames(5);
    EXPECT_TRUE(range.isUnloaded());
    EXPECT_EQ(global.takeCalls(), "FFFI");
}

TEST_F(MonitoredMemoryRangeTest, ARequestOnlyEverSpeedsUnloadingUp) {
    EXPECT_FALSE(range.unload(UnloadSpeed::Fast));
    EXPECT_FALSE(range.unload(UnloadSpeed::Slow));
    EXPECT_TRUE(range.unload(UnloadSpeed::Immediate));
    runFrames(3);
    // The F comes from the first request itself, before a frame has run; the slower request adds
    // nothing.
    EXPECT_EQ(own.calls, "FI");
}

TEST_F(MonitoredMemoryRangeTest, ActivationCancelsUnloading) {
    range.unload(UnloadSpeed::Fast);
    range.activate();
    range.activate();
    runFrames(3);
    EXPECT_TRUE(range.isActive());
    EXPECT_EQ(own.calls, "FA");
}

TEST_F(MonitoredMemoryRangeTest, AListenerMayDestroyTheNextListenerAndTheNextPendingRange) {
    auto doomedListener = std::make_unique<RecordingListener>();
    auto doomedRange = std::make_unique<MonitoredMemoryRange>();
    range.addListener(doomedListener.get());
    doomedRange->activate();
    // Runs while the range walks its listeners and the unloader its pending ranges, so both walks
    // must survive losing their next entry.
    own.whenGone = [&] {
        doomedListener.reset();
        doomedRange.reset();
    };
    range.unload(UnloadSpeed::Fast);
    doomedRange->unload(UnloadSpeed::Fast);
    runFrames(3);
    // The first two Fs are the requests. The doomed range is gone before its turn in the frame, so
    // it adds nothing more.
    EXPECT_EQ(global.calls, "AFFFI");
}

}  // namespace
}  // namespace kesh
