// Cooperative run queues ticked frame by frame. Main thread only.
#pragma once

#include "elem/kesh/task/Task.h"

#include <array>
#include <cstdint>

namespace kesh {

/// Runs each queued Task in its frame. Frames count from 1, and pass only when the scheduler's owner calls runTo.
class Scheduler {
public:
    static constexpr int kPriorityCount = 32;
    static constexpr int kNotRunning = -1;

    Scheduler() = default;
    ~Scheduler() { abortAllTasks(); }

    /// Runs every frame from the next one up to, but not including, `frame`. `scale` stretches their length.
    /// A frame for which no task is due runs nothing at all.
    void runTo(std::uint32_t frame, float scale = 1.0f);
    /// Runs one frame; called from one of this scheduler's own tasks it does nothing.
    void runFrame() { runTo(currentFrame + 1); }

    /// Unqueues every task and calls its abortTask.
    void abortAllTasks();

    /// Whether the turn of that priority in that frame is still to come.
    bool isFuture(std::uint32_t frame, unsigned priority) const;
    /// The queue that Task::scheduleAt picks.
    TaskBucket& getTaskBucket(std::uint32_t frame, unsigned priority);

    /// The frame being run; between runs, the next frame.
    std::uint32_t getCurrentFrame() const { return currentFrame; }
    /// The first frame that has not begun.
    std::uint32_t getNextFrame() const { return nextFrame; }
    /// The priority being run, or kNotRunning.
    int getCurrentPriority() const { return currentPriority; }
    /// Each frame adds its length in whole milliseconds, so this clock runs a little slow. It wraps round.
    std::int32_t getTimeMs() const { return static_cast<std::int32_t>(timeMs); }

    /// The owner sets both before a run; they start at 0.
    void setFrameTiming(float secondsPerFrame, float framesPerSecond) {
        frameTime = secondsPerFrame;
        frameRate = framesPerSecond;
    }
    float getFrameTime() const { return frameTime; }
    float getFrameRate() const { return frameRate; }
    /// Seconds per frame, and frames per second, of the latest run: the step that a task integrates over.
    float getScaledFrameTime() const { return scaledFrameTime; }
    float getScaledFrameRate() const { return scaledFrameRate; }

    /// Called after every task update; null for none.
    void setTaskHook(void (*hook)()) { taskHook = hook; }
    /// Called before the tasks of each priority that has any; null for none.
    void setPriorityHook(void (*hook)(int priority)) { priorityHook = hook; }

private:
    static constexpr std::uint32_t kWheelSize = 64;

    TaskBucket& wheelSlot(std::uint32_t frame) { return wheel[frame % kWheelSize]; }
    void runNextFrame();
    void admitFarTasks();
    void runPriority(int priority);
    static void destroyBucket(TaskBucket& bucket);

    std::uint32_t timeMs = 0;
    std::uint32_t currentFrame = 1;
    std::uint32_t nextFrame = 1;
    int currentPriority = kNotRunning;
    void (*taskHook)() = nullptr;
    void (*priorityHook)(int) = nullptr;
    float frameTime = 0.0f;
    float frameRate = 0.0f;
    float scaledFrameTime = 0.0f;
    float scaledFrameRate = 0.0f;
    std::array<TaskBucket, kPriorityCount> priorityQueues;  ///< due in the frame being run
    std::array<TaskBucket, kWheelSize> wheel;               ///< due in the coming frames, by frame number
    TaskBucket farFuture;                                   ///< due beyond the wheel's reach
};

/// The scheduler of the service tasks, which keeps running while the game is paused and during blocking waits.
/// It is made on first use and never destroyed.
Scheduler& getSystemScheduler();

}  // namespace kesh
