// The rate-limited approach with which cameras and characters smooth their speeds.
#pragma once

namespace kesh {

/// Moves `*value` towards `target` by at most `rate * dt`, and returns the integral of the value over the step
/// (for a speed, the distance covered).
float integrate_damper(float* value, float target, float dt, float rate);

}  // namespace kesh
