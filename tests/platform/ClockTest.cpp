/*
 * Checks the game clock and what hangs on it: alarms, retraces, the pace of the main loop and
 * threads. On the virtual clock time moves only in waits, so most expectations are exact tick
 * counts; on the real clock they are lower bounds. The clock runs on from test to test, so each
 * test measures from a start it reads itself, and tests of the pace first wait for a retrace to
 * stand on the grid.
 */
#include "platform/Clock.h"
#include "platform/Retrace.h"
#include "platform/Thread.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {

using testing::ElementsAre;
using testing::Pair;

constexpr Ticks kMs = 40'500;
// 675,675 / 40,500 is about 16.68 ms, so 20 ms of work runs past one retrace and 40 ms past two.
constexpr Ticks kNtscPeriod = 675'675;

class ClockTest : public testing::Test {
    // Mode and period are shared by the whole process and would carry over into the next test.
    void TearDown() override {
        Clock::setMode(Clock::Mode::Virtual);
        setRefreshPeriod(kRefreshPeriod60Hz);
    }
};

TEST_F(ClockTest, AlarmsRingInOrderAtTheirDueTimes) {
    const Ticks start = Clock::now();
    std::vector<std::pair<char, Ticks>> rings;
    // `name` is copied because it is gone when the recorder returns; the list and the start live
    // as long as the test.
    const auto recorder = [&](char name) { return [&, name] { rings.emplace_back(name, Clock::now() - start); }; };
    Alarm periodic(recorder('p')), once(recorder('o')), cancelled(recorder('c'));
    periodic.setPeriodic(5 * kMs);
    once.set(2 * kMs);
    // Replaces the first setting: 'o' rings once, at 7 ms, and not at 2.
    once.set(7 * kMs);
    cancelled.set(kMs);
    cancelled.cancel();

    Clock::waitFor(15 * kMs);
    EXPECT_THAT(rings, ElementsAre(Pair('p', 5 * kMs), Pair('o', 7 * kMs), Pair('p', 10 * kMs), Pair('p', 15 * kMs)));

    // A time already past returns at once and does not turn the clock back.
    Clock::waitUntil(start);
    EXPECT_EQ(Clock::now(), start + 15 * kMs);
}

TEST_F(ClockTest, APeriodicAlarmCanStopItself) {
    int rings = 0;
    Alarm alarm([&] {
        if (++rings == 3)
            alarm.cancel();
    });
    alarm.setPeriodic(kMs);
    Clock::waitFor(10 * kMs);
    EXPECT_EQ(rings, 3);
}

