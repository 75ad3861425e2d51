#pragma once

#include "elem/kesh/math/Quat4f.h"

#include <optional>

namespace game {

/// Blends a head from its animated pose towards a direction and back, never far from that pose.
class HeadTurn {
public:
    /// One tick, giving the orientation that the head is to have. `direction` is in the critter's frame, and none lets
    /// the head return. `step` is the tick's share of a whole turn.
    kesh::Quat4f update(const kesh::Quat4f& animated, const std::optional<kesh::Vec3f>& direction, float step);
    /// Whether the head has its animated pose.
    bool isIdle() const { return lookState == State::Idle; }

private:
    enum class State { Idle, Turning, Holding, Returning };

    State lookState = State::Idle;
    float lookWeight = 0;
    kesh::Quat4f lookOrient;  ///< as last given
};

}  // namespace game
