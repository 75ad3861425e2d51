#include "elem/vorn/gamecube/CardOperation.h"

#include "elem/kesh/gamecube/Hardware.h"
#include "platform/Clock.h"
#include "platform/Retrace.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace vorn::mc {

using platform::CardAnswer;

namespace {

/// Runs one operation at a time. At exit it lets the one in hand finish.
class Worker {
public:
    void start(std::unique_ptr<Operation> next) {
        waitUntilIdle();
        const std::lock_guard lock(mutex);
        operation = std::move(next);
        result = Result::Pending;
        changed.notify_all();
    }

    void waitUntilIdle() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return !operation; });
    }

    Result getResult() {
        const std::lock_guard lock(mutex);
        return result;
    }

private:
    void mcUpdateProc(std::stop_token stop) {
        std::unique_lock lock(mutex);
        while (changed.wait(lock, stop, [this] { return operation != nullptr; })) {
            lock.unlock();
            const Result outcome = operation->run();
            lock.lock();
            operation.reset();
            result = outcome;
            changed.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable_any changed;
    std::unique_ptr<Operation> operation;
    Result result = Result::Pending;
    std::jthread thread{[this](std::stop_token stop) { mcUpdateProc(stop); }};
};

Worker& worker() {
    static Worker s_worker;
    return s_worker;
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
    worker().start(std::move(operation));
    s_queuedInFrame = platform::getRetraceCount();
    // Virtual time does not pass while the host works, so every run sees the result in the same frame.
    if (platform::Clock::isVirtual())
        worker().waitUntilIdle();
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
    const Result result = mayPublish ? worker().getResult() : Result::Pending;
    if (progress)
        *progress = result == Result::Pending ? 0.0f : 1.0f;
    return result;
}

Result getResultBlocking() {
    while (s_queuedInFrame && getResult() == Result::Pending)
        kesh::waitForNextFrame();
    return getResult();
}

}  // namespace vorn::mc
