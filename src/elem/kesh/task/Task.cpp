/*
 * Keeps a task's place in the queues and the order in which queued tasks run. Scheduling only
 * appends to the bucket that the scheduler picks, and TaskBucket::sort restores the order by
 * sortKey just before a priority runs. The scheduling calls need a scheduler to have been set.
 */
#include "elem/kesh/task/Task.h"

#include "elem/kesh/task/Scheduler.h"
#include "elem/kesh/util/Debug.h"

namespace kesh {

std::uint32_t Task::sm_uneeqifier_count = 0;

Task::Task(Scheduler* scheduler, int priority) : taskScheduler(scheduler), sortKey(++sm_uneeqifier_count) {
    setPriority(priority);
}

void Task::setScheduler(Scheduler* scheduler) {
    unschedule();
    taskScheduler = scheduler;
}

void Task::setPriority(int priority) {
    if (priority < 0 || priority >= Scheduler::kPriorityCount)
        die("Task priority %d is out of range.", priority);
    // Priority 5 and age 7 give 0x05000007, so one comparison orders by priority and then by age.
    // The age keeps 24 bits of the count and starts again from 0 after 16,777,215.
    sortKey = static_cast<std::uint32_t>(priority) << kPriorityShift | (sortKey & kAgeMask);
}

bool Task::inBucket(const TaskBucket& bucket) const {
    const Task* task = bucket.first();
    while (task && task != this)
        task = bucket.after(*task);
    return task != nullptr;
}

void Task::scheduleAt(std::uint32_t frame) {
    dueFrame = frame;
    taskScheduler->getTaskBucket(frame, getPriority()).append(*this);
}

void Task::scheduleIn(std::uint32_t frames) {
    scheduleAt(taskScheduler->getCurrentFrame() + frames);
}

void Task::scheduleSoon() {
    scheduleIn(taskScheduler->isFuture(taskScheduler->getCurrentFrame(), getPriority()) ? 0 : 1);
}

void TaskBucket::sort() {
    unsigned count = 0;
    bool inOrder = true;
    for (const TaskLink* link = head.nextTask; link != &head; link = link->nextTask) {
        // The first task is not compared, because the link before it is the head, which is no Task
        // and has no key.
        if (count++ > 0 && keyOf(link) < keyOf(link->prevTask))
            inOrder = false;
    }
    if (inOrder)
        return;

    TaskLink* unsorted = head.nextTask;
    TaskLink* tail = &head;
    // Merging maintains only the next links, so this walk rebuilds the previous ones, and the ring
    // is then closed through the head.
    for (TaskLink* link = mergeSortSingle(unsorted, count); link; link = link->nextTask) {
        tail->nextTask = link;
        link->prevTask = tail;
        tail = link;
    }
    tail->nextTask = &head;
    head.prevTask = tail;
}

/// Takes `count` tasks off the front of `list` and returns them sorted, chained by their next links up to a null.
TaskLink* TaskBucket::mergeSortSingle(TaskLink*& list, unsigned count) {
    if (count == 1) {
        TaskLink* single = list;
        list = single->nextTask;
        single->nextTask = nullptr;
        return single;
    }
    TaskLink* left = mergeSortSingle(list, count / 2);
    TaskLink* right = mergeSortSingle(list, count - count / 2);

    TaskLink* merged = nullptr;
    TaskLink** end = &merged;
    while (left && right) {
        // A reference to left or right itself, so assigning to it below advances the list that
        // gave the task. On equal keys left wins, which keeps their order.
        TaskLink*& lower = keyOf(right) < keyOf(left) ? right : left;
        *end = lower;
        end = &lower->nextTask;
        lower = lower->nextTask;
    }
    *end = left ? left : right;
    return merged;
}

}  // namespace kesh
