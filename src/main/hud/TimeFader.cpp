/*
 * Moves a colour's alpha towards 0 or 1 in steps scaled by elapsed time. Both fades go through
 * start, which sets the target and rate and schedules updateTask; that reschedules itself until
 * the target is reached.
 */
#include "main/hud/TimeFader.h"

#include "elem/kesh/task/Scheduler.h"

#include <algorithm>

namespace game {

TimeFader::TimeFader(kesh::Scheduler* scheduler) : kesh::Task(scheduler, 0) {
    timer.start();
}

void TimeFader::fadeIn(float seconds, const kesh::Color4f& newColor) {
    start(seconds, newColor, 0);
}

void TimeFader::fadeOut(float seconds, const kesh::Color4f& newColor) {
    start(seconds, newColor, 1);
}

void TimeFader::start(float seconds, const kesh::Color4f& newColor, float newTarget) {
    timer.start();
    lastTime = timer.getElapsedTime();
    target = newTarget;
    color = {newColor.r, newColor.g, newColor.b, color.a};
    unschedule();
    if (seconds > 0) {
        const bool fadingIn = newTarget == 0;
        color.a = fadingIn ? 1.0f : 0.0f;
        rate = (fadingIn ? -1.0f : 1.0f) / seconds;
        scheduleAt(getScheduler()->getNextFrame());
    } else {
        color.a = target;
    }
}

void TimeFader::updateTask() {
    // A fade out over 2 seconds has a rate of 0.5, so 0.1 seconds adds 0.05. The clamp lands
    // exactly on 0 or 1, without which the comparison with target might never match.
    color.a = std::clamp(color.a + rate * (timer.getElapsedTime() - lastTime), 0.0f, 1.0f);
    if (color.a != target)
        scheduleIn(1);
    lastTime = timer.getElapsedTime();
}

}  // namespace game
