// Delivery of state-machine messages to a thing, at once or after a delay that counts on through a pause.
#pragma once

#include "elem/kesh/task/Task.h"
#include "elem/kesh/util/WeakPtr.h"
#include "elem/vorn/world/Thing.h"
#include "main/player/CSMessage.h"

#include <memory>
#include <vector>

namespace game {

/// One delayed delivery. It holds its target weakly: a target that dies first gets nothing.
class CSMessageTask {
public:
    CSMessageTask(vorn::Thing* target, std::unique_ptr<CSMessage> message, float seconds);
    virtual ~CSMessageTask() = default;

    /// Counts `dt` seconds down and delivers when none are left.
    virtual void update(double dt);
    bool isDone() const { return done; }

private:
    float secondsLeft;
    std::unique_ptr<CSMessage> message;
    kesh::WeakPtr<vorn::Thing> target;
    bool done = false;
};

/// Runs on the system scheduler, so that delays pass while the game is paused. It sleeps while it has nothing to
/// deliver.
class CSMessageRouter : public kesh::Task {
public:
    static constexpr int kPriority = 6;

    CSMessageRouter();
    ~CSMessageRouter() override;

    /// With a delay of 0 the thing's `onMessage` gets `message` now and the caller keeps it; otherwise a copy is
    /// delivered after `delay` seconds.
    static void sendMessage(vorn::Thing* thing, const CSMessage& message, float delay);

    void addMessageTask(std::unique_ptr<CSMessageTask> task);
    /// Drops every pending delivery.
    void killAllMessageTasks();
    /// Destroys a task that is done; false for one that is not.
    bool deleteMessageTask(std::unique_ptr<CSMessageTask>& task);
    std::size_t pendingCount() const { return tasks.size(); }

    void updateTask() override;

private:
    std::vector<std::unique_ptr<CSMessageTask>> tasks;
};

/// The one router, made on first use. It is never destroyed, so exit order cannot touch a dead scheduler.
CSMessageRouter& GetMessageRouter();

}  // namespace game
