#include "elem/vorn/gamecube/CardOperation.h"

#include "elem/kesh/task/Scheduler.h"
#include "platform/Retrace.h"
#include "platform/Thread.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

namespace vorn::mc {

using platform::CardAnswer;

namespace {

// The mutex guards the operation and the result.
constinit platform::Mutex s_mutex;
constinit platform::Condition s_operationAvailable;
constinit Operation* s_operation = nullptr;  ///< the worker deletes it
constinit Result s_result = Result::Pending;

[[noreturn]] void mcUpdateProc() {
    std::unique_lock lock(s_mutex);
    for (;;) {
        while (!s_operation)
            s_operationAvailable.wait(s_mutex);
        lock.unlock();
        const Result result = s_operation->run();
        lock.lock();
        delete std::exchange(s_operation, nullptr);
        s_result = result;
    }
}

Result workerResult() {
    const std::lock_guard lock(s_mutex);
    return s_result;
}

/// The video frame in which the last operation was queued.
constinit std::optional<std::int64_t> s_queuedInFrame;

}  // namespace

Result toResult(CardAnswer answer, std::initializer_list<CardAnswer> toldApart) {
    if (answer == CardAnswer::Ready)
        return Result::Success;
    if (answer != CardAnswer::NoCard && std::ranges::find(toldApart, answer) == toldApart.end())
        return Result::OtherError;
    switch (answer) {
    case CardAnswer::NoCard:
    case CardAnswer::WrongDevice: return Result::NoCard;
    case CardAnswer::IoError: return Result::IoError;
    case CardAnswer::Broken: return Result::BrokenCard;
    case CardAnswer::OtherEncoding: return Result::OtherEncoding;
    case CardAnswer::NoFile: return Result::NoFile;
    case CardAnswer::NoEntry:
    case CardAnswer::NoSpace:
    case CardAnswer::BeyondFile: return Result::NoSpace;
    default: return Result::OtherError;
    }
}

void Operation::queue(std::unique_ptr<Operation> operation) {
    if (!s_queuedInFrame)
        platform::OSCreateThread(mcUpdateProc);
    else if (workerResult() == Result::Pending)
        getResultBlocking();
    s_queuedInFrame = platform::getRetraceCount();

    const std::lock_guard lock(s_mutex);
    s_operation = operation.release();
    s_result = Result::Pending;
    s_operationAvailable.signal();
}

Result MountOperation::run() {
    const CardAnswer answer = platform::CARDMount(slot);
    if (answer != CardAnswer::Ready && answer != CardAnswer::OtherEncoding && answer != CardAnswer::Broken)
        return toResult(answer, {CardAnswer::IoError, CardAnswer::WrongDevice});
    const Result result = afterMount();
    platform::CARDUnmount();
    return result;
}

Result CheckOperation::afterMount() {
    const CardAnswer answer = platform::CARDCheck();
    if (answer == CardAnswer::Ready)
        return afterCheck();
    return toResult(answer, {CardAnswer::OtherEncoding, CardAnswer::Broken, CardAnswer::IoError});
}

Result getResult(float* progress) {
    // Callers are written for a card that takes time: what they read straight after queuing must be "pending".
    const bool mayPublish = s_queuedInFrame && platform::getRetraceCount() > *s_queuedInFrame;
    const Result result = mayPublish ? workerResult() : Result::Pending;
    if (progress)
        *progress = result == Result::Pending ? 0.0f : 1.0f;
    return result;
}

Result getResultBlocking() {
    while (s_queuedInFrame && getResult() == Result::Pending) {
        platform::VIWaitForRetrace();
        // The worker answers, not a service, and the main loop's pass has run the services' frame for this tick: a
        // frame more before the tick is over would run their timers, a card page's six seconds among them, at twice
        // their pace on a page that asks the card in every tick. A wait that outlasts the tick keeps them going, a
        // frame for each tick that comes due, as a busy machine's waits do.
        if (platform::isMainLoopPassDue()) {
            platform::passDueTickInWait();
            kesh::getSystemScheduler().runFrame();
        }
    }
    return getResult();
}

}  // namespace vorn::mc
