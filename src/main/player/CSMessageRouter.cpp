/*
 * Hands messages to their targets directly or from a list of delayed tasks that is counted down on
 * each run of the router. sendMessage clones a delayed message into a task, so the caller's own
 * may die first. Adding a task wakes the router, and a run that finds the list empty does not
 * reschedule itself.
 */
#include "main/player/CSMessageRouter.h"

#include "elem/kesh/task/Scheduler.h"

#include <algorithm>

namespace game {

CSMessageTask::CSMessageTask(vorn::Thing* target, std::unique_ptr<CSMessage> message, float seconds)
    : secondsLeft(seconds), message(std::move(message)), target(target) {}

void CSMessageTask::update(double dt) {
    vorn::Thing* thing = target.get();
    if (!thing) {
        done = true;
        return;
    }
    // With ticks of 1/60 second a delay of 0.04 leaves about 0.023, 0.007 and then 0, so the third
    // tick delivers.
    secondsLeft = std::max(0.0f, static_cast<float>(secondsLeft - dt));
    if (secondsLeft > 0)
        return;
    done = true;
    if (message)
        thing->onMessage(*message);
}

CSMessageRouter::CSMessageRouter() : kesh::Task(&kesh::getSystemScheduler(), kPriority) {}

CSMessageRouter::~CSMessageRouter() {
    killAllMessageTasks();
}

void CSMessageRouter::sendMessage(vorn::Thing* thing, const CSMessage& message, float delay) {
    if (!thing)
        return;
    if (delay == 0) {
        thing->onMessage(message);
        return;
    }
    GetMessageRouter().addMessageTask(
        std::make_unique<CSMessageTask>(thing, std::unique_ptr<CSMessage>(message.clone()), delay));
}

void CSMessageRouter::addMessageTask(std::unique_ptr<CSMessageTask> task) {
    tasks.push_back(std::move(task));
    if (!isScheduled())
        scheduleSoon();
}

void CSMessageRouter::killAllMessageTasks() {
    tasks.clear();
}

bool CSMessageRouter::deleteMessageTask(std::unique_ptr<CSMessageTask>& task) {
    if (!task->isDone())
        return false;
    task.reset();
    return true;
}

void CSMessageRouter::updateTask() {
    if (tasks.empty())
        return;
    const double dt = getScheduler()->getScaledFrameTime();
    // A delivery may send further messages, which join the end of the list and wait for the next tick.
    const std::size_t count = tasks.size();
    // Goes by index because a delivery can grow the vector and move its storage.
    for (std::size_t i = 0; i < count; ++i)
        tasks[i]->update(dt);
    // Finished tasks are freed and the rest slide down in their old order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tasks.size(); ++i)
        if (i >= count || !deleteMessageTask(tasks[i]))
            tasks[kept++] = std::move(tasks[i]);
    tasks.resize(kept);
    scheduleIn(1);
}

CSMessageRouter& GetMessageRouter() {
    static CSMessageRouter* router = new CSMessageRouter;
    return *router;
}

}  // namespace game
