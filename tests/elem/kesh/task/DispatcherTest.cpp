/*
 * Tests the cooperative dispatcher with frames that follow a script and write each event to a
 * shared log. A dispatcher updates its threads in order; each thread is a stack of frames whose
 * top one runs, and the returned result decides what happens to the frame and its thread. Expected
 * strings therefore spell out the exact order of updates, deaths, suspensions and exceptions.
 * Several tests delete threads or frames from inside callbacks, so the order of these steps
 * matters.
 */
#include "elem/kesh/task/Dispatcher.h"
#include "support/Fatal.h"

#include <deque>
#include <functional>
#include <string>

namespace kesh {
namespace {

using enum FrameResult;
using Step = std::function<FrameResult()>;

/// Takes one step per update and then yields for ever. Logs its name, marked for anything but an update.
struct ScriptedFrame : DispatchFrame {
    ScriptedFrame(std::string& log, char name, std::deque<Step> steps)
        : log(log), name(name), steps(std::move(steps)) {}
    ~ScriptedFrame() override {
        // Logged before the hook runs, so deaths caused by the hook appear after this one.
        note("~");
        whenDying();
    }

    FrameResult update() override {
        note("");
        if (steps.empty())
            return Yield;
        // Copied out because the step may delete this frame along with its queue; no member is
        // touched after the call.
        const Step step = steps.front();
        steps.pop_front();
        return step();
    }
    bool canBeSuspended() override { return suspendable; }
    void handleSuspend() override { note("-"); }
    void handleResume() override { note("+"); }
    bool handleException(const char*) override {
        note("!");
        return catches;
    }

    // Builds entries such as "~a " or, with an empty mark, "a ".
    void note(const char* mark) { log.append(mark).append({name, ' '}); }

    std::string& log;
    char name;
    std::deque<Step> steps;
    std::function<void()> whenDying = [] {};
    bool suspendable = true;
    bool catches = false;
};

Step returns(FrameResult result) {
    return [result] { return result; };
}

class DispatcherTest : public testing::Test {
protected:
    ScriptedFrame& push(char name, std::deque<Step> steps = {}) {
        return dispatcher.push<ScriptedFrame>(log, name, std::move(steps));
    }
    ScriptedFrame& spawn(char name, std::deque<Step> steps = {}) {
        // Makes a current thread for the push when there is none; inside another scope the frame
        // joins that scope's thread.
        const Dispatcher::ScopedSpawn scope(&dispatcher);
        return push(name, std::move(steps));
    }
    std::string takeLog() { return std::exchange(log, {}); }
    std::string tick() {
        dispatcher.updateDispatcher();
        return takeLog();
    }

