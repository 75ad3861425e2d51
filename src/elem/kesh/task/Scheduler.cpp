/*
 * Turns a rising frame number into task updates: runTo steps through the frames, and each step
 * moves the due wheel slot into the priority queues and drains those from 0 upwards. getTaskBucket
 * decides where a queued task waits: in a priority queue if its frame has begun, in the wheel if
 * it is among the next 64 frames, otherwise in farFuture. Tasks leave farFuture by an exact match
 * on their due frame, so admitFarTasks has to run in every frame, even an idle one.
 */
#include "elem/kesh/task/Scheduler.h"

#include "elem/kesh/math/Truncate.h"
#include "elem/kesh/util/NeverDestroyed.h"

namespace kesh {
namespace {

constexpr float kMillisecondsPerSecond = 1000.0f;

}  // namespace

void Scheduler::runTo(std::uint32_t frame, float scale) {
    // A blocking wait inside one of our own tasks ends up here, and must leave the run in progress as it is.
    if (frame <= nextFrame)
        return;

    scaledFrameTime = frameTime * scale;
    scaledFrameRate = frameRate / scale;

    // A script error can unwind through a run.
    struct EndOfRun {
        // Leaving currentFrame behind nextFrame would make the next runFrame ask for a frame that
        // has already begun, and so do nothing.
        Scheduler& scheduler;
        ~EndOfRun() {
            scheduler.currentPriority = kNotRunning;
            scheduler.currentFrame = scheduler.nextFrame;
        }
    } const endOfRun{*this};

    while (nextFrame < frame)
        runNextFrame();
}

void Scheduler::runNextFrame() {
    currentFrame = nextFrame++;
    timeMs += static_cast<std::uint32_t>(truncateTo<std::int32_t>(scaledFrameTime * kMillisecondsPerSecond));
    admitFarTasks();

    TaskBucket& due = wheelSlot(currentFrame);
    if (due.empty())
        return;
    while (Task* task = due.first())
        priorityQueues[task->getPriority()].append(*task);
    for (int priority = 0; priority < kPriorityCount; ++priority)
        runPriority(priority);
}

/// Moves in the tasks of the frame that has just come within the wheel's reach.
void Scheduler::admitFarTasks() {
    // One frame further would share the slot that is due now and not yet emptied: in frame 100, a
    // task for 164 would land in slot 36 and run 64 frames early.
    const std::uint32_t frame = currentFrame + kWheelSize - 1;
    for (Task* task = farFuture.first(); task;) {
        Task* next = farFuture.after(*task);
        if (task->getDueFrame() == frame)
            wheelSlot(frame).append(*task);
        task = next;
    }
}

void Scheduler::runPriority(int priority) {
    currentPriority = priority;
    TaskBucket& queue = priorityQueues[priority];
    if (queue.empty())
        return;
    if (priorityHook)
        priorityHook(priority);
    queue.sort();
    while (Task* task = queue.first()) {
        // Unqueued first, so that the update can queue the task again or delete it; the task is
        // not touched afterwards.
        task->unschedule();
        task->updateTask();
        if (taskHook)
            taskHook();
    }
}

bool Scheduler::isFuture(std::uint32_t frame, unsigned priority) const {
    if (frame < currentFrame)
        return false;
    // While priority 5 runs in frame 10, priority 6 of that frame is still to come, but 5 is not.
    return frame >= nextFrame || static_cast<unsigned>(currentPriority) < priority;
}

TaskBucket& Scheduler::getTaskBucket(std::uint32_t frame, unsigned priority) {
    if (frame < nextFrame)
        return priorityQueues[priority];
    return frame - nextFrame < kWheelSize ? wheelSlot(frame) : farFuture;
}

void Scheduler::abortAllTasks() {
    for (TaskBucket& bucket : priorityQueues)
        destroyBucket(bucket);
    for (TaskBucket& bucket : wheel)
        destroyBucket(bucket);
    destroyBucket(farFuture);
}

void Scheduler::destroyBucket(TaskBucket& bucket) {
    while (Task* task = bucket.first()) {
        task->unschedule();
        task->abortTask();
    }
}

Scheduler& getSystemScheduler() {
    static NeverDestroyed<Scheduler> s_scheduler;
    return *s_scheduler;
}

}  // namespace kesh
