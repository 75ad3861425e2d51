// The search round the child, and up, for a line of sight that leaves the eye room.
#pragma once

#include "elem/kesh/math/Vec.h"

#include <functional>
#include <optional>

namespace game {

/// A line of sight from the target: the heading of a camera that looks along it at the target, and how steeply it
/// rises from the target (radians).
struct SightLine {
    float heading;
    float elevation;

    /// From the target outwards, of unit length.
    kesh::Vec3f along() const;
    /// The line through `offset`, a point relative to the target.
    static SightLine through(const kesh::Vec3f& offset);
    /// The angle between the two lines.
    float angleTo(const SightLine& other) const;
    /// This line turned towards `goal` by `most` at most, heading and rise in step; `goal` once within reach.
    SightLine turnedTowards(const SightLine& goal, float most) const;
};

/// What a line offers: whether the eye has room on it, and the eye's nearest radius on it.
struct LineRoom {
    bool room;
    float least;
};

/// Tries the lines round the target from `from` outwards, both ways about, then up from it no steeper than 45 degrees
/// where `rises`, in order of the angle that they turn through, and returns the nearest with room, or a few steps
/// beyond it on the same side where those have room too; nothing where none has room. With `preferred` +1 (towards
/// greater headings) or -1, the lines the other way round count as lying 45 degrees further.
std::optional<SightLine> findRoom(const SightLine& from, bool rises, int preferred,
                                  const std::function<LineRoom(const SightLine&)>& test);

}  // namespace game
