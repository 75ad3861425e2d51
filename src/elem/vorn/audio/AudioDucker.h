// Ducking: while dialog sounds, the rest of the mix is lowered so that speech stays clear.
#pragma once

namespace vorn {

/// `amount` is the level in decibels that everything but dialog goes to; 0, as at first, turns ducking off. The rates
/// are decibels a second with their signs: -200 and 20 at first.
void setDuckingParameters(float amount, float loweringRate, float raisingRate);

}  // namespace vorn
