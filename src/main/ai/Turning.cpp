/*
 * Computes limited turns by wrapping the difference between two headings, so that the short way
 * round is taken, and clamping it to one step.
 */
#include "main/ai/Turning.h"

#include "elem/kesh/math/Scalar.h"
#include "elem/vorn/world/Coords.h"
#include "elem/vorn/world/Sim.h"
#include "elem/vorn/world/Thing.h"

#include <algorithm>
#include <cmath>

namespace game {

float wrapAngle(float angle) {
    float wrapped = std::fmod(angle + kesh::kPi, 2 * kesh::kPi);
    // fmod keeps the sign of its input: an angle of -4 gives -0.858 here, which becomes 5.425 and
    // is returned as 2.283.
    if (wrapped < 0)
        wrapped += 2 * kesh::kPi;
    return wrapped - kesh::kPi;
}

kesh::Quat4f calcTurnToHeading(kesh::Quat4f orient, float wanted, float turnRate, bool& aligned) {
    float limit = kesh::degToRad(turnRate) * vorn::g_secondsPerUpdateTick;
    float current = vorn::coords::heading(orient);
    float delta = wrapAngle(wanted - current);
    // Tested before the clamp, after which it would always be true.
    aligned = std::abs(delta) <= limit;
    delta = std::clamp(delta, -limit, limit);
    return vorn::coords::orient(current + delta, 0, 0);
}

kesh::Quat4f calcTurnToDirection(kesh::Quat4f orient, const kesh::Vec3f& direction, float turnRate, bool& aligned) {
    return calcTurnToHeading(orient, vorn::coords::heading(direction), turnRate, aligned);
}

float calcTurnToHeading(float current, float wanted, float step) {
    float delta = std::clamp(wrapAngle(wanted - current), -step, step);
    return wrapAngle(current + delta);
}

kesh::Quat4f calcTurnToThing(const vorn::Thing* self, const vorn::Thing* target, float turnRate, float tolerance) {
    kesh::Quat4f orient = self->getOrient();
    kesh::Vec3f d = target->getCellPosition() - self->getCellPosition();
    d.z = 0;
    float delta = wrapAngle(vorn::coords::heading(d) - vorn::coords::heading(orient));
    // Returning `orient` untouched keeps its pitch and roll, whereas a turn levels them. The
    // distance limit is about 0.32 units, measured on the ground plane.
    if (std::abs(delta) <= tolerance || d.lengthSquared() <= 0.1f)
        return orient;
    bool aligned;
    return calcTurnToDirection(orient, d, turnRate, aligned);
}

}  // namespace game
