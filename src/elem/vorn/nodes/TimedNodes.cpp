/*
 * Moves output attributes forward by the length of each tick. The timer, toggle and damper keep
 * their place in those attributes themselves, so an update reads the last result, steps it and
 * writes it back. The random number node keeps its two numbers and its clock in fields.
 */
#include "elem/vorn/nodes/TimedNodes.h"

#include "elem/kesh/math/Random.h"
#include "elem/vorn/graph/NodeRegistry.h"

#include <algorithm>
#include <utility>

namespace vorn {
namespace {

const BuiltInNodeType<TimerNode> s_timerType("timer");
const BuiltInNodeType<ToggleNode> s_toggleType("toggle");
const BuiltInNodeType<DamperNode> s_damperType("damper");
const BuiltInNodeType<RandomNumberNode> s_randomType("randomNumber");

/// A repeating timer with a shorter period than this rests in its middle.
constexpr float kShortestPeriod = 0.0001f;

}  // namespace

// Reset beats Enable, and with neither the time holds. An empty or reversed range gives the start
// time.
void TimerNode::updateNode(unsigned) {
    const float start = attr(StartTime);
    const float stop = attr(StopTime);
    if (isOn(Reset))
        setOutputAttr(CurrentTime, start);
    else if (isOn(Enable))
        setOutputAttr(CurrentTime, stop <= start ? start : advance(start, stop));
}

float TimerNode::advance(float start, float stop) {
    const float rate = attr(Rate);
    const float time = attr(CurrentTime) + rate * tickSeconds();
    if (isOn(Repeat)) {
        keepUpdating();
        const float period = stop - start;
        // The positive remainder wraps both ways: in a range from 2 to 5, a time of 5.5 becomes
        // 2.5 and one of 1.5 becomes 4.5.
        return period < kShortestPeriod ? (start + stop) / 2 : start + kesh::positiveMod(time - start, period);
    }
    if (rate > 0 && time >= stop)
        return stop;
    if (rate < 0 && time <= start)
        return start;
    if (rate != 0)
        keepUpdating();
    return time;
}

void ToggleNode::updateNode(unsigned mask) {
    if (isOn(Pause))
        return;
    const float goal = chooseGoal(mask);
    // The goal has to be stored, because a flip shows in one update only and chooseGoal starts
    // from this value in the next.
    setOutputAttr(Goal, goal);
    if (attr(Output) != goal) {
        setOutputAttr(Output, rampTowards(goal));
        keepUpdating();
    }
    // The exact comparison works because rampTowards clamps to the goal itself. Until then State
    // keeps the end last reached.
    const bool arrived = attr(Output) == goal;
    if (arrived)
        setOutputAttr(State, goal);
    setOutputAttr(Stable, arrived ? 1 : 0);
}

float ToggleNode::chooseGoal(unsigned mask) const {
    const float goal = attr(Goal);
    const bool flipped = wasSwitchedOn(mask, Toggle);
    if (isOn(Lock) && attr(Output) != goal)
        return goal;
    // A flip beats the held inputs on a locked toggle, and yields to them on a free one.
    if (isOn(Lock) && flipped)
        return 1 - goal;
    // TurnOn wins when both are held.
    if (isOn(TurnOn))
        return 1;
    if (isOn(TurnOff))
        return 0;
    return flipped ? 1 - goal : goal;
}

float ToggleNode::rampTowards(float goal) const {
    const bool rising = goal > 0.5f;
    const float duration = attr(rising ? OnTime : OffTime);
    if (duration <= 0)
        return goal;
    // The whole way is 1, so with a duration of 2 seconds a tick of 0.1 moves 0.05, and a ramp
    // turned back halfway needs half the time.
    const float step = tickSeconds() / duration;
    return rising ? std::min(attr(Output) + step, goal) : std::max(attr(Output) - step, goal);
}

void DamperNode::updateNode(unsigned) {
    if (!isOn(Enable))
        return;
    const float goal = attr(Goal);
    const float step = attr(Rate) * tickSeconds();
    float output = attr(Output);
    if (output < goal)
        output = std::min(output + step, goal);
    else if (output > goal)
        output = std::max(output - step, goal);
    setOutputAttr(Output, output);
    setOutputAttr(Distance, output - goal);
    if (isOn(Distance))
        keepUpdating();
}

bool RandomNumberNode::init(const NodeParams*) {
    next = draw();
    previous = draw();
    // A glide begins at `previous`, as updateNode's blend gives for an elapsed time of 0.
    setOutputAttr(Output, isOn(SmoothTransition) ? previous : next);
    return true;
}

void RandomNumberNode::updateNode(unsigned) {
    if (!isOn(Enable))
        return;
    const float period = attr(UpdateTime);
    elapsed += tickSeconds();
    if (elapsed >= period) {
        // The old target becomes the new starting point, so a glide goes on without a jump. One
        // update draws at most once, however long the tick.
        previous = std::exchange(next, draw());
        elapsed = 0;
    }
    const bool glides = period > 0 && isOn(SmoothTransition);
    setOutputAttr(Output, glides ? kesh::lerp(elapsed / period, previous, next) : next);
    keepUpdating();
}

float RandomNumberNode::draw() const {
    return kesh::rrand(attr(MinNumber), attr(MaxNumber));
}

}  // namespace vorn
