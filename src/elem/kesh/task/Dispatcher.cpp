#include "elem/kesh/task/Dispatcher.h"

#include "elem/kesh/util/Debug.h"

#include <vector>

namespace kesh {
namespace {

/// Lies under the work of a critical section, and ends the section when it is reached.
class SuspensionFrame final : public DispatchFrame {
public:
    void record(DispatchThread& thread) { suspendedThreads.emplace_back(&thread); }

    FrameResult update() override {
        for (const WeakPtr<DispatchThread>& thread : suspendedThreads) {
            if (thread)
                thread->handleResume();
        }
        DispatchThread* ownThread = getThread();
        delete this;
        ownThread->handleResume();
        return FrameResult::RunAgain;
    }

    bool handleException(const char* name) override {
        for (const WeakPtr<DispatchThread>& thread : std::exchange(suspendedThreads, {})) {
            if (thread)
                thread->handleResume();
            if (thread)
                thread->raiseException(name);
        }
        return false;
    }

private:
    std::vector<WeakPtr<DispatchThread>> suspendedThreads;
};

}  // namespace

DispatchFrame::~DispatchFrame() {
    if (ownerThread)
        ownerThread->remove(*this);
    else
        delete frameBelow;
}

void DispatchFrame::chainBelow(std::unique_ptr<DispatchFrame> frames) {
    if (frameBelow)
        frameBelow->chainBelow(std::move(frames));
    else
        frameBelow = frames.release();
}

DispatchThread::~DispatchThread() {
    dying = true;
    while (topFrame)
        delete topFrame;
    if (dispatcher.updateCursor == this)
        dispatcher.updateCursor = dispatcher.threads.after(*this);
}

void DispatchThread::push(std::unique_ptr<DispatchFrame> frames) {
    DispatchFrame* const oldTop = std::exchange(topFrame, frames.release());
    DispatchFrame** link = &topFrame;
    for (; *link; link = &(*link)->frameBelow)
        (*link)->ownerThread = this;
    *link = oldTop;
}

bool DispatchThread::raiseException(const char* name) {
    while (DispatchFrame* frame = topFrame) {
        if (frame->handleException(name))
            return true;
        delete frame;
    }
    return false;
}

void DispatchThread::handleSuspend() {
    suspended = true;
    if (topFrame)
        topFrame->handleSuspend();
}

void DispatchThread::handleResume() {
    suspended = false;
    if (topFrame)
        topFrame->handleResume();
}

DispatchFrame*& DispatchThread::linkTo(const DispatchFrame& frame) {
    DispatchFrame** link = &topFrame;
    while (*link != &frame)
        link = &(*link)->frameBelow;
    return *link;
}

void DispatchThread::remove(const DispatchFrame& frame) {
    linkTo(frame) = frame.frameBelow;
    if (runningFrame == &frame)
        runningFrame = nullptr;
}

Dispatcher::ScopedSpawn::ScopedSpawn(Dispatcher* dispatcher) {
    if (dispatcher && !dispatcher->currentThread)
        dispatcher->currentThread = spawned = dispatcher->spawn();
}

Dispatcher::ScopedSpawn::~ScopedSpawn() {
    if (!spawned)
        return;
    spawned->dispatcher.currentThread.reset();
    if (!spawned->topFrame)
        delete spawned.get();
}

Dispatcher::~Dispatcher() {
    currentThread.reset();
    killOtherThreads();
}

void Dispatcher::updateDispatcher() {
    updateCursor = threads.first();
    while (updateCursor) {
        currentThread = updateCursor;
        runThread(*updateCursor);
    }
    currentThread.reset();
}

/// One update of the thread's top frame. The cursor stays on the thread if it is to run again.
void Dispatcher::runThread(DispatchThread& thread) {
    if (!thread.topFrame) {
        delete &thread;
        return;
    }
    if (thread.suspended) {
        updateCursor = threads.after(thread);
        return;
    }

    // The update may delete its own frame, and even its thread.
    const WeakPtr<DispatchThread> alive = &thread;
    thread.runningFrame = thread.topFrame;
    const FrameResult result = thread.runningFrame->update();
    if (!alive)
        return;

    if (result == FrameResult::Yield || result == FrameResult::PopAndYield || result == FrameResult::EndThread)
        updateCursor = threads.after(thread);
    if (result == FrameResult::Fork)
        fork(thread.runningFrame);
    if (result == FrameResult::Pop || result == FrameResult::PopAndYield)
        delete thread.runningFrame;
    if (result == FrameResult::EndThread || (result == FrameResult::PopAndYield && alive && !thread.topFrame))
        delete &thread;
}

DispatchThread& Dispatcher::requireCurrentThread() const {
    if (!currentThread)
        die("The dispatcher has no current thread.");
    return *currentThread;
}

void Dispatcher::push(std::unique_ptr<DispatchFrame> frames) {
    requireCurrentThread().push(std::move(frames));
}

DispatchThread* Dispatcher::spawn(std::unique_ptr<DispatchFrame> frames) {
    auto* thread = new DispatchThread(*this);
    threads.pushBack(*thread);
    thread->push(std::move(frames));
    return thread;
}

DispatchThread* Dispatcher::fork(DispatchFrame* frame) {
    DispatchThread* thread = frame ? frame->ownerThread : nullptr;
    if (!thread || thread->topFrame == frame)
        return nullptr;
    thread->linkTo(*frame) = nullptr;
    DispatchThread* forked = spawn(std::unique_ptr<DispatchFrame>(std::exchange(thread->topFrame, frame)));
    if (thread->runningFrame && thread->runningFrame->ownerThread == forked)
        thread->runningFrame = nullptr;
    return forked;
}

/// A dying frame may kill threads itself. So each victim is sought afresh, and one that is dying already is left to it.
DispatchThread* Dispatcher::findVictim(DispatchThread* from, const DispatchThread* spared) const {
    while (from && (from == spared || from->dying))
        from = threads.after(*from);
    return from;
}

void Dispatcher::killOtherThreads() {
    while (DispatchThread* victim = findVictim(threads.first(), currentThread))
        delete victim;
}

void Dispatcher::killNewerThreads(const DispatchThread* thread) {
    const WeakPtr<DispatchThread> survivor = isValidThread(thread);
    while (DispatchThread* victim = findVictim(survivor, survivor))
        delete victim;
}

DispatchThread* Dispatcher::isValidThread(const DispatchThread* thread) const {
    for (DispatchThread& candidate : threads) {
        if (&candidate == thread)
            return &candidate;
    }
    return nullptr;
}

void Dispatcher::suspendAllThreads() {
    DispatchThread& current = requireCurrentThread();
    auto suspension = std::make_unique<SuspensionFrame>();
    for (DispatchThread* thread = threads.first(); thread; thread = threads.after(*thread)) {
        if (thread->suspended || (!thread->canBeSuspended() && thread != &current))
            continue;
        thread->handleSuspend();
        if (thread != &current)
            suspension->record(*thread);
    }
    current.push(std::move(suspension));
    current.handleResume();
}

}  // namespace kesh
