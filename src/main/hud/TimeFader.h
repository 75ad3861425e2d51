// A screen fader that measures its fades on the time base rather than in ticks. Nothing makes one in this game.
#pragma once

#include "elem/kesh/math/Color.h"
#include "elem/kesh/task/Task.h"
#include "elem/kesh/util/Timer.h"
#include "elem/vorn/world/Fader.h"

namespace game {

class TimeFader final : public vorn::Fader, public kesh::Task {
public:
    /// Idle on `scheduler` until a fade starts.
    explicit TimeFader(kesh::Scheduler* scheduler);

    /// Over `seconds`; 0 or less jumps to the end.
    void fadeIn(float seconds, const kesh::Color4f& color) override;
    void fadeOut(float seconds, const kesh::Color4f& color) override;
    /// The alpha is the cover, 0 clear to 1 covered.
    const kesh::Color4f& getColor() const override { return color; }
    /// 0 when clear, -100 when covered.
    float getVolume() const override { return -100.0f * color.a; }
    /// Only a covered screen: a finished fade in does not count.
    bool fadeComplete() const override { return color.a == 1.0f; }

    void updateTask() override;

private:
    void start(float seconds, const kesh::Color4f& newColor, float newTarget);

    kesh::Timer timer;
    kesh::Color4f color{0, 0, 0, 0};
    float lastTime = 0;
    float target = 0;
    float rate = 0;
};

}  // namespace game