    // Declared before the dispatcher so that it is still alive when the dispatcher's frames log
    // their deaths.
    std::string log;
    Dispatcher dispatcher;
};

TEST_F(DispatcherTest, ActsOnEachResultOfAFrameThatPushedTwoMore) {
    const struct {
        FrameResult result;
        const char* firstTick;
        const char* secondTick;
    } cases[] = {
        {RunAgain, "a c z ", "c z "},
        {FrameResult{99}, "a c z ", "c z "},
        {Pop, "a ~a c z ", "c z "},
        {Fork, "a a z c ", "a z c "},
        {Yield, "a z ", "c z "},
        {PopAndYield, "a ~a z ", "c z "},
        {EndThread, "a ~c ~b ~a z ", "z "},
    };
    for (const auto& [result, firstTick, secondTick] : cases) {
        spawn('a', {[this, result = result] {
                  push('b');
                  push('c');
                  return result;
              }});
        spawn('z');
        EXPECT_EQ(tick(), firstTick);
        EXPECT_EQ(tick(), secondTick);
        // Outside an update no thread is current, so this clears them all for the next case.
        dispatcher.killOtherThreads();
        takeLog();
    }
}

TEST_F(DispatcherTest, AChainUnwindsInOneTickAndItsThreadGoesWithItsLastFrame) {
    for (const FrameResult last : {Pop, PopAndYield}) {
        // With no frame above it, Fork simply runs the frame again.
        auto chain = std::make_unique<ScriptedFrame>(log, 'a', std::deque{returns(Fork), returns(Pop)});
        chain->chainBelow(std::make_unique<ScriptedFrame>(log, 'b', std::deque{returns(Pop)}));
        // Goes to the bottom of the chain, beneath b, as the log shows.
        chain->chainBelow(std::make_unique<ScriptedFrame>(log, 'c', std::deque{returns(last)}));
        const WeakPtr<DispatchThread> thread = dispatcher.spawn(std::move(chain));
        EXPECT_EQ(tick(), "a a ~a b ~b c ~c ");
        EXPECT_FALSE(thread);
    }
}

TEST_F(DispatcherTest, AScopedSpawnLeavesAThreadOnlyIfItWasNeededAndUsed) {
    { const Dispatcher::ScopedSpawn unused(&dispatcher), none(nullptr); }
    EXPECT_TRUE(dispatcher.getThreads().empty());
    {
        const Dispatcher::ScopedSpawn outer(&dispatcher);
        spawn('a');
        push('b');
    }
    // Both frames share one thread, because the nested scope found a current thread and made no
    // other.
    EXPECT_EQ(dispatcher.getThreads().size(), 1u);
    EXPECT_DIES(push('c'), "no current thread");
}

TEST_F(DispatcherTest, AnExceptionDeletesFramesDownToOneThatTakesIt) {
    const Dispatcher::ScopedSpawn scope(&dispatcher);
    ScriptedFrame& bottom = push('a');
    bottom.catches = true;
    push('b');
    DispatchThread* thread = bottom.getThread();
    // b declines and is deleted; a accepts and stays.
    EXPECT_TRUE(thread->raiseException("hurt"));
    bottom.catches = false;
    EXPECT_FALSE(thread->raiseException(nullptr));
    EXPECT_EQ(takeLog(), "!b ~b !a !a ~a ");
}

TEST_F(DispatcherTest, KillingSparesOlderThreadsOrTheCurrentOne) {
    spawn('a');
    ScriptedFrame& killer = spawn('b');
    spawn('c');
    spawn('d');
    // A null thread kills nothing.
    dispatcher.killNewerThreads(nullptr);
    EXPECT_EQ(tick(), "a b c d ");
    dispatcher.killNewerThreads(killer.getThread());
    EXPECT_EQ(takeLog(), "~c ~d ");

    spawn('e');
    killer.steps = {[this] {
        dispatcher.killOtherThreads();
        return Yield;
    }};
    // e dies before its turn, so it never updates.
    EXPECT_EQ(tick(), "a b ~a ~e ");
}

TEST_F(DispatcherTest, FramesMayKillTheirOwnThreadOrOthersAsTheyDie) {
    spawn('a', {[this] {
              // The thread is gone when the step returns, so the dispatcher must not act on the
              // Pop.
              delete dispatcher.getCurrentThread();
              return Pop;
          }});
    ScriptedFrame& parent = spawn('b', {returns(EndThread)});
    parent.whenDying = [&] { dispatcher.killNewerThreads(parent.getThread()); };
    spawn('c').whenDying = [this] { dispatcher.killOtherThreads(); };
    spawn('d');
    // The deaths nest: b's kills c, and c's kills d while the first kill is still in progress.
    EXPECT_EQ(tick(), "a ~a b ~b ~c ~d ");
}

TEST_F(DispatcherTest, ACriticalSectionFreezesTheThreadsThatAgreeUntilItsWorkPops) {
    spawn('a', {[this] {
              dispatcher.suspendAllThreads();
              push('w', {returns(Yield), returns(Pop)});
              return RunAgain;
          }});
    spawn('b');
    spawn('c').suspendable = false;
    // The thread that asks is frozen as well. w then runs in the same tick, and c, which refused,
    // keeps running.
    EXPECT_EQ(tick(), "a -a -b w c ");
    // When w pops, the frozen threads resume in reverse order and still get their update in this
    // tick.
    EXPECT_EQ(tick(), "w ~w +b +a a b c ");
}

TEST_F(DispatcherTest, SuspensionCopesWithEmptyThreadsAndForgetsDeadOnes) {
    DispatchThread* doomed = spawn('a').getThread();
    dispatcher.spawn();
    {
        const Dispatcher::ScopedSpawn scope(&dispatcher);
        dispatcher.suspendAllThreads();
    }
    delete doomed;
    // Suspended directly rather than by a critical section, so nothing resumes it and the tick
    // does not update b.
    spawn('b').getThread()->handleSuspend();
    EXPECT_EQ(tick(), "-a ~a -b ");
    EXPECT_EQ(dispatcher.getThreads().size(), 1u);
}

TEST_F(DispatcherTest, AnExceptionOutOfACriticalSectionReachesTheFrozenThreads) {
    spawn('a').catches = true;
    spawn('b');
    const Dispatcher::ScopedSpawn scope(&dispatcher);
    dispatcher.suspendAllThreads();
    // Returns false because w did not take it. Each frozen thread is then resumed and given the
    // same exception: a takes it, b dies.
    EXPECT_FALSE(push('w').getThread()->raiseException("hurt"));
    EXPECT_EQ(takeLog(), "-a -b !w ~w +a !a +b !b ~b ");
}

}  // namespace
}  // namespace kesh
