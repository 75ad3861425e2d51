// The console's threads and what they wait on.
//
// On the real clock a thread runs freely. On the virtual clock it runs only while the main thread waits on the clock,
// and that wait lasts until every thread is blocked again, so its work ends in the same frame of every run.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

/// Starts a detached thread. It may block only on the classes below, never on the clock (set an Alarm that signals a
/// Semaphore), and it must leave the heaps and the schedulers alone.
void OSCreateThread(std::function<void()> entry);

/// The clock's side of the rule above.
void yieldToThreads();

/// Not recursive. Suits std::lock_guard and std::unique_lock.
class Mutex {
public:
    void lock();
    void unlock();

private:
    friend class Condition;

    bool locked = false;
};

class Condition {
public:
    /// Gives up the mutex, which the caller holds, until the next signal.
    void wait(Mutex& mutex);
    /// Wakes every thread that is waiting.
    void signal();

private:
    std::uint64_t signalCount = 0;
};

class Semaphore {
public:
    constexpr explicit Semaphore(int count = 0) : count(count) {}

    void wait();
    /// May be called from an interrupt.
    void signal();

private:
    int count;
};

}  // namespace platform
