// Audio levels are decibels, so that they add up along the way from a sound to the speakers.
#pragma once

#include <algorithm>
#include <cmath>

namespace vorn {

/// At and below this level nothing is heard.
constexpr float kSilentDecibels = -100;

/// Never below `kSilentDecibels`, so that a gain of 0 gives a level that can be added to.
inline float gainToDecibels(float gain) {
    return gain > 0 ? std::max(20 * std::log10(gain), kSilentDecibels) : kSilentDecibels;
}

inline float decibelsToGain(float decibels) {
    return std::pow(10.0f, decibels * 0.05f);
}

}  // namespace vorn
