/*
 * Runs a fade as a scheduled task that moves the alpha of one colour by a fixed step per tick.
 * Starting a fade sets the level, the target and the step together and schedules the task, which
 * then reschedules itself until the level has stood at its target for a few ticks. The sound level
 * is worked out from the same alpha, so picture and sound cannot drift apart.
 */
#include "elem/vorn/world/Fader.h"

#include "elem/kesh/task/Task.h"
#include "elem/vorn/world/Sim.h"

#include <algorithm>

namespace vorn {
namespace {

constexpr int kFaderPriority = 9;
constexpr int kSettleTicks = 3;
constexpr float kClear = 0.0f;
constexpr float kOpaque = 1.0f;
constexpr float kVolumeWhenOpaque = -100.0f;

class FaderImp : public Fader, public kesh::Task {
public:
    explicit FaderImp(kesh::Scheduler* scheduler) : Task(scheduler, kFaderPriority) {}

    void fadeIn(float seconds, const kesh::Color4f& from) override { begin(kOpaque, kClear, seconds, from); }
    void fadeOut(float seconds, const kesh::Color4f& to) override { begin(kClear, kOpaque, seconds, to); }
    const kesh::Color4f& getColor() const override { return color; }
    // Linear in the level: an alpha of 0.25 gives -25.
    float getVolume() const override { return kVolumeWhenOpaque * color.a; }
    bool fadeComplete() const override { return settledTicks == kSettleTicks && color.a == target; }

    void updateTask() override {
        const float level = color.a + step;
        // The clamp lands on exactly 0 or 1 when a step overshoots, which is what lets the level
        // be compared with `target` by plain equality.
        color.a = level > kClear ? std::min(level, kOpaque) : kClear;
        if (color.a == target)
            ++settledTicks;
        if (settledTicks < kSettleTicks)
            scheduleIn(1);
    }

private:
    void begin(float startLevel, float endLevel, float seconds, const kesh::Color4f& tint) {
        const bool atOnce = seconds <= 0.0f;
        color = tint;
        color.a = atOnce ? endLevel : startLevel;
        target = endLevel;
        // Before the first tick the rate is still 0, and the infinite step ends the fade in one update.
        step = atOnce ? 0.0f : (endLevel - startLevel) / (seconds * g_updateTicksPerSecond);
        // A new fade may interrupt an old one; the count starts again, so `fadeComplete` is false
        // at once, even for a fade that takes no time.
        settledTicks = 0;
        scheduleIn(0);
    }

    float target = kClear;
    float step = 0.0f;
    kesh::Color4f color;
    int settledTicks = 0;
};

}  // namespace

std::unique_ptr<Fader> Fader::make(kesh::Scheduler* scheduler) {
    return std::make_unique<FaderImp>(scheduler);
}

}  // namespace vorn
