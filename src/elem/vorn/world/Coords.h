// How the whole game speaks about orientation.
//
// The world is right-handed with +Z up. A thing's X axis is its right, Y its forward and Z its up. Heading turns
// counter-clockwise seen from above (0 faces +Y, pi/2 faces -X), pitch raises the forward axis, and roll turns about
// it. All angles are radians.
#pragma once

#include "elem/kesh/math/Quat4f.h"

namespace vorn::coords {

/// Roll acts first, then pitch, then heading. A positive roll tilts the up axis to the right.
kesh::Quat4f orient(float heading, float pitch, float roll);
/// Faces along the direction. A zero vector faces +Y.
kesh::Quat4f orient(const kesh::Vec3f& direction, float roll);
/// Faces along `forward`, with the up axis turned as far as it will go towards `up`.
kesh::Quat4f orient(const kesh::Vec3f& forward, const kesh::Vec3f& up);
/// Tilts the orientation by the smallest rotation that brings its up axis onto `up`.
kesh::Quat4f orient(const kesh::Quat4f& orientation, const kesh::Vec3f& up);

/// In [-pi, pi]; 0 for a vertical or zero vector.
inline float heading(const kesh::Vec2f& v) {
    return v == kesh::Vec2f::zero ? 0 : std::atan2(-v.x, v.y);
}
inline float heading(const kesh::Vec3f& v) {
    return heading(v.xy());
}
inline float heading(const kesh::Quat4f& q) {
    return heading(q.transformYAxis());
}

/// In [-pi/2, pi/2]; 0 for a zero vector.
inline float pitch(const kesh::Vec3f& v) {
    return kesh::safeAsin(v.normalized().z);
}
inline float pitch(const kesh::Quat4f& q) {
    return pitch(q.transformYAxis());
}

/// The lean of the up axis towards world -X. Mind the sign: roll(orient(0, 0, r)) is -r.
float roll(const kesh::Quat4f& q);

/// The unit vector that a thing with this heading and pitch faces along.
kesh::Vec3f forwardAxis(float heading, float pitch);

}  // namespace vorn::coords
