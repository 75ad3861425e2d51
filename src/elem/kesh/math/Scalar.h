// Constants and small functions on single floats. Angles are radians unless a name says degrees.
#pragma once

#include <cmath>

namespace kesh {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 2 * kPi;
inline constexpr float kHalfPi = kPi / 2;
inline constexpr float kRadiansPerDegree = 0.017453292f;
inline constexpr float kDegreesPerRadian = 57.295776f;

constexpr float degToRad(float degrees) {
    return degrees * kRadiansPerDegree;
}
constexpr float radToDeg(float radians) {
    return radians * kDegreesPerRadian;
}

constexpr float square(float x) {
    return x * x;
}

/// `a` at t = 0 and `b` at t = 1. Like every interpolation here it takes the factor first.
constexpr float lerp(float t, float a, float b) {
    return a + (b - a) * t;
}

/// Limits to [0, 1]; NaN becomes 0.
constexpr float saturate(float x) {
    return x > 0 ? (x < 1 ? x : 1) : 0;
}

inline float invSqrt(float x) {
    return 1 / std::sqrt(x);
}

/// The square root, except that a negative argument comes back unchanged.
inline float safeSqrt(float x) {
    return x > 0 ? std::sqrt(x) : x;
}

/// Arc sine and arc cosine for arguments that rounding may have carried just outside [-1, 1].
inline float safeAsin(float x) {
    return std::asin(x < -1 ? -1 : (x > 1 ? 1 : x));
}
inline float safeAcos(float x) {
    return std::acos(x < -1 ? -1 : (x > 1 ? 1 : x));
}

/// The remainder of x / period, taken into [0, period).
inline float positiveMod(float x, float period) {
    const float remainder = std::fmod(x, period);
    return remainder < 0 ? remainder + period : remainder;
}

/// The same angle in [-pi, pi).
inline float wrapAngle(float angle) {
    return positiveMod(angle + kPi, kTwoPi) - kPi;
}

}  // namespace kesh
