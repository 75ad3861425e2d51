// The unit of work that a Scheduler runs.
#pragma once

#include <cstdint>

namespace kesh {

class Scheduler;
class TaskBucket;

/// A place in a circular queue of tasks; both links are null outside a queue.
struct TaskLink {
    TaskLink* nextTask = nullptr;
    TaskLink* prevTask = nullptr;
};

/// Queued for a frame, a task is updated once in that frame and then lies dormant until it is queued again. Within a
/// frame, tasks run by priority (0 first, 31 last) and then oldest first. Queuing allocates nothing; queuing a task
/// that is queued already moves it; deleting a task is always safe, also from its own update.
class Task : private TaskLink {
public:
    /// Neither constructor queues the task.
    Task() : Task(nullptr, 0) {}
    Task(Scheduler* scheduler, int priority);
    virtual ~Task() { unschedule(); }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    virtual void updateTask() = 0;
    /// Called in place of the update when the scheduler drops its tasks. It may delete the task.
    virtual void abortTask() {}

    Scheduler* getScheduler() const { return taskScheduler; }
    /// Leaves the task unqueued.
    void setScheduler(Scheduler* scheduler);

    int getPriority() const { return static_cast<int>(sortKey >> kPriorityShift); }
    /// Keeps the task's age. A task that is queued for the frame being run keeps its turn in that frame.
    void setPriority(int priority);

    bool isScheduled() const { return nextTask != nullptr; }
    /// The frame that the task was last queued for.
    std::uint32_t getDueFrame() const { return dueFrame; }
    bool inBucket(const TaskBucket& bucket) const;

    /// Queues the task for an absolute frame. A frame that has begun means the frame being run; if the task's priority
    /// has had its turn there, or no run is in progress, it waits for the next frame in which any task is due.
    void scheduleAt(std::uint32_t frame);
    /// Queues the task `frames` after the current frame; from an update, 1 is the next frame. Outside a run the current
    /// frame is the next one to run, so there 0 is the next frame and 1 the one after.
    void scheduleIn(std::uint32_t frames);
    /// Queues the task for the current frame if its priority has yet to run there, else for the frame after.
    void scheduleSoon();

    void unschedule() {
        if (!isScheduled())
            return;
        prevTask->nextTask = nextTask;
        nextTask->prevTask = prevTask;
        nextTask = prevTask = nullptr;
    }

private:
    friend class TaskBucket;

    static constexpr int kPriorityShift = 24;
    static constexpr std::uint32_t kAgeMask = (1u << kPriorityShift) - 1;
    static std::uint32_t sm_uneeqifier_count;

    Scheduler* taskScheduler;
    std::uint32_t dueFrame = 0;
    std::uint32_t sortKey;  ///< the priority above the low bits of the creation count
};

/// A queue of tasks.
class TaskBucket {
public:
    TaskBucket() = default;
    TaskBucket(const TaskBucket&) = delete;
    TaskBucket& operator=(const TaskBucket&) = delete;

    bool empty() const { return head.nextTask == &head; }
    /// Both give null at the end of the queue.
    Task* first() const { return taskAt(head.nextTask); }
    Task* after(const Task& task) const { return taskAt(task.nextTask); }

    /// Takes the task out of whichever queue it is in.
    void append(Task& task) {
        task.unschedule();
        task.nextTask = &head;
        task.prevTask = head.prevTask;
        head.prevTask->nextTask = &task;
        head.prevTask = &task;
    }

    /// Puts the tasks in running order. A queue that is in order already costs one walk.
    void sort();

private:
    Task* taskAt(TaskLink* link) const { return link == &head ? nullptr : static_cast<Task*>(link); }
    static std::uint32_t keyOf(const TaskLink* link) { return static_cast<const Task*>(link)->sortKey; }
    static TaskLink* mergeSortSingle(TaskLink*& list, unsigned count);

    TaskLink head{&head, &head};
};

}  // namespace kesh
