// Cooperative threads of behaviour, each a stack of frames that resumes where it left off. They are not threads of the
// operating system: everything runs on the main thread.
#pragma once

#include "elem/kesh/util/Circular.h"
#include "elem/kesh/util/WeakPtr.h"

#include <memory>
#include <utility>

namespace kesh {

class Dispatcher;
class DispatchThread;

/// What the dispatcher does after a frame's update. Any other value acts as RunAgain.
enum class FrameResult {
    RunAgain = 0,     ///< update the thread's top frame, this one or one that it pushed, at once
    Pop = 1,          ///< delete this frame, even from under frames that it pushed, and run the thread again at once
    Fork = 2,         ///< move the frames that it pushed to a new last thread, and run this frame again at once
    Yield = 3,        ///< go on with the next thread
    PopAndYield = 4,  ///< delete this frame and go on with the next thread
    EndThread = 5,    ///< delete the thread with all its frames
};

/// One level of a thread's stack: the base of every mission.
class DispatchFrame {
public:
    /// A frame on a thread may be deleted at any depth, and leaves the stack.
    virtual ~DispatchFrame();
    DispatchFrame(const DispatchFrame&) = delete;
    DispatchFrame& operator=(const DispatchFrame&) = delete;

    virtual FrameResult update() = 0;
    virtual bool canBeSuspended() { return true; }
    virtual void handleSuspend() {}
    virtual void handleResume() {}
    /// True stops the exception at this frame; false has the frame deleted. The name may be null.
    virtual bool handleException(const char* /*name*/) { return false; }

    /// Null until the frame is pushed.
    DispatchThread* getThread() const { return ownerThread; }
    DispatchFrame* getFrameBelow() const { return frameBelow; }

    /// Before it is pushed, a frame can head a chain that is pushed as one: `frames` go to the bottom of that chain.
    void chainBelow(std::unique_ptr<DispatchFrame> frames);

protected:
    DispatchFrame() = default;

private:
    friend class DispatchThread;
    friend class Dispatcher;

    DispatchFrame* frameBelow = nullptr;
    DispatchThread* ownerThread = nullptr;
};

/// A stack of frames, which it owns. A thread belongs to its dispatcher; others hold it by WeakPtr, and may delete it.
class DispatchThread final : public Circular, public Weakable {
public:
    /// Deletes the frames from the top down.
    ~DispatchThread();

    /// Puts a frame, or a chain of them, on top. Null does nothing.
    void push(std::unique_ptr<DispatchFrame> frames);

    /// Offers the exception to the frames from the top down, deleting each that declines it.
    /// False when that empties the stack.
    bool raiseException(const char* name);

    /// These three pass the call on to the top frame, if there is one. A suspended thread is not updated.
    bool canBeSuspended() { return !topFrame || topFrame->canBeSuspended(); }
    void handleSuspend();
    void handleResume();
    bool isSuspended() const { return suspended; }

    DispatchFrame* getTopFrame() const { return topFrame; }
    Dispatcher* getDispatcher() const { return &dispatcher; }

private:
    friend class DispatchFrame;
    friend class Dispatcher;

    explicit DispatchThread(Dispatcher& dispatcher) : dispatcher(dispatcher) {}

    /// The pointer in the stack that leads to `frame`.
    DispatchFrame*& linkTo(const DispatchFrame& frame);
    void remove(const DispatchFrame& frame);

    Dispatcher& dispatcher;
    DispatchFrame* topFrame = nullptr;
    DispatchFrame* runningFrame = nullptr;  ///< the frame last given an update, for as long as it is on the stack
    bool suspended = false;
    bool dying = false;
};

/// Owns threads and gives each its turn, oldest first.
class Dispatcher {
public:
    /// Lets code outside an update push frames: if the dispatcher has no current thread, a new one is current for the
    /// scope, and stays if it was given frames.
    class ScopedSpawn {
    public:
        /// A null dispatcher is accepted.
        explicit ScopedSpawn(Dispatcher* dispatcher);
        ~ScopedSpawn();
        ScopedSpawn(const ScopedSpawn&) = delete;
        ScopedSpawn& operator=(const ScopedSpawn&) = delete;

    private:
        WeakPtr<DispatchThread> spawned;
    };

    Dispatcher() = default;
    ~Dispatcher();

    /// Runs every thread that is not suspended until it yields, including threads made on the way, and deletes those
    /// that have run out of frames.
    void updateDispatcher();

    /// The thread being updated or that of a ScopedSpawn; otherwise null.
    DispatchThread* getCurrentThread() const { return currentThread; }
    const CircularList<DispatchThread>& getThreads() const { return threads; }

    /// Pushes on the current thread; dies when there is none.
    void push(std::unique_ptr<DispatchFrame> frames);
    /// Makes a frame and pushes it.
    template <class Frame, class... Args>
    Frame& push(Args&&... args) {
        auto frame = std::make_unique<Frame>(std::forward<Args>(args)...);
        Frame& pushed = *frame;
        push(std::unique_ptr<DispatchFrame>(std::move(frame)));
        return pushed;
    }

    /// Starts a new last thread with these frames.
    DispatchThread* spawn(std::unique_ptr<DispatchFrame> frames = nullptr);
    /// Moves the frames above `frame` to a new last thread. Null, and nothing changes, when there are none.
    DispatchThread* fork(DispatchFrame* frame);

    /// Deletes every thread but the current one.
    void killOtherThreads();
    /// Deletes the threads that come after `thread`; none if that is not one of ours.
    void killNewerThreads(const DispatchThread* thread);
    /// `thread` if it is one of ours, else null.
    DispatchThread* isValidThread(const DispatchThread* thread) const;

    /// Opens a critical section on the current thread: every other thread that agrees is suspended until the frames
    /// pushed after this call have popped. An exception that passes out of those frames resumes the suspended threads
    /// and is raised on each of them too.
    void suspendAllThreads();

private:
    friend class DispatchThread;

    DispatchThread& requireCurrentThread() const;
    DispatchThread* findVictim(DispatchThread* from, const DispatchThread* spared) const;
    void runThread(DispatchThread& thread);

    CircularList<DispatchThread> threads;
    WeakPtr<DispatchThread> currentThread;
    DispatchThread* updateCursor = nullptr;  ///< where updateDispatcher stands; a dying thread moves it on
};

}  // namespace kesh
