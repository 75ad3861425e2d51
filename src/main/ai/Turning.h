// Turning at a limited rate: the rule that every walking, facing and steering behaviour shares.
#pragma once

#include "elem/kesh/math/Quat4f.h"

namespace vorn {
class Thing;
}

namespace game {

/// An angle in radians brought into [-pi, pi).
float wrapAngle(float angle);

/// Turns towards `wanted` (a heading) by at most `turnRate` degrees per second over one world tick, upright.
/// `aligned` tells whether the wanted heading was within that step.
kesh::Quat4f calcTurnToHeading(kesh::Quat4f orient, float wanted, float turnRate, bool& aligned);
/// The same towards the heading of `direction`.
kesh::Quat4f calcTurnToDirection(kesh::Quat4f orient, const kesh::Vec3f& direction, float turnRate, bool& aligned);
/// A heading moved towards `wanted` by at most `step` radians, the short way round, wrapped.
float calcTurnToHeading(float current, float wanted, float step);
/// Turns `self` towards `target` at `turnRate`, unless it faces it within `tolerance` radians or stands within
/// 0.1 squared units of it.
kesh::Quat4f calcTurnToThing(const vorn::Thing* self, const vorn::Thing* target, float turnRate, float tolerance);

}  // namespace game
