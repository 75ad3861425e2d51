/*
 * Blocks and wakes threads with one mutex and one condition variable: the state of each lock is a
 * plain field changed under the kernel's mutex, and a change wakes the sleepers to test their own
 * predicates again. On the virtual clock `yieldToThreads` gives the turn to one ready worker at a
 * time and sleeps until that worker blocks or ends. On the real clock it just wakes them.
 */
#include "platform/Thread.h"

#include "platform/Clock.h"

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {
namespace {

using Predicate = std::function<bool()>;
using KernelLock = std::unique_lock<std::mutex>;

constexpr Ticks kMainThreadPollInterval = millisecondsToTicks(1);

struct Worker {
    Predicate canResume;  ///< empty while the thread runs
};

/// Its mutex guards the state of every Mutex, Condition and Semaphore too.
struct Kernel {
    std::mutex mutex;
    std::condition_variable changed;
    std::list<Worker> workers;
    Worker* turn = nullptr;  ///< the thread that the main thread is waiting for on the virtual clock
};

/// Never destroyed: threads are still blocked on it when the program exits.
Kernel& kernel() {
    static Kernel& s_kernel = *new Kernel;
    return s_kernel;
}

// Set only in `runWorker`, so it is null on the main thread, which `blockUntil` therefore makes
// wait on the clock.
thread_local Worker* s_thisWorker = nullptr;

void endTurn(const Worker& worker) {
    if (kernel().turn == &worker)
        kernel().turn = nullptr;
    kernel().changed.notify_all();
}

// `canResume` must be set before the call. Clearing it afterwards keeps `findReadyWorker` from
// choosing a thread that already runs.
void awaitTurn(KernelLock& lock, Worker& worker) {
    kernel().changed.wait(lock,
                          [&] { return (kernel().turn == &worker || !Clock::isVirtual()) && worker.canResume(); });
    worker.canResume = nullptr;
}

// Returns with the lock held and `ready` true, so the caller can take what it waited for before
// another thread does.
template <class Ready>
void blockUntil(KernelLock& lock, Ready ready) {
    if (ready())
        return;
    if (s_thisWorker) {
        // A reference will do, because this frame outlives the wait and `awaitTurn` clears the
        // predicate before it returns.
        s_thisWorker->canResume = std::ref(ready);
        endTurn(*s_thisWorker);
        awaitTurn(lock, *s_thisWorker);
        return;
    }
    // The main thread waits on the clock, because that is what rings the alarms and gives the threads their turns.
    while (!ready()) {
        lock.unlock();
        Clock::waitFor(kMainThreadPollInterval);
        lock.lock();
    }
}

void runWorker(std::list<Worker>::iterator worker, const std::function<void()>& entry) {
    s_thisWorker = &*worker;
    KernelLock lock(kernel().mutex);
    awaitTurn(lock, *worker);
    lock.unlock();
    entry();
    lock.lock();
    endTurn(*worker);
    kernel().workers.erase(worker);
}

Worker* findReadyWorker() {
    const auto found = std::ranges::find_if(
        kernel().workers, [](const Worker& worker) { return worker.canResume && worker.canResume(); });
    return found == kernel().workers.end() ? nullptr : &*found;
}

}  // namespace

void OSCreateThread(std::function<void()> entry) {
    const KernelLock lock(kernel().mutex);
    const auto worker = kernel().workers.insert(kernel().workers.end(), Worker{[] { return true; }});
    std::thread(runWorker, worker, std::move(entry)).detach();
}

void yieldToThreads() {
    KernelLock lock(kernel().mutex);
    while (Worker* worker = findReadyWorker()) {
        // Notifying before the turn is set loses nothing: the lock is held until the wait below,
        // so woken workers find the turn already given.
        kernel().changed.notify_all();
        if (!Clock::isVirtual())
            return;
        kernel().turn = worker;
        kernel().changed.wait(lock, [] { return kernel().turn == nullptr; });
    }
}

void Mutex::lock() {
    KernelLock lock(kernel().mutex);
    blockUntil(lock, [this] { return !locked; });
    locked = true;
}

void Mutex::unlock() {
    const KernelLock lock(kernel().mutex);
    locked = false;
    kernel().changed.notify_all();
}

void Condition::wait(Mutex& mutex) {
    KernelLock lock(kernel().mutex);
    mutex.locked = false;
    kernel().changed.notify_all();
    // `seen` is taken under the same lock that released the mutex, so no signal slips in between.
    // If the count was 5, a signal makes it 6 and all waiters qualify, but they leave one by one
    // as the mutex comes free.
    blockUntil(lock, [&, seen = signalCount] { return signalCount != seen && !mutex.locked; });
    mutex.locked = true;
}

void Condition::signal() {
    const KernelLock lock(kernel().mutex);
    ++signalCount;
    kernel().changed.notify_all();
}

void Semaphore::wait() {
    KernelLock lock(kernel().mutex);
    blockUntil(lock, [this] { return count > 0; });
    --count;
}

void Semaphore::signal() {
    const KernelLock lock(kernel().mutex);
    ++count;
    kernel().changed.notify_all();
}

}  // namespace platform
