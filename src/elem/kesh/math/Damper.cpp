/*
 * Steps a value towards a target at a bounded rate and integrates it exactly over the step, ramp
 * first and then level.
 */
#include "elem/kesh/math/Damper.h"

#include <cmath>

namespace kesh {

float integrate_damper(float* value, float target, float dt, float rate) {
    const float start = *value;
    const float distance = std::fabs(target - start);
    // With a rate of 0, arrival would otherwise be 0 / 0.
    if (distance == 0)
        return target * dt;
    if (distance > rate * dt) {
        *value = target > start ? start + rate * dt : start - rate * dt;
        return (start + *value) / 2 * dt;
    }
    const float arrival = distance / rate;
    *value = target;
    return (start + target) / 2 * arrival + target * (dt - arrival);
}

}  // namespace kesh