TEST_F(ClockTest, RealTimeCarriesOnFromVirtualTimeAndLateAlarmsCatchUp) {
    Clock::waitFor(100 * kTicksPerSecond);
    const Ticks start = Clock::now();
    int rings = 0;
    Alarm alarm([&] { ++rings; });
    alarm.setPeriodic(kMs);

    const auto hostStart = std::chrono::steady_clock::now();
    Clock::setMode(Clock::Mode::Real);
    // Several rings fall due while nothing waits on the clock. They must be made up rather than
    // dropped for the count to reach 20.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Clock::waitUntil(start + 20 * kMs);

    EXPECT_GE(std::chrono::steady_clock::now() - hostStart, std::chrono::microseconds(19'999));
    EXPECT_GE(Clock::now(), start + 20 * kMs);
    EXPECT_GE(rings, 20);
}

TEST_F(ClockTest, RetracesKeepTheirGridAcrossWorkAndAChangeOfRate) {
    int heard = 0;
    const RetraceListener listener([&] { ++heard; });
    VIWaitForRetrace();
    const Ticks start = Clock::now();

    Clock::waitFor(20 * kMs);
    VIWaitForRetrace();
    // 20 ms passes the first retrace time, so the wait ends on the second and not one period after
    // the work.
    EXPECT_EQ(Clock::now() - start, 2 * kNtscPeriod);

    Clock::waitFor(3 * kMs);
    setRefreshPeriod(kRefreshPeriod50Hz);
    VIWaitForRetrace();
    // The new period of 20 ms counts from the last retrace; the 3 ms before the change are part of
    // it.
    EXPECT_EQ(Clock::now() - start, 2 * kNtscPeriod + 20 * kMs);
    EXPECT_EQ(heard, 3);
}

TEST_F(ClockTest, MainLoopPassesAreTwoPeriodsApartUnlessTheyRunLate) {
    const auto periodsOfPass = [](Ticks work, bool drawn) {
        const Ticks start = Clock::now();
        Clock::waitFor(work);
        if (drawn)
            VIWaitForRetrace();
        paceMainLoopPass();
        return static_cast<double>(Clock::now() - start) / kNtscPeriod;
    };
    VIWaitForRetrace();
    paceMainLoopPass();
    EXPECT_EQ(periodsOfPass(kMs, true), 2);
    EXPECT_EQ(periodsOfPass(0, false), 2);
    EXPECT_EQ(periodsOfPass(20 * kMs, true), 2);
    // 90 ms is 5.4 periods, so the picture waits for the sixth and the pace adds nothing. The pass
    // after it takes two again: lost time is not made up.
    EXPECT_EQ(periodsOfPass(90 * kMs, true), 6);
    EXPECT_EQ(periodsOfPass(kMs, true), 2);
}

TEST_F(ClockTest, APassShowsItsPictureAtItsEndAndHasAllOfItToDrawIn) {
    int heard = 0;
    const RetraceListener listener([&] { ++heard; });
    // Periods from the start of a pass to its picture, which `work` delays, and to its end; a loading screen waits for
    // a retrace before the pass draws.
    const auto periodsOfPass = [](Ticks work, int loadingScreens = 0) {
        const Ticks start = Clock::now();
        for (int i = 0; i < loadingScreens; ++i)
            VIWaitForRetrace();
        // Called before the work, it moves the picture to the end of the pass: after 1 ms of work
        // the wait ends at period 2, where a plain wait would end at 1.
        endPassAtNextRetrace();
        Clock::waitFor(work);
        VIWaitForRetrace();
        const Ticks picture = Clock::now() - start;
        paceMainLoopPass();
        const Ticks end = Clock::now() - start;
        return std::pair(static_cast<double>(picture) / kNtscPeriod, static_cast<double>(end) / kNtscPeriod);
    };
    VIWaitForRetrace();
    paceMainLoopPass();
    // Drops the retraces heard while the test lined itself up with the grid.
    heard = 0;
    EXPECT_THAT(periodsOfPass(kMs), Pair(2, 2));
    EXPECT_EQ(heard, 2);
    EXPECT_THAT(periodsOfPass(20 * kMs), Pair(2, 2));
    EXPECT_THAT(periodsOfPass(40 * kMs), Pair(3, 3));
    EXPECT_THAT(periodsOfPass(kMs), Pair(2, 2));
    // The loading screen ends at period 1; 20 ms more lead to 2.2, so the picture comes at 3.
    EXPECT_THAT(periodsOfPass(20 * kMs, 1), Pair(3, 3));

    // A pass that shows no picture is paced at its end.
    const Ticks start = Clock::now();
    endPassAtNextRetrace();
    paceMainLoopPass();
    EXPECT_EQ(Clock::now() - start, 2 * kNtscPeriod);
}

/// A thread that waits for a request and then sleeps 16 ms before it answers.
struct Service {
    Mutex mutex;
    Condition requested;
    Semaphore awake;
    Alarm alarm{[this] { awake.signal(); }};
    Semaphore finished;
    // Guarded by `mutex`. The flag keeps a request that comes before the thread waits, when the
    // signal alone would be lost.
    bool hasRequest = false;
    // -1 until the answer; atomic because the test reads it without the lock.
    std::atomic<Ticks> answeredAt = -1;

    static std::shared_ptr<Service> start() {
        auto service = std::make_shared<Service>();
        // The thread shares ownership, so the service lives until `serve` returns even if the test
        // has ended.
        OSCreateThread([service] { service->serve(); });
        return service;
    }

    void serve() {
        mutex.lock();
        while (!hasRequest)
            requested.wait(mutex);
        mutex.unlock();
        alarm.set(16 * kMs);
        awake.wait();
        // Set before the signal, so that whoever waits on `finished` finds the time there.
        answeredAt = Clock::now();
        finished.signal();
    }

    void request() {
        const std::lock_guard lock(mutex);
        hasRequest = true;
        requested.signal();
    }
};

TEST_F(ClockTest, OnTheVirtualClockAThreadRunsOnlyDuringWaitsAndEndsAtAnExactTime) {
    const auto service = Service::start();
    // Lets the new thread run until it blocks on the condition.
    Clock::waitFor(kMs);
    const Ticks start = Clock::now();
    service->request();
    Clock::waitFor(15 * kMs);
    // The alarm is due 16 ms after the request, one more than has passed.
    EXPECT_EQ(service->answeredAt, -1);
    Clock::waitFor(kMs);
    EXPECT_EQ(service->answeredAt, start + 16 * kMs);

    const auto ran = std::make_shared<std::atomic<bool>>(false);
    OSCreateThread([ran] { *ran = true; });
    // Host time alone does not let the thread run; the wait of zero ticks below does.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(*ran);
    Clock::waitFor(0);
    EXPECT_TRUE(*ran);
}

TEST_F(ClockTest, TheMainThreadCanBlockOnAThreadOnEitherClock) {
    for (const Clock::Mode mode : {Clock::Mode::Virtual, Clock::Mode::Real}) {
        Clock::setMode(mode);
        const Ticks start = Clock::now();
        const auto service = Service::start();
        service->request();
        service->finished.wait();
        EXPECT_GE(service->answeredAt, start + 16 * kMs);
    }
}

}  // namespace
}  // namespace platform
