// The touch test of the small creatures of the youngest child's levels: she squashes them by stamping, else they bite.
#pragma once

#include <cstdint>

namespace game {

class Critter;

enum class PimTouch { None, Squashed, Bitten };

/// Looks for the youngest child (party slot 0) in the creature's touch box, its species' collision bounds grown on
/// both sides by a fifth of their width and depth, with the thing tree's `mask`. When she plays "attack_2", or is in
/// the first 0.2 s of "attack_3", she sends the creature a squash; otherwise she is bitten for its species' damage.
/// Both messages name her as their sender.
PimTouch pimTouchTest(Critter& creature, std::uint32_t mask);

}  // namespace game
