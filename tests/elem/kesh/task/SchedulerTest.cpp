/*
 * Checks in which frame, and in what order within it, a scheduler runs its tasks. The fixture
 * pairs a scheduler with a log to which tasks from its helper add their letter and frame, so a run
 * compares as one string. runTo(n) runs the frames before n and leaves n as the next.
 */
#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/gamecube/Hardware.h"
#include "platform/Retrace.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <string>

namespace kesh {
namespace {

struct ActionTask : Task {
    ActionTask(Scheduler& scheduler, int priority, std::function<void()> action)
        : Task(&scheduler, priority), action(std::move(action)) {}

    void updateTask() override { action(); }
    void abortTask() override { ++aborts; }

    std::function<void()> action;
    int aborts = 0;
};

class SchedulerTest : public testing::Test {
protected:
    /// A task that logs its name and the frame, then does `then`.
    ActionTask& task(
        char name, int priority, std::function<void()> then = [] {}) {
        return tasks.emplace_back(scheduler, priority, [=, this] {
            log += name + std::to_string(scheduler.getCurrentFrame()) + ' ';
            then();
        });
    }

    Scheduler scheduler;
    // A deque, since growing at the end keeps the references returned by task() valid. Declared
    // after the scheduler, so the tasks are destroyed first.
    std::deque<ActionTask> tasks;
    std::string log;
};

TEST_F(SchedulerTest, RunsByPriorityThenAgeWhateverTheOrderOfQueuing) {
    std::vector<int> ran, order(101);
    std::iota(order.begin(), order.end(), 0);
    for (const int i : order)
        tasks.emplace_back(scheduler, i < 50 ? 7 : 3, [&ran, i] { ran.push_back(i); });
    std::vector<int> shuffled = order;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(1));
    for (const int i : shuffled)
        tasks[i].scheduleIn(0);

