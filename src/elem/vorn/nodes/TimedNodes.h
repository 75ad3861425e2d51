// Nodes whose outputs move with time. Each keeps itself awake until it comes to rest.
#pragma once

#include "elem/vorn/graph/Node.h"

namespace vorn {

/// Runs `currentTime` towards the end that the sign of `rate` gives, and stops there or wraps round.
class TimerNode : public Node {
public:
    enum Attr { StartTime, StopTime, Rate, Enable, Repeat, Reset, CurrentTime, AttrCount };

    void updateNode(unsigned mask) override;
    TimerNode* isTimerNode() override { return this; }

private:
    float advance(float start, float stop);
};

/// A switch whose `output` ramps up over `onTime` and down over `offTime`. `turnOn` and `turnOff` act while they are
/// held, `toggle` only as it rises. With `lock`, a ramp runs to its end before the goal can change.
class ToggleNode : public Node {
public:
    enum Attr { Pause, TurnOn, TurnOff, Toggle, Lock, OnTime, OffTime, Output, Goal, State, Stable, AttrCount };

    void updateNode(unsigned mask) override;

private:
    float chooseGoal(unsigned mask) const;
    float rampTowards(float goal) const;
};

/// Moves `output` towards `goal` by `rate` a second.
class DamperNode : public Node {
public:
    enum Attr { Enable, Goal, Rate, Acceleration, Output, Distance, AttrCount };

    void updateNode(unsigned mask) override;
};

/// Draws a number every `updateTime` seconds, and jumps or glides to it.
class RandomNumberNode : public Node {
public:
    enum Attr { Enable, MinNumber, MaxNumber, UpdateTime, SmoothTransition, Output, AttrCount };

    bool init(const NodeParams* params) override;
    void updateNode(unsigned mask) override;

private:
    float draw() const;

    float next = 0;
    float previous = 0;
    float elapsed = 0;
};

}  // namespace vorn
