// Buttons and sticks that level scripts press as if the player did, through the pad's injected values.
#pragma once

#include "elem/kesh/gamecube/Controller.h"
#include "elem/kesh/task/Task.h"

namespace game {

/// Holds a button of the game's pad down for `seconds`: a time T above 0 covers ceil(T / tick length) ticks.
class FakeButtonTask : public kesh::Task {
public:
    static constexpr int kPriority = 1;

    FakeButtonTask(kesh::Scheduler* scheduler, kesh::Button button, float seconds);
    /// The button reads up again from the next pad update.
    ~FakeButtonTask() override;

    void updateTask() override;

private:
    float remaining;
    kesh::Button button;
};

/// Eases a stick from rest to (x, y) over `easeIn` seconds, holds it for `time` and eases back over `easeOut`.
class FakeStickTask : public kesh::Task {
public:
    static constexpr int kPriority = 1;

    enum class Stick { Main, C };

    struct Motion {
        float x = 0.0f;
        float y = 0.0f;  ///< up is positive
        float time = 0.0f;
        float easeIn = 0.0f;
        float easeOut = 0.0f;
    };

    FakeStickTask(kesh::Scheduler* scheduler, Stick stick, const Motion& motion);
    /// The real stick position returns at the next pad update.
    ~FakeStickTask() override;

    void updateTask() override;

private:
    enum class Phase { EaseIn, Hold, EaseOut };

    /// The share of the deflection for this tick; false when the motion has ended.
    bool settle(float& factor);
    kesh::Vec2f& current() const;
    kesh::Vec2f& injected() const;

    Phase phase = Phase::EaseIn;
    float elapsed = 0.0f;
    Stick stick;
    Motion motion;
};

}  // namespace game