    scheduler.runTo(5);
    // Tasks 0 to 49 have priority 7 and 50 to 100 priority 3. Lower numbers run first, so 50 to
    // 100 precede 0 to 49.
    std::rotate(order.begin(), order.begin() + 50, order.end());
    EXPECT_EQ(ran, order);
}

TEST_F(SchedulerTest, RunsATaskExactlyInItsFrameAtAnyDistance) {
    for (const std::uint32_t distance : {1, 62, 63, 64, 65, 128, 1000}) {
        const std::uint32_t start = scheduler.getNextFrame();
        std::vector<std::uint32_t> frames;
        // The action queues its own task again, so the task is still waiting for start + 3 *
        // distance when it goes out of scope. That is the next round's first frame, so its
        // destructor must unqueue it.
        ActionTask repeating(scheduler, 0, [&] {
            frames.push_back(scheduler.getCurrentFrame() - start);
            repeating.scheduleIn(distance);
        });
        repeating.scheduleIn(distance);
        scheduler.runTo(start + 3 * distance);
        EXPECT_THAT(frames, testing::ElementsAre(distance, 2 * distance));
    }
}

TEST_F(SchedulerTest, ATaskQueuedForTheRunningFrameRunsInItUnlessItsPriorityHasPassed) {
    ActionTask &earlier = task('e', 2), &same = task('s', 5), &later = task('l', 9);
    task('a', 5, [&] {
        for (ActionTask* other : {&later, &same, &earlier})
            other->scheduleIn(0);
    }).scheduleAt(1);
    task('b', 5).scheduleAt(1);
    // Frames 2 and 3 have nothing queued for them. Priority 2 has passed when a queues e, so e
    // waits until frame 4 and runs ahead of w.
    task('w', 20).scheduleAt(4);

    scheduler.runTo(6);
    EXPECT_EQ(log, "a1 b1 s1 l1 e4 w4 ");
}

TEST_F(SchedulerTest, SoonIsThisFrameOnlyForALaterPriority) {
    ActionTask &same = task('s', 5), &later = task('l', 6);
    task('a', 5, [&] {
        // Unlike scheduleIn(0), this puts off a task of the running priority to the next frame,
        // hence s2.
        same.scheduleSoon();
        later.scheduleSoon();
    }).scheduleSoon();
    scheduler.runTo(4);
    EXPECT_EQ(log, "a1 l1 s2 ");
    EXPECT_FALSE(scheduler.isFuture(3, 31));
    EXPECT_TRUE(scheduler.isFuture(4, 0));
}

TEST_F(SchedulerTest, TasksCanBeDeletedMovedAndRequeuedAtAnyTime) {
    auto victim = std::make_unique<ActionTask>(scheduler, 1, [] { FAIL(); });
    victim->scheduleAt(1);
    task('k', 0, [&] { victim.reset(); }).scheduleAt(1);

    ActionTask& moved = task('m', 0);
    moved.scheduleAt(200);
    // Replaces the first request. Were m still queued for 200 as well, the run to 300 would log it
    // twice.
    moved.scheduleAt(2);
    EXPECT_TRUE(moved.inBucket(scheduler.getTaskBucket(2, 0)));
    EXPECT_FALSE(moved.inBucket(scheduler.getTaskBucket(200, 0)));

    Scheduler other;
    ActionTask& rebound = task('r', 0);
    rebound.scheduleAt(1);
    rebound.setScheduler(&other);

    scheduler.runTo(300);
    other.runTo(300);
    EXPECT_EQ(log, "k1 m2 ");
}

TEST_F(SchedulerTest, TheClockAddsWholeMillisecondsOfTheScaledFrame) {
    // A frame of 33.37 ms counts as 33, so frames 1 to 30 make 990. Frame 31 adds 40, and frame 32
    // at half scale adds 20.
    scheduler.setFrameTiming(1001.0f / 30000.0f, 29.97f);
    scheduler.runTo(31);
    EXPECT_EQ(scheduler.getTimeMs(), 990);

    scheduler.setFrameTiming(0.04f, 25.0f);
    scheduler.runFrame();
    EXPECT_EQ(scheduler.getTimeMs(), 1030);
    scheduler.runTo(33, 0.5f);
    EXPECT_EQ(scheduler.getTimeMs(), 1050);
    EXPECT_EQ(scheduler.getScaledFrameRate(), 50.0f);
}

TEST_F(SchedulerTest, HooksSurroundThePrioritiesThatHaveTasks) {
    static std::string* s_log;
    s_log = &log;
    scheduler.setPriorityHook([](int priority) { *s_log += '[' + std::to_string(priority) + "] "; });
    scheduler.setTaskHook([] { *s_log += "; "; });
    task('a', 3).scheduleAt(1);
    task('b', 3).scheduleAt(1);
    task('c', 31).scheduleAt(1);
    scheduler.runTo(3);
    EXPECT_EQ(log, "[3] a1 ; b1 ; [31] c1 ; ");
}

TEST_F(SchedulerTest, DestroyingASchedulerAbortsEachQueuedTaskOnce) {
    {
        Scheduler doomed;
        for (const std::uint32_t frame : {0, 1, 40, 500})
            tasks.emplace_back(doomed, 4, [] {}).scheduleAt(frame);
    }
    for (const ActionTask& aborted : tasks) {
        EXPECT_EQ(aborted.aborts, 1);
        EXPECT_FALSE(aborted.isScheduled());
    }
}

TEST(FrameWait, RunsOneSystemFrameButFromASystemTaskOnlyWaits) {
    Scheduler& system = getSystemScheduler();
    // The process shares this scheduler, so the test compares with counts taken here. Between
    // frames the current frame is the one about to run, so the task sees the same number.
    const std::uint32_t frame = system.getCurrentFrame();
    const std::int64_t retrace = platform::getRetraceCount();
    ActionTask waiting(system, 8, [&] {
        waitForNextFrame();
        EXPECT_EQ(system.getCurrentPriority(), 8);
        EXPECT_EQ(system.getCurrentFrame(), frame);
    });
    waiting.scheduleSoon();

    waitForNextFrame();
    EXPECT_EQ(system.getCurrentFrame(), frame + 1);
    // One retrace for the outer wait and one for the wait inside the task, which runs no nested
    // frame.
    EXPECT_EQ(platform::getRetraceCount(), retrace + 2);
}

}  // namespace
}  // namespace kesh
